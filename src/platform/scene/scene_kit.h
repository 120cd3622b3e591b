#pragma once
// Scene kit: the parts a flat arcade scene is built of, so each builder
// states only its own values. Sprites (camera-facing quads drawn by a sort
// order), box shapes for taps and hits, world-space captions (Text3D), tap
// buttons made of a sprite, a trigger and a caption, forms on a panel, a
// main camera and a screen cover with a line of text. The kit knows no
// scene: every name, picture and text comes from the definition.
//
// Usage (a builder of a scene):
//   platform::ObjectDef form{.name = "form_start", .at = {0, 0, -5}};
//   SceneObject& start = platform::CreatePanelForm(engine, {.form = form, .panel = "my_panel",
//                                                            .panelSize = {11, 7}});
//   platform::CreateCaption(engine, {.name = "title", .parent = &start, .at = {0, 2, -0.05f},
//                                    .text = platform::Say(engine, "TITLE")});
//   auto& press = platform::CreateWorldButton<MyButton>(
//       engine, {.name = "button_start", .parent = &start, .picture = "my_button", .caption = "START"});
//
// Units: positions, scales and sizes are local units of the parent (world
// units at the root); colours are RGBA in [0, 1]. Lifetime: everything is
// created in the engine's active scene and goes with it; the returned
// references are valid until the object is removed (hold a Ref<> to keep
// one across frames). Call from a scene builder or a frame step, never
// while the engine walks its objects (creation is immediate).
//
// Sort orders: sprites draw back to front by their order among the scene's
// transparent surfaces (see Renderer::sortingOrder); a caption's Text3D
// draws above every sprite, so backdrops take the lowest orders and panels
// and buttons the highest below 0.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {

class BoxShape;
class Camera;
class Renderer;
class Text3D;

// A new object placed in its parent.
struct ObjectDef {
  std::string name{};             // the object's name (paths find it by it)
  SceneObject* parent = nullptr;  // null: a root
  glm::vec3 at{0.0f};             // local position
  glm::vec3 scale{1.0f};          // local scale, each axis != 0
  bool asTemplate = false;        // a dormant original for copies (Engine::CreateTemplate)
};
SceneObject& PlaceObject(Engine& engine, const ObjectDef& def);

// Adds a flat sprite to `object`: a quad Renderer showing the texture named
// `texture`, casting no shadow, drawn by `order` (higher on top). The quad
// spans the object's local scale; tint it through material.color.
Renderer& AddSprite(SceneObject& object, std::string texture, int order);

// Adds a box shape of full edge lengths `size` (local units, each > 0) to
// `object`: a trigger (touched by taps and by other shapes, never pushing)
// unless `isTrigger` is false, when it is solid.
BoxShape& AddBox(SceneObject& object, glm::vec3 size, bool isTrigger = true);

// Names "prefix0" .. "prefix{count-1}", the frames of a picture animation
// in the order they play. Empty for a count <= 0.
std::vector<std::string> NumberedNames(const std::string& prefix, int count);

// A world-space caption: a Text3D centred on its object.
struct CaptionDef {
  std::string name{};
  SceneObject* parent = nullptr;  // null: a root
  glm::vec3 at{0.0f};             // local position of the text's centre
  std::string text{};             // UTF-8, shown as given (translate it with Say first)
  float size = 1.0f;              // line height, local units, > 0
  glm::vec4 color{1.0f};
  int order = 0;  // the text's sort order among transparent things (higher on top)
};
Text3D& CreateCaption(Engine& engine, const CaptionDef& def);

