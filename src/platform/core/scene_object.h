#pragma once
// Scene objects: named, tagged, placed things that carry components.
//
// Objects are created, copied and removed through the Engine, which owns
// them. A removal takes effect at the end of the frame; until then the object
// is still there. Hold other objects through Ref<SceneObject>, never raw
// pointers kept across frames.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace platform {

class Engine;

class SceneObject : public Tracked {
 public:
  SceneObject(Engine& engine, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

  Engine& engine() const { return *engine_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // "parent/child/name" from the root of its hierarchy.
  std::string path() const;

  // Own active flag, and the effective one (this and every parent active).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Shows or hides the object and its children. Objects that become active
  // run their creation (first time) and enable steps; objects that become
  // inactive run their disable steps and end their routines.
  void SetActive(bool active);

  // Templates are dormant originals for copies: never created, stepped,
  // found by scene lookups, hit or drawn. Their settings may be changed.
  bool isTemplate() const;
  // True once the engine has been asked to remove the object.
  bool isBeingRemoved() const { return removing_; }
  // Kept when another scene loads (with its children).
  bool keptOnLoad() const { return keepOnLoad_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // ---- Hierarchy ----
  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  // Moves the object under `parent` (null: to the root). With
  // keepWorldPlacement the world position and rotation stay the same.
  void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
  // A child by name, or by a path of children relative to this object
  // ("Panel/Text"), each step one level down; active or not. Null when none.
  SceneObject* FindChild(std::string_view nameOrPath) const;
  // The first descendant with this name at any depth (depth first), active or not.
  SceneObject* FindDescendant(std::string_view name) const;
  SceneObject* root();

  // ---- Components ----
  // Adds a component. On a live, active object it is created and enabled at
  // once; otherwise that happens when the object becomes active.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AddComponent(std::move(owned));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  // The first component of type T (or of a type derived from T) on this object, or null.
  template <class T>
  T* Get() const {
    for (const auto& c : components_)
      if (T* t = component_detail::Cast<T>(c.get())) return t;
    return nullptr;
  }
  // Every component of type T (or derived from T) on this object.
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (T* t = component_detail::Cast<T>(c.get())) out.push_back(t);
    return out;
  }
  // The first T on this object or below it, depth first; inactive children
  // are searched only with includeInactive.
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (T* t = Get<T>()) return t;
    for (SceneObject* child : children_) {
      if (!includeInactive && !child->activeSelf()) continue;
      if (T* t = child->GetInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  // The component whose TypeName() is `typeName`, or null.
  Component* GetByTypeName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Fields of the object itself for inspection (name, path, active, tag), read-only.
  void VisitFields(FieldVisitor& visitor) const;
  // The built-in transform part, as the component "Transform", read-only.
  void VisitTransform(FieldVisitor& visitor) const;

 private:
  friend class Engine;
  friend class Component;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool template_ = false;
  bool removing_ = false;
  bool keepOnLoad_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // What the frame's walks look for, kept as components come and go: the
  // components with a frame step of their own, and the routines of all.
  std::size_t stepperCount_ = 0;
  std::size_t routineCount_ = 0;
};

}  // namespace platform
