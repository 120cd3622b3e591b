/*
 * Picks the most pressing need each frame, fades its picture in or out and keeps the quad beside
 * the head, turned to the camera. OnFrame asks Wanted for a need, moves alpha by one step, and
 * calls Place only while a need is shown and a picture exists.
 */
#include "room/baby/thought_bubble.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "care/progress.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "room/baby/main_baby.h"

namespace room {

std::string_view ThoughtBubble::Wanted() const {
  const MainBaby* b = baby.get();
  if (!b || b->isSleeping || b->goSleep || b->isMilking || b->isChangingDiapers) return {};
  if (const platform::SceneObject* view = preview.get(); view && view->activeInHierarchy()) return {};
  std::string_view wanted;
  float lowest = lowBar;
  // lowest starts at lowBar and the test is strict, so bars of 20, 10, 10 and 30 give the second
  // need, and a bar at exactly lowBar gives none.
  for (std::size_t i = 0; i < b->progress.size() && i < kNeeds.size(); ++i)
    if (const care::Progress* bar = b->progress[i].get(); bar && bar->progress < lowest) {
      lowest = bar->progress;
      wanted = kNeeds[i];
    }
  return wanted;
}

void ThoughtBubble::OnFrame() {
  const float dt = engine().time().frameTime();
  clock += dt;
  const std::string_view wanted = Wanted();
  const float step = dt / std::max(fadeSeconds, 1e-3f);
  // A new need waits for the old one to fade out; the same need fades in.
  if (!wanted.empty() && (need.empty() || need == wanted)) {
    need = std::string(wanted);
    alpha = std::min(alpha + step, 1.0f);
  } else {
    // Clamping to exactly 0 makes the equality test below reliable. need is cleared only then, so
    // a different need starts to fade in on the next frame. With dt 0.1 and fadeSeconds 0.4 a step
    // is 0.25.
    alpha = std::max(alpha - step, 0.0f);
    if (alpha == 0.0f) need.clear();
  }
  platform::Renderer* r = picture.get();
  if (!r) return;
  const bool shown = alpha > 0.0f && !need.empty();
  if (r->enabled() != shown) r->SetEnabled(shown);
  if (!shown) return;
  const std::string name = "thought_" + need;
  if (r->material.mainTexture != name) r->material.mainTexture = name;
  r->material.color.a = alpha;
  Place();
}

void ThoughtBubble::Place() {
  const platform::SceneObject* over = head.get();
  const platform::SceneObject* eye = camera.get();
  if (!over || !eye) return;
  const glm::vec3 at = over->transform().position();
  glm::vec3 toEye = eye->transform().position() - at;
  toEye.y = 0.0f;
  // A camera straight above the head leaves no horizontal direction to normalize, so a fixed one
  // is used.
  toEye = glm::length(toEye) > 1e-4f ? glm::normalize(toEye) : glm::vec3(0.0f, 0.0f, -1.0f);
  const glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), toEye);  // the camera's right, seen from it
  const float bob = bobHeight * std::sin(glm::two_pi<float>() * clock / std::max(bobSeconds, 1e-3f));
  // A toEye of (0, 0, -1) gives right (-1, 0, 0), so subtracting it moves the bubble by aside
  // toward +x.
  const glm::vec3 place = at + glm::vec3(0.0f, height + bob, 0.0f) - right * aside;
  transform().SetPosition(place);
  // A quad shows its face along -z: turn -z toward the camera.
  transform().LookAt(place - (eye->transform().position() - place));
}

void ThoughtBubble::VisitFields(platform::FieldVisitor& v) {
  v.Field("baby", baby);
  v.Field("head", head);
  v.Field("camera", camera);
  v.Field("preview", preview);
  v.Field("picture", picture);
  v.Field("lowBar", lowBar);
  v.Field("height", height);
  v.Field("aside", aside);
  v.Field("fadeSeconds", fadeSeconds);
  v.Field("bobHeight", bobHeight);
  v.Field("bobSeconds", bobSeconds);
  v.Field("need", need);
  v.Field("alpha", alpha);
  v.Field("clock", clock);
}

}  // namespace room
