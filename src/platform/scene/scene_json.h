#pragma once
// Reading the scene as JSON, for the runner's `get` and `dump` and for
// on-screen inspectors. Nothing here changes the scene.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/fields.h"

namespace platform {

class Camera;
class Component;
class Engine;
class SceneObject;

// Collects the fields a visit lists as one JSON object, in the order listed.
class FieldsJson final : public FieldVisitor {
 public:
  const Json& json() const { return json_; }

 private:
  void OnValue(std::string_view name, ValueField& field) override { json_[std::string(name)] = field.Read(); }
  void OnReference(std::string_view name, RefField& field) override;
  Json json_ = Json::object();
};

// Visits a component's fields with a visitor that only reads (VisitFields
// is not const because other visitors write).
void VisitForReading(const Component& component, FieldsJson& visitor);

// Writes `value` (JSON of the form `get` prints) into the value field `name`
// of `component`, for tools. Errors, changing nothing: no such field, a
// read-only field, a reference (set those by object: RefField::Assign), a
// value of the wrong form.
Status WriteField(Component& component, std::string_view name, const Json& value);

// The fields of one part of an object by type name: a component's TypeName(),
// or the built-in parts "Transform" (placement) and "Object" (name, path,
// active, tag). Nullopt when the object has no such part.
std::optional<Json> PartFields(const SceneObject& object, std::string_view typeName);

// One object: its own fields, its transform and every component with its
// type, enabled flag and fields.
Json DescribeObject(const SceneObject& object);

// The active scene and every object in creation order.
Json DescribeScene(const Engine& engine);

// Resolves "OBJECT.PART.FIELD[.SUBFIELD...]" where OBJECT is a name or path
// (active objects first, then hidden ones) or "*" for the first active object
// carrying PART. Array elements are addressed by number. Sets `error` and
// returns nullopt when any step is missing.
std::optional<Json> ResolveFieldPath(const Engine& engine, std::string_view path, std::string& error);

// Where the screen shows `object`, in pixels (origin bottom-left): an
// interface part's rectangle centre, or where the main camera sees the centre
// of its shape (of its position without one). Nullopt with `error` set
// ("\"LABEL\" is hidden", "\"LABEL\" is off screen", "the scene has no
// main camera") when no pixel shows it; `label` is how the caller named it.
std::optional<glm::vec2> ScreenPointOf(Engine& engine, const SceneObject& object, std::string_view label,
                                       std::string& error);

// The frontmost live camera (highest depth) that shows the world point
// `world` on its part of the screen, between its near and far planes; null
// when none does. ScreenPointOf picks its camera so.
const Camera* CameraShowing(const Engine& engine, glm::vec3 world);

}  // namespace platform
