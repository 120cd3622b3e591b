/*
 * Turns component field values into JSON and reads them back with type, range and length checks.
 * Vector and quaternion writers pass their parts through FloatJson, while the integer and vector
 * readers share one template each. A reader assigns its output only after the checks have passed.
 * The helpers at the end let the header's reference entries reach objects and components through
 * forward declarations alone.
 */
#include "platform/core/fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {

// JSON has no NaN or infinity, so those become null, which the float reader then refuses as not a
// number.
Json FloatJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  char buffer[32];
  // Writes the fewest digits that identify the float; strtod then takes the double nearest those
  // digits, which prints equally short. to_chars adds no terminator, hence the spare byte.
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

namespace {
template <class Int>
Status IntegerFromJson(const Json& json, Int& value) {
  if (!json.is_number_integer()) return Status::Error("expected a whole number");
  // Unsigned values are compared as unsigned, so a huge one cannot wrap negative. For an int,
  // 3000000000 exceeds 2147483647 and is refused.
  if (json.is_number_unsigned()) {
    const auto v = json.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return Status::Error("number out of range");
    value = static_cast<Int>(v);
    return Status::Ok();
  }
  const auto v = json.get<std::int64_t>();
  // The v > 0 test must precede the unsigned cast: -5 would otherwise become enormous and fail the
  // upper bound. For an unsigned target the minimum is 0, so -5 fails here.
  if (v < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
      (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())))
    return Status::Error("number out of range");
  value = static_cast<Int>(v);
  return Status::Ok();
}

template <class Vec>
Status VectorFromJson(const Json& json, Vec& value, int length) {
  if (!json.is_array() || static_cast<int>(json.size()) != length)
    return Status::Error("expected a list of " + std::to_string(length) + " numbers");
  // Filling a copy means [1, 2, "x"] fails at its third item with the first two still unapplied.
  Vec read = value;
  for (int i = 0; i < length; ++i) {
    if (!json[i].is_number()) return Status::Error("expected a list of " + std::to_string(length) + " numbers");
    read[i] = json[i].get<float>();
  }
  value = read;
  return Status::Ok();
}
}  // namespace

Status FieldFromJson(const Json& json, bool& value) {
  if (!json.is_boolean()) return Status::Error("expected true or false");
  value = json.get<bool>();
  return Status::Ok();
}
Status FieldFromJson(const Json& json, int& value) { return IntegerFromJson(json, value); }
Status FieldFromJson(const Json& json, unsigned& value) { return IntegerFromJson(json, value); }
Status FieldFromJson(const Json& json, long long& value) { return IntegerFromJson(json, value); }
Status FieldFromJson(const Json& json, float& value) {
  if (!json.is_number()) return Status::Error("expected a number");
  value = json.get<float>();
  return Status::Ok();
}
Status FieldFromJson(const Json& json, double& value) {
  if (!json.is_number()) return Status::Error("expected a number");
  value = json.get<double>();
  return Status::Ok();
}
Status FieldFromJson(const Json& json, std::string& value) {
  if (!json.is_string()) return Status::Error("expected a string");
  value = json.get<std::string>();
  return Status::Ok();
}
Status FieldFromJson(const Json& json, glm::vec2& value) { return VectorFromJson(json, value, 2); }
Status FieldFromJson(const Json& json, glm::vec3& value) { return VectorFromJson(json, value, 3); }
Status FieldFromJson(const Json& json, glm::vec4& value) { return VectorFromJson(json, value, 4); }
Status FieldFromJson(const Json& json, glm::quat& value) {
  glm::vec4 xyzw(value.x, value.y, value.z, value.w);
  if (Status s = VectorFromJson(json, xyzw, 4); !s.ok()) return s;
  // glm's constructor takes w first, but the list has it last: [0, 0, 0, 1] becomes quat(1, 0, 0,
  // 0), no rotation.
  value = glm::quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z);
  return Status::Ok();
}

namespace field_detail {
const SceneObject* ObjectOf(const SceneObject* target) { return target; }
// Dereferences its target, so callers check for null first, as RefsOf::ObjectAt does.
const SceneObject* ObjectOf(const Component* target) { return &target->object(); }
// The pointers are borrowed and keep component order, which decides the match TargetOn returns.
std::vector<Component*> ComponentsOn(SceneObject& object) {
  std::vector<Component*> out;
  for (const auto& c : object.components()) out.push_back(c.get());
  return out;
}
}  // namespace field_detail

}  // namespace platform
