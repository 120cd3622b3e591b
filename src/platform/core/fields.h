#pragma once
// Fields: every component lists its fields once, in VisitFields, in
// declaration order. Everything that reads or changes fields walks that one
// list: inspection (the runner's `get` and `dump`, the F3 overlay) reads
// names and values, template copies remap the references, tools may write a
// value by name.
//
//   void Blinker::VisitFields(platform::FieldVisitor& v) {
//     v.Field("period", period);   // a value: shown, and writable by tools
//     v.Field("lamp", lamp);       // a Ref<T>, or a vector or array of them
//     v.ReadOnly("lit", [&] { return lit(); });  // computed or internal state: shown only
//   }
//
// A Ref is always a reference entry (the overload sees its type), so a copy
// can never miss one that is listed. Values are JSON: numbers, booleans,
// strings, vectors as [x, y, z], quaternions as [x, y, z, w], lists as lists;
// references as the referenced object's name (null when empty).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/ref.h"
#include "platform/core/status.h"

namespace platform {

using Json = nlohmann::ordered_json;
class Component;
class CopyMap;
class SceneObject;

// A float as the shortest decimal that reads back as the same float, so
// 0.1f prints as 0.1 rather than 0.10000000149011612.
Json FloatJson(float value);
Json ToJson(glm::vec2 v);
Json ToJson(glm::vec3 v);
Json ToJson(glm::vec4 v);
// Quaternions list as [x, y, z, w].
Json ToJson(const glm::quat& q);

// ---- Values as JSON, and back ----
inline Json FieldJson(bool v) { return v; }
inline Json FieldJson(int v) { return v; }
inline Json FieldJson(unsigned v) { return v; }
inline Json FieldJson(long long v) { return v; }
inline Json FieldJson(float v) { return FloatJson(v); }
inline Json FieldJson(double v) { return v; }
inline Json FieldJson(const char* v) { return std::string(v); }
inline Json FieldJson(const std::string& v) { return v; }
inline Json FieldJson(glm::vec2 v) { return ToJson(v); }
inline Json FieldJson(glm::vec3 v) { return ToJson(v); }
inline Json FieldJson(glm::vec4 v) { return ToJson(v); }
inline Json FieldJson(const glm::quat& v) { return ToJson(v); }
inline Json FieldJson(const Json& v) { return v; }
template <class T>
Json FieldJson(const std::vector<T>& list) {
  Json array = Json::array();
  for (const auto& item : list) array.push_back(FieldJson(item));
  return array;
}
template <class T, std::size_t N>
Json FieldJson(const std::array<T, N>& list) {
  Json array = Json::array();
  for (const auto& item : list) array.push_back(FieldJson(item));
  return array;
}

// Reads `value` from JSON of the form FieldJson gives. On an error (wrong
// kind, out of range, wrong length) `value` is left as it was.
Status FieldFromJson(const Json& json, bool& value);
Status FieldFromJson(const Json& json, int& value);
Status FieldFromJson(const Json& json, unsigned& value);
Status FieldFromJson(const Json& json, long long& value);
Status FieldFromJson(const Json& json, float& value);
Status FieldFromJson(const Json& json, double& value);
Status FieldFromJson(const Json& json, std::string& value);
Status FieldFromJson(const Json& json, glm::vec2& value);
Status FieldFromJson(const Json& json, glm::vec3& value);
Status FieldFromJson(const Json& json, glm::vec4& value);
Status FieldFromJson(const Json& json, glm::quat& value);
template <class T>
Status FieldFromJson(const Json& json, std::vector<T>& value) {
  if (!json.is_array()) return Status::Error("expected a list");
  std::vector<T> read(json.size(), value.empty() ? T{} : value.front());
  for (std::size_t i = 0; i < read.size(); ++i)
    if (Status s = FieldFromJson(json[i], read[i]); !s.ok())
      return Status::Error("item " + std::to_string(i) + ": " + s.message());
  value = std::move(read);
  return Status::Ok();
}
template <class T, std::size_t N>
Status FieldFromJson(const Json& json, std::array<T, N>& value) {
  if (!json.is_array() || json.size() != N) return Status::Error("expected a list of " + std::to_string(N));
  std::array<T, N> read = value;
  for (std::size_t i = 0; i < N; ++i)
    if (Status s = FieldFromJson(json[i], read[i]); !s.ok())
      return Status::Error("item " + std::to_string(i) + ": " + s.message());
  value = read;
  return Status::Ok();
}

// ---- Entries as a visitor sees them ----

// One value entry.
class ValueField {
 public:
  virtual Json Read() const = 0;
  // Sets the field from JSON of the form Read() gives. Read-only entries
  // and values of the wrong form give an error and change nothing.
  virtual Status Write(const Json& value) = 0;
  virtual bool readOnly() const = 0;

 protected:
  ~ValueField() = default;
};

// How inspection shows a reference entry.
enum class RefShown {
  Names,     // the target's object name or null; a list as a list of them
  SetCount,  // the number of entries that point at something
  IsSet,     // true when the entry (or any entry of a list) points at something
};

// One reference entry: a single Ref (one slot) or a list of them.
class RefField {
 public:
  explicit RefField(RefShown shown) : shown_(shown) {}
  RefShown shown() const { return shown_; }
  virtual bool isList() const = 0;
  virtual std::size_t size() const = 0;
  // The object slot `i` points at (the target itself, or the object carrying
  // the target component); null when empty.
  virtual const SceneObject* ObjectAt(std::size_t i) const = 0;
  // Points slot `i` at `object`, or at its first component of the slot's
  // type; i == size() appends to a list that can grow. False, changing
  // nothing, when the object has no such component or `i` is out of range.
  virtual bool Assign(std::size_t i, SceneObject& object) = 0;
  // After a template copy: slots pointing into the copied hierarchy point at
  // the copies (see CopyMap).
  virtual void Remap(const CopyMap& map) = 0;

