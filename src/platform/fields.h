#pragma once
// Inspection: every component lists its fields by name and value, in
// declaration order, for the runner's `get` and `dump` and for inspectors.
// Values are JSON: numbers, booleans, strings, vectors as [x, y, z],
// references as the referenced object's name (null when empty), lists as lists.
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/ref.h"

namespace platform {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float, so
// 0.1f prints as 0.1 rather than 0.10000000149011612.
Json FloatJson(float value);
Json ToJson(glm::vec2 v);
Json ToJson(glm::vec3 v);
Json ToJson(glm::vec4 v);
// Quaternions list as [x, y, z, w].
Json ToJson(const glm::quat& q);

class Fields {
 public:
  void Add(std::string_view name, bool v) { json_[std::string(name)] = v; }
  void Add(std::string_view name, int v) { json_[std::string(name)] = v; }
  void Add(std::string_view name, long long v) { json_[std::string(name)] = v; }
  void Add(std::string_view name, unsigned v) { json_[std::string(name)] = v; }
  void Add(std::string_view name, float v) { json_[std::string(name)] = FloatJson(v); }
  void Add(std::string_view name, double v) { json_[std::string(name)] = v; }
  void Add(std::string_view name, const char* v) { json_[std::string(name)] = std::string(v); }
  void Add(std::string_view name, const std::string& v) { json_[std::string(name)] = v; }
  void Add(std::string_view name, glm::vec2 v) { json_[std::string(name)] = ToJson(v); }
  void Add(std::string_view name, glm::vec3 v) { json_[std::string(name)] = ToJson(v); }
  void Add(std::string_view name, glm::vec4 v) { json_[std::string(name)] = ToJson(v); }
  void Add(std::string_view name, const glm::quat& v) { json_[std::string(name)] = ToJson(v); }
  void AddJson(std::string_view name, Json v) { json_[std::string(name)] = std::move(v); }

  // A reference lists as the name of its target's scene object, or null.
  template <class T>
  void Add(std::string_view name, const Ref<T>& ref) {
    json_[std::string(name)] = RefJson(ref.get());
  }
  template <class T>
  void Add(std::string_view name, const std::vector<T>& list) {
    Json array = Json::array();
    for (const auto& item : list) {
      Fields one;
      one.Add("v", item);
      array.push_back(one.json_["v"]);
    }
    json_[std::string(name)] = std::move(array);
  }

  const Json& json() const { return json_; }

 private:
  template <class T>
  static Json RefJson(const T* target) {
    if (!target) return nullptr;
    return ObjectNameOf(*target);
  }
  static Json ObjectNameOf(const class SceneObject& object);
  static Json ObjectNameOf(const class Component& component);

  Json json_ = Json::object();
};

}  // namespace platform
