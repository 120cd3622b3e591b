/*
 * Reads a live scene out as JSON, finds single values in it by dotted path, and works out where an
 * object appears on screen. Most reads go through a FieldsJson visitor: the object or component
 * lists its fields and the visitor gathers them into one JSON object. PartFields does this for one
 * part of an object, ResolveFieldPath picks the object and part and then walks down the resulting
 * copy, and the Describe functions gather everything. WriteField is the one route here that
 * changes a component.
 */
#include "platform/scene/scene_json.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/physics/shapes3d.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {
// Empty parts are kept: "a..b" gives "a", "" and "b", and an empty text gives one empty part. The
// views point into `text`, which must outlive them.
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

// The length of the longest text that can name an object of the scene: a
// leading "/" and the names along its deepest path, joined by "/".
std::size_t LongestObjectPath(const Engine& engine) {
  std::size_t longestName = 0, deepest = 0;
  for (const auto& o : engine.objects()) {
    longestName = std::max(longestName, o->name().size());
    std::size_t depth = 0;
    for (const SceneObject* p = o->parent(); p; p = p->parent()) ++depth;
    deepest = std::max(deepest, depth);
  }
  // An upper bound, one name and one "/" per level. With a longest name of 5 and a deepest object
  // two levels below a root it gives 1 + 3 * 6 = 19, while "/aaaaa/bbbbb/ccccc" takes 18.
  return 1 + (deepest + 1) * (longestName + 1);
}

// The field itself chooses its form: a count, a flag or names. Slots without an object are left
// out of the count but appear as null among the names, so list positions stay true.
Json ReferenceJson(const RefField& field) {
  std::size_t set = 0;
  for (std::size_t i = 0; i < field.size(); ++i) set += field.ObjectAt(i) ? 1 : 0;
  switch (field.shown()) {
    case RefShown::SetCount: return static_cast<int>(set);
    case RefShown::IsSet: return set > 0;
    case RefShown::Names: break;
  }
  auto name = [&](std::size_t i) {
    const SceneObject* o = field.ObjectAt(i);
    return o ? Json(o->name()) : Json(nullptr);
  };
  if (!field.isList()) return name(0);
  Json list = Json::array();
  for (std::size_t i = 0; i < field.size(); ++i) list.push_back(name(i));
  return list;
}

// Tests each object by building the part's JSON, so it agrees with PartFields on what counts as a
// part. Templates and inactive objects are passed over.
const SceneObject* FirstCarrying(const Engine& engine, std::string_view typeName) {
  for (const auto& o : engine.objects())
    if (!o->isTemplate() && o->activeInHierarchy() && PartFields(*o, typeName)) return o.get();
  return nullptr;
}

