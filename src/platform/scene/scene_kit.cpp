/*
 * Builds common scene pieces from definition structs, creating the objects in the engine and
 * returning references to them. PlaceObject, AddSprite and AddBox are the small steps; buttons and
 * panel forms are put together from them, while captions, cameras and screen covers create their
 * objects directly. A button is made in two stages, body and then caption, so that a behaviour can
 * be added in between.
 */
#include "platform/scene/scene_kit.h"

#include <utility>

#include "platform/core/check.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/physics/shapes3d.h"
#include "platform/ui/ui.h"

namespace platform {

SceneObject& PlaceObject(Engine& engine, const ObjectDef& def) {
  // Negative axes pass. A stretched button's size arrives here as its scale, so this check also
  // covers the divisions by size in ButtonCaption.
  BABYCARE_ASSERT(def.scale.x != 0.0f && def.scale.y != 0.0f && def.scale.z != 0.0f,
                  "give ObjectDef a scale with no zero axis (hide an object with SetActive(false))");
  SceneObject& o =
      def.asTemplate ? engine.CreateTemplate(def.name, def.parent) : engine.CreateObject(def.name, def.parent);
  o.transform().SetLocalPosition(def.at);
  o.transform().SetLocalScale(def.scale);
  return o;
}

// Returns the renderer so that the caller can go on setting it up, as ButtonBody does with the
// tint.
Renderer& AddSprite(SceneObject& object, std::string texture, int order) {
  auto& r = object.Add<Renderer>();
  r.mesh = MeshKind::Quad;
  r.material.mainTexture = std::move(texture);
  r.castShadow = false;
  r.sortingOrder = order;
  return r;
}

BoxShape& AddBox(SceneObject& object, glm::vec3 size, bool isTrigger) {
  BABYCARE_ASSERT(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f,
                  "give AddBox edge lengths above 0 (a flat box is never touched)");
  auto& shape = object.Add<BoxShape>();
  shape.size = size;
  shape.isTrigger = isTrigger;
  return shape;
}

// Numbers are not padded: "run_" with a count of 11 ends in "run_9", "run_10".
std::vector<std::string> NumberedNames(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

Text3D& CreateCaption(Engine& engine, const CaptionDef& def) {
  BABYCARE_ASSERT(def.size > 0.0f, "give CaptionDef a line height (size) above 0");
  SceneObject& o = engine.CreateObject(def.name, def.parent);
  o.transform().SetLocalPosition(def.at);
  auto& t = o.Add<Text3D>();
  t.text = def.text;
  t.characterSize = def.size;
  t.color = def.color;
  t.sortingOrder = def.order;
  return t;
}

namespace scene_kit_detail {

// The trigger box goes on the button object in both modes, so a tap meets the same object whether
// or not the picture is a child.
SceneObject& ButtonBody(Engine& engine, const WorldButtonDef& def) {
  const glm::vec3 rest = def.stretched ? def.size : glm::vec3(1.0f);
  SceneObject& b = PlaceObject(engine, {.name = def.name, .parent = def.parent, .at = def.at, .scale = rest});
  if (def.stretched) {
    AddSprite(b, def.picture, def.order).material.color = def.color;
    // The box is in local units and the object's scale enlarges it: size (4, 2, 1) turns the 1 by
    // 1 box into 4 by 2. The depth is multiplied by size.z as well.
    AddBox(b, {1.0f, 1.0f, def.shapeDepth});
  } else {
    SceneObject& look = PlaceObject(engine, {.name = def.name + "_picture", .parent = &b, .scale = def.size});
    AddSprite(look, def.picture, def.order).material.color = def.color;
    // The button rests at scale 1 here, so the box has to carry the full size itself.
    AddBox(b, {def.size.x, def.size.y, def.shapeDepth});
  }
  return b;
}

// Needs the button from ButtonBody, still at its resting scale. For a stretched size of (4, 2, 1)
// the caption gets scale (0.25, 0.5, 1), which multiplied by the button's gives 1 on each axis.
void ButtonCaption(Engine& engine, const WorldButtonDef& def, SceneObject& button) {
  if (def.caption.empty()) return;
  // The position is in the button's local space, so a stretched button also scales captionZ: -0.05
  // with a size.z of 2 lies 0.1 in front.
  Text3D& caption = CreateCaption(engine, {.name = def.name + "_caption",
                                           .parent = &button,
                                           .at = {0.0f, 0.0f, def.captionZ},
                                           .text = def.caption,
                                           .size = def.captionSize,
                                           .color = def.captionColor,
                                           .order = def.captionOrder});
  // Undoes the button's resting stretch; a press that scales the button still scales it.
  if (def.stretched)
    caption.object().transform().SetLocalScale({1.0f / def.size.x, 1.0f / def.size.y, 1.0f / def.size.z});
}

}  // namespace scene_kit_detail

SceneObject& CreateWorldButton(Engine& engine, const WorldButtonDef& def) {
  SceneObject& button = scene_kit_detail::ButtonBody(engine, def);
  scene_kit_detail::ButtonCaption(engine, def, button);
  return button;
}

SceneObject& CreatePanelForm(Engine& engine, const PanelFormDef& def) {
  SceneObject& form = PlaceObject(engine, def.form);
  // A form named "form_start" gets a panel "form_start_panel" by default.
  const std::string panelName = def.panelName.empty() ? form.name() + "_panel" : def.panelName;
  // The panel is a child with its own scale, so panelSize stretches the picture alone and not the
  // form's other children.
  SceneObject& panel = PlaceObject(engine, {.name = panelName,
                                            .parent = &form,
                                            .at = {0.0f, 0.0f, def.panelZ},
                                            .scale = {def.panelSize.x, def.panelSize.y, 1.0f}});
  AddSprite(panel, def.panel, def.order);
  return form;
}

Camera& CreateCamera(Engine& engine, const CameraDef& def) {
  // CameraShowing accepts only points strictly between these planes, so an empty range would show
  // nothing.
  BABYCARE_ASSERT(def.nearClip > 0.0f && def.farClip > def.nearClip,
                  "give CameraDef clip planes with 0 < nearClip < farClip");
  // Created without a parent, so the local position set below is also the world position.
  SceneObject& o = engine.CreateObject(def.name);
  o.SetTag(def.tag);
  o.transform().SetLocalPosition(def.at);
  auto& camera = o.Add<Camera>();
  camera.orthographic = def.orthographic;
  // The size and the field of view are both stored whatever the projection, so switching
  // `orthographic` later finds the definition's value in place.
  camera.orthographicSize = def.orthographicSize;
  camera.fieldOfView = def.fieldOfView;
  camera.nearClip = def.nearClip;
  camera.farClip = def.farClip;
  camera.backgroundColor = def.background;
  return camera;
}

SceneObject& CreateScreenCover(Engine& engine, const ScreenCoverDef& def) {
  SceneObject& cover = engine.CreateObject(def.name, def.parent);
  cover.Add<UiRect>().stretch = true;
  cover.Add<Image>().color = def.color;
  // The name decides whether there is a label: `text` without a labelName is not shown.
  if (!def.labelName.empty())
    CreateUiLabel(engine, def.labelName, &cover, {0.5f, 0.5f}, {0.0f, 0.0f}, def.labelSize, def.text, def.fontSize,
                  def.textColor);
  return cover;
}

}  // namespace platform
