/*
 * Runs a bar text through show, wait, spin and hide. Two flags drive it: playAnim runs the wait
 * and showAnim runs the spin, and Anim passes control from the first to the second once per
 * request. InitScene must fill progressRenderer before the outlines can be shown, hidden or turned
 * with the text.
 */
#include "room/hud/progress_status_click_effect.h"

#include <algorithm>

#include <string>

#include "platform/core/engine.h"
#include "platform/media/rendering.h"
#include "platform/ui/ui.h"
#include "room/main_prefs.h"

namespace room {

using platform::Component;
using platform::Ref;
using platform::SceneObject;

namespace {

// Every part of `object` that draws it.
std::vector<Component*> DrawablesOf(const SceneObject& object) {
  std::vector<Component*> out;
  for (auto* r : object.GetAll<platform::Renderer>()) out.push_back(r);
  for (auto* t : object.GetAll<platform::Text3D>()) out.push_back(t);
  for (auto* l : object.GetAll<platform::Label>()) out.push_back(l);
  return out;
}

}  // namespace

void ProgressStatusClickEffect::StartAnim() {
  playAnim = true;
  UpdateRendererInfo(true);
}

void ProgressStatusClickEffect::InitScene() {
  progressRenderer.assign(kOutlineCount, nullptr);
  for (int j = 0; j < kOutlineCount; ++j) {
    const std::string name =
        object().name() + std::string(MainPrefs::GAMEOBJECT_PROGRESS_TEXT_CONTOUR) + std::to_string(j);
    SceneObject* outline = engine().Find(name);
    if (!outline) continue;
    const std::vector<Component*> parts = DrawablesOf(*outline);
    // Only the first drawable is kept, so a Renderer wins over a Text3D, and that over a Label.
    if (!parts.empty()) progressRenderer[static_cast<std::size_t>(j)] = Ref<Component>(parts.front());
  }
  // Comes after the search, since showing the outlines goes through the slots filled above.
  StartAnim();
}

void ProgressStatusClickEffect::Anim() {
  const float dt = engine().time().frameTime();
  if (playAnim) {
    waitTimer += dt;
    if (waitTimer > waitLenght) {
      showAnim = true;
      playAnim = false;
      waitTimer = 0.0f;
    }
  }
  // No return is taken when the wait has just ended, so the spin's first step falls in that same
  // frame.
  if (!showAnim) return;
  // With the defaults, a frame of 0.02 s adds 20 degrees, and the next frame stops at 25. The text
  // therefore tips almost at once and spends the rest of the spin narrowing.
  tilt = std::min(tilt + dt * alphaDensity, std::clamp(maxTilt, 0.0f, 90.0f));
  transform().SetLocalEulerAngles(defaultRot + glm::vec3(0.0f, 0.0f, -tilt));
  // The width factor loses 1 per second, so maxA 1 and minA 0 give a spin of about one second.
  newA -= dt;
  if (newA < minA) {
    UpdateRendererInfo(false);
    transform().SetLocalEulerAngles(defaultRot);
    showAnim = false;
    newA = maxA;
    tilt = 0.0f;
  }
  // Runs after the reset above, so on the last frame the outlines and the width written below
  // return to rest as well.
  TurnOutlinesWithText();
  glm::vec3 scale = transform().localScale();
  scale.x = newA;
  transform().SetLocalScale(scale);
}

// A text is drawn facing the camera, turned by its own local rotation only:
// outline copies hanging under the text would keep still while it spins,
// and white and dark copies would cross. They take the text's turn.
void ProgressStatusClickEffect::TurnOutlinesWithText() {
  const glm::quat turn = transform().localRotation();
  for (const Ref<Component>& outline : progressRenderer)
    if (Component* c = outline.get(); c && &c->object() != &object()) c->transform().SetLocalRotation(turn);
}

void ProgressStatusClickEffect::UpdateRendererInfo(bool activity) {
  for (Component* own : DrawablesOf(object())) own->SetEnabled(activity);
  for (const Ref<Component>& outline : progressRenderer)
    if (Component* c = outline.get()) c->SetEnabled(activity);
}

void ProgressStatusClickEffect::OnSceneStart() { InitScene(); }

void ProgressStatusClickEffect::OnFrame() { Anim(); }

void ProgressStatusClickEffect::VisitFields(platform::FieldVisitor& v) {
  v.Field("waitLenght", waitLenght);
  v.Field("waitTimer", waitTimer);
  v.Field("alphaDensity", alphaDensity);
  v.Field("maxTilt", maxTilt);
  v.Field("tilt", tilt);
  v.Field("maxA", maxA);
  v.Field("minA", minA);
  v.Field("newA", newA);
  v.Field("defaultRot", defaultRot);
  v.Field("progressRenderer", progressRenderer);
  v.Field("playAnim", playAnim);
  v.Field("showAnim", showAnim);
}

}  // namespace room