// A tap button in the world: a tinted sprite with a trigger box for the tap
// ray and, when `caption` is not empty, a caption child "NAME_caption" in
// front of it that keeps its size whatever the button's stretch.
struct WorldButtonDef {
  std::string name{};
  SceneObject* parent = nullptr;  // null: a root
  glm::vec3 at{0.0f};             // local position
  glm::vec3 size{1.0f};           // the button's extent, local units; z is the scale along z
  // true: the button object rests at scale `size` and carries the sprite
  // (a press effect that scales the object scales from `size`); false: it
  // rests at scale 1 and a child "NAME_picture" of scale `size` carries the
  // sprite, the trigger box spanning `size`.
  bool stretched = true;
  std::string picture{};     // texture of the sprite
  int order = -2;            // the sprite's sort order
  glm::vec4 color{1.0f};     // tint of the sprite
  float shapeDepth = 0.2f;   // depth of the trigger box along z, local units, > 0
  std::string caption{};     // shown as given; empty: no caption
  float captionSize = 0.5f;  // line height, in the units of the button's parent, > 0
  float captionZ = -0.05f;   // the caption's local z, in front of the sprite (toward -z)
  glm::vec4 captionColor{1.0f};
  int captionOrder = 0;  // the caption's sort order; above `order` to stay over the sprite
};
// The button's object; or, with `Behaviour` (a component, such as a press
// effect), that component, added to the button after its sprite and shape.
SceneObject& CreateWorldButton(Engine& engine, const WorldButtonDef& def);
template <class Behaviour>
Behaviour& CreateWorldButton(Engine& engine, const WorldButtonDef& def);

// A form: an object with a panel sprite behind its contents. Its captions
// and buttons are children placed at a z in front of 0 (toward -z).
struct PanelFormDef {
  ObjectDef form{};           // the form object itself
  std::string panelName{};    // the panel child's name; empty: "NAME_panel"
  std::string panel{};        // texture of the panel
  glm::vec2 panelSize{1.0f};  // width and height of the panel, local units, > 0
  float panelZ = 0.1f;        // the panel's local z, behind the contents
  int order = -3;             // the panel's sort order
};
SceneObject& CreatePanelForm(Engine& engine, const PanelFormDef& def);

// The scene's camera, tagged so Camera::Main finds it.
struct CameraDef {
  std::string name{};
  glm::vec3 at{0.0f};  // world position; the camera looks along +z
  bool orthographic = false;
  float orthographicSize = 5.0f;            // half the view's height, world units, orthographic only
  float fieldOfView = 60.0f;                // vertical, degrees, perspective only
  float nearClip = 0.1f, farClip = 100.0f;  // world units, 0 < near < far
  glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  std::string tag = "MainCamera";
};
Camera& CreateCamera(Engine& engine, const CameraDef& def);

// A cover over the whole of its parent's interface rectangle (a screen-wide
// one under a UiCanvas): a tinted Image and, when `labelName` is not empty,
// a centred label child of that name showing `text`. Hide it with
// SetActive(false); disable its Image's raycastTarget to let taps through.
struct ScreenCoverDef {
  std::string name{};
  SceneObject* parent = nullptr;  // an interface object (a UiCanvas root for the screen)
  glm::vec4 color{0.0f, 0.0f, 0.0f, 0.92f};
  std::string labelName{};             // empty: no label
  std::string text{};                  // shown as given
  int fontSize = 40;                   // reference pixels, > 0
  glm::vec2 labelSize{600.0f, 80.0f};  // reference pixels
  glm::vec4 textColor{1.0f};
};
SceneObject& CreateScreenCover(Engine& engine, const ScreenCoverDef& def);

// ---- implementation of the template above ----
namespace scene_kit_detail {
SceneObject& ButtonBody(Engine& engine, const WorldButtonDef& def);
void ButtonCaption(Engine& engine, const WorldButtonDef& def, SceneObject& button);
}  // namespace scene_kit_detail

template <class Behaviour>
Behaviour& CreateWorldButton(Engine& engine, const WorldButtonDef& def) {
  SceneObject& button = scene_kit_detail::ButtonBody(engine, def);
  Behaviour& behaviour = button.Add<Behaviour>();
  scene_kit_detail::ButtonCaption(engine, def, button);
  return behaviour;
}

}  // namespace platform
