/*
 * Recomputes the camera's pose from the current transforms on enabling and on every frame, keeping
 * no state of its own between calls.
 */
#include "room/views/preview_framing.h"

#include <glm/geometric.hpp>

#include "platform/core/fields.h"

namespace room {

void PreviewFraming::Frame() {
  const platform::SceneObject* body = baby.get();
  if (!body) return;
  const platform::SceneObject* target = face ? face.get() : body;
  const glm::vec3 aim = target->transform().position();
  glm::vec3 forward = body->transform().forward();
  forward.y = 0.0f;  // level, even for a baby lying in bed
  // A baby facing straight up or down has almost no level part left, and normalizing a zero vector
  // gives NaN, so world +z stands in.
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
  transform().SetPosition(aim + forward * distance + glm::vec3(0.0f, height, 0.0f));
  transform().LookAt(aim);
}

void PreviewFraming::OnEnable() { Frame(); }
void PreviewFraming::OnFrame() { Frame(); }

void PreviewFraming::VisitFields(platform::FieldVisitor& v) {
  v.Field("baby", baby);
  v.Field("face", face);
  v.Field("distance", distance);
  v.Field("height", height);
}

}  // namespace room
