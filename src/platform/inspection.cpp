/*
 * Reads the live scene as JSON and finds where an object sits on screen. DescribeScene() describes
 * the engine's objects without filtering, while ResolveFieldPath() splits a dotted path, finds the
 * object, gets one part through PartFields() and walks into it with Descend(). Failed lookups give
 * nullopt, with a reason in `error` where the function takes one.
 */
#include "platform/inspection.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/shapes3d.h"
#include "platform/ui.h"

namespace platform {

namespace {
// The views point into `text`, which must outlive them. Empty pieces are kept: "a..b" gives "a",
// "" and "b", and an empty text gives one empty part.
std::vector<std::string_view> SplitDots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
}

// Joins parts [from, to) with dots: 0 to 2 of "a", "b", "Transform" gives "a.b".
std::string Join(const std::vector<std::string_view>& parts, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += '.';
    out += parts[i];
  }
  return out;
}

// Takes the first match in engine order. PartFields() is the test, so "Transform" and "Object"
// match the first active object that is no template.
const SceneObject* FirstCarrying(const Engine& engine, std::string_view typeName) {
  for (const auto& o : engine.objects())
    if (!o->isTemplate() && o->activeInHierarchy() && PartFields(*o, typeName)) return o.get();
  return nullptr;
}

// Starts at parts[from]; when no parts remain, the value is returned whole.
std::optional<Json> Descend(Json value, const std::vector<std::string_view>& parts, std::size_t from,
                            std::string& error) {
  for (std::size_t i = from; i < parts.size(); ++i) {
    const std::string key(parts[i]);
    if (value.is_object() && value.contains(key)) {
      // The child is copied out first because it lives inside `value`, which the assignment
      // replaces.
      value = Json(value[key]);
      continue;
    }
    std::size_t index = 0;
    const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    // The whole key must be a number within the array: "2" picks the third element, while "2x" and
    // "-1" fail.
    if (value.is_array() && ec == std::errc() && ptr == key.data() + key.size() && index < value.size()) {
      value = Json(value[index]);
      continue;
    }
    error = "no field \"" + key + "\"";
    return std::nullopt;
  }
  return value;
}
}  // namespace

// "Transform" and "Object" are tested before the components, so a component with either type name
// is not reached here.
std::optional<Json> PartFields(const SceneObject& object, std::string_view typeName) {
  Fields fields;
  if (typeName == "Transform") {
    object.DescribeTransform(fields);
  } else if (typeName == "Object") {
    object.Describe(fields);
  } else if (const Component* c = object.GetByTypeName(typeName)) {
    fields.Add("enabled", c->enabled());
    c->Describe(fields);
  } else {
    return std::nullopt;
  }
  return fields.json();
}

Json DescribeObject(const SceneObject& object) {
  Fields own;
  object.Describe(own);
  // The object's own fields sit at the top level, so one named "transform" or "components" would
  // be overwritten below.
  Json out = own.json();
  Fields placement;
  object.DescribeTransform(placement);
  out["transform"] = placement.json();
  Json components = Json::array();
  for (const auto& c : object.components()) {
    Fields fields;
    c->Describe(fields);
    components.push_back({{"type", std::string(c->TypeName())}, {"enabled", c->enabled()}, {"fields", fields.json()}});
  }
  out["components"] = std::move(components);
  return out;
}

Json DescribeScene(const Engine& engine) {
  Json objects = Json::array();
  for (const auto& o : engine.objects()) objects.push_back(DescribeObject(*o));
  return {{"scene", {{"index", engine.activeSceneIndex()}, {"name", engine.activeSceneName()}}},
          {"objects", std::move(objects)}};
}

std::optional<Json> ResolveFieldPath(const Engine& engine, std::string_view path, std::string& error) {
  const std::vector<std::string_view> parts = SplitDots(path);
  if (parts.size() < 2) {
    error = "expected OBJECT.PART[.FIELD] in \"" + std::string(path) + "\"";
    return std::nullopt;
  }
  if (parts[0] == "*") {
    const SceneObject* o = FirstCarrying(engine, parts[1]);
    if (!o) {
      error = "no active object carries \"" + std::string(parts[1]) + "\"";
      return std::nullopt;
    }
    // FirstCarrying() accepted this object because PartFields() had a value, so the dereference
    // holds.
    return Descend(*PartFields(*o, parts[1]), parts, 2, error);
  }
  // Object names may hold dots: take the shortest prefix naming an object
  // that has the part after it.
  bool objectFound = false;
  // For "a.b.Transform.x", object "a" is tried with part "b", then "a.b" with "Transform", and the
  // descent starts at "x". Once a part matches, a failed descent is final and longer names are not
  // tried.
  for (std::size_t split = 1; split < parts.size(); ++split) {
    const std::string objectName = Join(parts, 0, split);
    const SceneObject* o = engine.FindAny(objectName);
    if (!o) continue;
    objectFound = true;
    if (auto fields = PartFields(*o, parts[split])) return Descend(*fields, parts, split + 1, error);
  }
  error = objectFound ? "no such part in \"" + std::string(path) + "\""
                      : "no object for \"" + std::string(path) + "\"";
  return std::nullopt;
}

std::optional<glm::vec2> ScreenPointOf(Engine& engine, const SceneObject& object, std::string_view label,
                                       std::string& error) {
  const std::string name = "\"" + std::string(label) + "\"";
  if (object.isTemplate() || !object.activeInHierarchy()) {
    error = name + " is hidden";
    return std::nullopt;
  }
  // This branch returns before the camera lookup, so a UI object needs no main camera.
  if (object.Get<UiRect>()) {
    std::optional<glm::vec2> pixel = engine.Use<UiSystem>().ScreenCenterOf(object);
    if (!pixel) error = name + " is off screen";
    return pixel;
  }
  const Camera* camera = Camera::Main(engine);
  if (!camera) {
    error = "the scene has no main camera";
    return std::nullopt;
  }
  glm::vec3 centre = object.transform().position();
  // The shape's centre is relative to the object and must be transformed; without a shape, the
  // object's position is used.
  if (const auto* shape = object.Get<Shape3D>()) centre = object.transform().TransformPoint(shape->center);
  const glm::vec3 seen = camera->WorldToScreenPoint(centre);
  const Screen& screen = engine.screen();
  // The negated test also rejects a NaN depth. Right and top edges are exclusive: at width 1080, x
  // = 1079.5 passes and 1080 does not.
  if (!(seen.z > 0.0f) || seen.x < 0.0f || seen.y < 0.0f || seen.x >= screen.width() || seen.y >= screen.height()) {
    error = name + " is off screen";
    return std::nullopt;
  }
  return glm::vec2(seen.x, seen.y);
}

}  // namespace platform
