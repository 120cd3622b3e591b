/*
 * Shows the marker by growing newScale from zero in OnFrame; ShowPoint and OnFrame both apply it
 * through Resize, so a restart shows at once.
 */
#include "room/baby/circle_point.h"

#include <glm/vec3.hpp>

#include "platform/core/engine.h"

namespace room {

void CirclePoint::ShowPoint(float newX, float newZ) {
  transform().SetPosition(glm::vec3(newX, yConst, newZ));
  newScale = 0.0f;
  showPoint = true;
  Resize();
}

void CirclePoint::Resize() {
  glm::vec3 scale = transform().localScale();
  scale.x = newScale;
  scale.y = newScale;
  transform().SetLocalScale(scale);
}

void CirclePoint::OnSceneStart() { Resize(); }

void CirclePoint::OnFrame() {
  if (!showPoint) return;
  newScale += engine().time().frameTime() * showSpeed;
  // Reset before Resize runs, so a size past maxScale is not applied; exactly maxScale still
  // counts as growing.
  if (newScale > maxScale) {
    newScale = 0.0f;
    showPoint = false;
  }
  Resize();
}

void CirclePoint::VisitFields(platform::FieldVisitor& v) {
  v.Field("maxScale", maxScale);
  v.Field("showSpeed", showSpeed);
  v.Field("yConst", yConst);
  v.Field("newScale", newScale);
  v.Field("showPoint", showPoint);
}

}  // namespace room
