/*
 * Bounds a tint per channel without changing color itself: (3, -1, NaN) gives (2, 0, 1), and
 * infinity also gives 1.
 */
#include "platform/media/scene_tint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"

namespace platform {

glm::vec3 SceneTint::safeColor() const {
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = std::isfinite(color[i]) ? std::clamp(color[i], 0.0f, kMaxChannel) : 1.0f;
  return out;
}

void SceneTint::VisitFields(FieldVisitor& v) { v.Field("color", color); }

}  // namespace platform