 protected:
  ~RefField() = default;

 private:
  RefShown shown_;
};

namespace field_detail {
const SceneObject* ObjectOf(const SceneObject* target);
const SceneObject* ObjectOf(const Component* target);
std::vector<Component*> ComponentsOn(SceneObject& object);
template <class T>
T* TargetOn(SceneObject& object) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return &object;
  } else {
    for (Component* c : ComponentsOn(object))
      if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
}
}  // namespace field_detail

// Defined with CopyMap (component.h).
template <class T>
Ref<T> RemapRef(const CopyMap& map, const Ref<T>& ref);

template <class T>
class ValueOf final : public ValueField {
 public:
  explicit ValueOf(T& value) : value_(value) {}
  Json Read() const override { return FieldJson(value_); }
  Status Write(const Json& value) override { return FieldFromJson(value, value_); }
  bool readOnly() const override { return false; }

 private:
  T& value_;
};

class ShownValue final : public ValueField {
 public:
  explicit ShownValue(Json value) : value_(std::move(value)) {}
  Json Read() const override { return value_; }
  Status Write(const Json&) override { return Status::Error("read-only field"); }
  bool readOnly() const override { return true; }

 private:
  Json value_;
};

// Slots first..first+count; `growable` (when not null) is the vector they live in.
template <class T>
class RefsOf final : public RefField {
 public:
  RefsOf(Ref<T>* first, std::size_t count, std::vector<Ref<T>>* growable, bool list, RefShown shown)
      : RefField(shown), first_(first), count_(count), growable_(growable), list_(list) {}
  bool isList() const override { return list_; }
  std::size_t size() const override { return count_; }
  const SceneObject* ObjectAt(std::size_t i) const override {
    const T* target = i < count_ ? first_[i].get() : nullptr;
    return target ? field_detail::ObjectOf(target) : nullptr;
  }
  bool Assign(std::size_t i, SceneObject& object) override {
    T* target = field_detail::TargetOn<T>(object);
    if (!target || i > count_ || (i == count_ && !growable_)) return false;
    if (i < count_) {
      first_[i] = Ref<T>(target);
      return true;
    }
    growable_->push_back(Ref<T>(target));
    first_ = growable_->data();
    ++count_;
    return true;
  }
  void Remap(const CopyMap& map) override {
    for (std::size_t i = 0; i < count_; ++i) first_[i] = RemapRef(map, first_[i]);
  }

 private:
  Ref<T>* first_;
  std::size_t count_;
  std::vector<Ref<T>>* growable_;
  bool list_;
};

class FieldVisitor {
 public:
  // A value the component holds: bool, int, unsigned, long long, float,
  // double, std::string, glm vectors and quaternions, vectors and arrays of
  // them. A const member is shown read-only.
  template <class T>
  void Field(std::string_view name, T& value) {
    if constexpr (std::is_const_v<T>) {
      ReadOnly(name, value);
    } else {
      ValueOf<T> field(value);
      OnValue(name, field);
    }
  }
  // A reference, or a list of them.
  template <class T>
  void Field(std::string_view name, Ref<T>& ref, RefShown shown = RefShown::Names) {
    RefsOf<T> field(&ref, 1, nullptr, false, shown);
    OnReference(name, field);
  }
  template <class T>
  void Field(std::string_view name, std::vector<Ref<T>>& refs, RefShown shown = RefShown::Names) {
    RefsOf<T> field(refs.data(), refs.size(), &refs, true, shown);
    OnReference(name, field);
  }
  template <class T, std::size_t N>
  void Field(std::string_view name, std::array<Ref<T>, N>& refs, RefShown shown = RefShown::Names) {
    RefsOf<T> field(refs.data(), N, nullptr, true, shown);
    OnReference(name, field);
  }
  // References the component keeps in its own form (say, inside a table of
  // parts), through its own RefField.
  void Reference(std::string_view name, RefField& field) { OnReference(name, field); }
  // A value computed from other state, or internal state: shown, never
  // written. `value` is a value FieldJson takes, or a function returning
  // one (called only by visitors that read values).
  template <class F>
  void ReadOnly(std::string_view name, const F& value) {
    if (!readsValues_) return;
    if constexpr (std::is_invocable_v<const F&>) {
      ShownValue field(FieldJson(value()));
      OnValue(name, field);
    } else {
      ShownValue field(FieldJson(value));
      OnValue(name, field);
    }
  }

 protected:
  // A visitor that reads no values (a copy's remapping) skips computing read-only entries.
  explicit FieldVisitor(bool readsValues = true) : readsValues_(readsValues) {}
  ~FieldVisitor() = default;
  virtual void OnValue(std::string_view /*name*/, ValueField& /*field*/) {}
  virtual void OnReference(std::string_view /*name*/, RefField& /*field*/) {}

 private:
  bool readsValues_;
};

}  // namespace platform