std::optional<Json> Descend(Json value, const std::vector<std::string_view>& parts, std::size_t from,
                            std::string& error) {
  for (std::size_t i = from; i < parts.size(); ++i) {
    const std::string key(parts[i]);
    if (value.is_object() && value.contains(key)) {
      // Copies the member out first, since it lives inside the value being replaced.
      value = Json(value[key]);
      continue;
    }
    std::size_t index = 0;
    const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    // The number must use up the whole key and lie inside the array: for three elements "2" works,
    // while "2x", "-1" and "3" end in the error below.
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

void FieldsJson::OnReference(std::string_view name, RefField& field) {
  json_[std::string(name)] = ReferenceJson(field);
}

// Taking a FieldsJson rather than any FieldVisitor is what keeps the cast harmless to the
// component: a visitor that writes cannot come through here.
void VisitForReading(const Component& component, FieldsJson& visitor) {
  const_cast<Component&>(component).VisitFields(visitor);
}

namespace {
// Visits all fields but acts only on those whose name matches. It keeps a view and a reference, so
// the name and value must outlive the visit.
class FieldWriter final : public FieldVisitor {
 public:
  FieldWriter(std::string_view name, const Json& value) : name_(name), value_(value) {}
  // Stays as it is when no field matches, which is how WriteField learns that the name is unknown.
  Status result = Status::Error("no such field");

 private:
  void OnValue(std::string_view name, ValueField& field) override {
    if (name == name_) result = field.Write(value_);
  }
  void OnReference(std::string_view name, RefField&) override {
    if (name == name_) result = Status::Error("a reference is set by object, not by value");
  }
  std::string_view name_;
  const Json& value_;
};
}  // namespace

Status WriteField(Component& component, std::string_view name, const Json& value) {
  FieldWriter writer(name, value);
  component.VisitFields(writer);
  if (!writer.result.ok()) return Status::Error("\"" + std::string(name) + "\": " + writer.result.message());
  return writer.result;
}

// The two built-in names are tested first, so a component with either type name could not be
// reached here.
std::optional<Json> PartFields(const SceneObject& object, std::string_view typeName) {
  FieldsJson fields;
  if (typeName == "Transform") {
    object.VisitTransform(fields);
  } else if (typeName == "Object") {
    object.VisitFields(fields);
  } else if (const Component* c = object.GetByTypeName(typeName)) {
    // Sits beside the component's own fields so that a path such as "Door.Lock.enabled" resolves;
    // DescribeObject keeps the flag outside "fields" instead.
    fields.ReadOnly("enabled", c->enabled());
    VisitForReading(*c, fields);
  } else {
    return std::nullopt;
  }
  return fields.json();
}

Json DescribeObject(const SceneObject& object) {
  FieldsJson own;
  object.VisitFields(own);
  Json out = own.json();
  FieldsJson placement;
  object.VisitTransform(placement);
  out["transform"] = placement.json();
  Json components = Json::array();
  for (const auto& c : object.components()) {
    FieldsJson fields;
    VisitForReading(*c, fields);
    components.push_back({{"type", std::string(c->TypeName())}, {"enabled", c->enabled()}, {"fields", fields.json()}});
  }
  out["components"] = std::move(components);
  return out;
}

// Nothing is filtered: inactive objects are described like the others.
Json DescribeScene(const Engine& engine) {
  Json objects = Json::array();
  for (const auto& o : engine.objects()) objects.push_back(DescribeObject(*o));
  return {{"scene", {{"index", engine.activeSceneIndex()}, {"name", engine.activeSceneName()}}},
          {"objects", std::move(objects)}};
}

// A path may stop at the part: "Player.Transform" returns all the fields of that part.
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
    // PartFields has a value here, because FirstCarrying chose the object by that same test.
    // Descending starts at 2, after "*" and the part name.
    return Descend(*PartFields(*o, parts[1]), parts, 2, error);
  }
  // Object names may hold dots: take the shortest prefix naming an object
  // that has the part after it. The prefix grows by one part a step, and no
  // prefix longer than the scene's longest object path can name one, so a
  // long path costs its length, not its square.
  bool objectFound = false;
  const std::size_t longest = LongestObjectPath(engine);
  std::string objectName;
  // For "a.b.Transform.x", the first step looks for object "a" with part "b"; the next looks for
  // "a.b" with part "Transform" and, if found, descends from "x". The last part is never taken
  // into the object name, as a part must follow it.
  for (std::size_t split = 1; split < parts.size(); ++split) {
    if (split > 1) objectName += '.';
    objectName += parts[split - 1];
    if (objectName.size() > longest) break;
    const SceneObject* o = engine.FindAny(objectName);
    if (!o) continue;
    objectFound = true;
    // The first object that has the part settles the matter: if a later field is missing, that
    // error is returned and no longer prefix is tried.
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
  // Interface objects are placed by the UI system, so they need no camera and must be handled
  // before the camera check.
  if (object.Get<UiRect>()) {
    std::optional<glm::vec2> pixel = engine.Use<UiSystem>().ScreenCenterOf(object);
    if (!pixel) error = name + " is off screen";
    return pixel;
  }
  // Required even though CameraShowing may then choose a different camera.
  if (!Camera::Main(engine)) {
    error = "the scene has no main camera";
    return std::nullopt;
  }
  glm::vec3 centre = object.transform().position();
  // The shape's centre is in the object's local space, so it has to pass through the transform
  // before a camera can project it.
  if (const auto* shape = object.Get<Shape3D>()) centre = object.transform().TransformPoint(shape->center);
  // The frontmost camera that sees the point: a heads-up layer drawn over
  // the main camera shows its own objects.
  if (const Camera* camera = CameraShowing(engine, centre)) {
    const glm::vec3 seen = camera->WorldToScreenPoint(centre);
    return glm::vec2(seen.x, seen.y);
  }
  error = name + " is off screen";
  return std::nullopt;
}

const Camera* CameraShowing(const Engine& engine, glm::vec3 world) {
  std::vector<const Camera*> cameras;
  for (const auto& owned : engine.objects())
    if (const auto* camera = owned->Get<Camera>(); camera && camera->isLive() && !owned->isTemplate())
      cameras.push_back(camera);
  // Highest depth first. The stable sort keeps cameras of equal depth in the engine's object
  // order, so the answer does not vary between calls.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
  for (const Camera* camera : cameras) {
    const glm::vec3 seen = camera->WorldToScreenPoint(world);
    const glm::vec4 box = camera->pixelRect();
    // The box holds x, y, width and height. Its low edges count and its high edges do not: with x
    // 0 and width 800, 799.5 is inside and 800 is not, so of two views side by side only one
    // claims the shared edge.
    if (seen.z > camera->nearClip && seen.z < camera->farClip && seen.x >= box.x && seen.y >= box.y &&
        seen.x < box.x + box.z && seen.y < box.y + box.w)
      return camera;
  }
  return nullptr;
}

}  // namespace platform
