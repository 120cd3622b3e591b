/*
 * Converts values to JSON for Fields; vectors and quaternions pass each number through FloatJson,
 * so rounding and non-finite values are treated alike.
 */
#include "platform/fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/component.h"
#include "platform/scene_object.h"

namespace platform {

Json FloatJson(float value) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) return nullptr;
  char buffer[32];
  // to_chars writes no terminator, which strtod needs, so one byte is held back for it.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

Json ToJson(glm::vec2 v) { return Json::array({FloatJson(v.x), FloatJson(v.y)}); }
Json ToJson(glm::vec3 v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }
Json ToJson(glm::vec4 v) {
  return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
}
Json ToJson(const glm::quat& q) {
  return Json::array({FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)});
}

// Defined here because the header only declares SceneObject and Component.
Json Fields::ObjectNameOf(const SceneObject& object) { return object.name(); }
Json Fields::ObjectNameOf(const Component& component) { return component.object().name(); }

}  // namespace platform
