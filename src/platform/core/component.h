#pragma once
// Components: the behaviour attached to scene objects.
//
// Lifecycle, as the engine calls it (see engine.h for the frame order):
//   OnCreate      once, when the object is first active (even if this component
//                 is disabled). During a scene load every creation step of the
//                 scene runs before any enable or scene-start step.
//   OnEnable      each time the component becomes live: enabled on an object
//                 that is active through all its parents.
//   OnSceneStart  once, before the component's first frame step, after every
//                 creation step of the same scene load.
//   OnFrame       every frame while live (read engine().time().frameTime()).
//   OnDisable     each time it stops being live (also before removal).
//   OnRemove      once, just before the component is destroyed.
// Physics and application events arrive through the other hooks. Application
// events (OnAppPause, OnAppQuit) and engine messages (OnMessage) come only
// after OnSceneStart has run, so a saver never writes fields it has not yet
// loaded; a message sent before the start waits for it (see engine.h).
// Deactivating the object ends the component's routines; disabling the
// component does not.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {

class Engine;
class SceneObject;
class Transform;
class CopyMap;

// The other side of a trigger contact (3D or 2D): its object and shape.
struct TriggerEvent {
  Ref<SceneObject> other;
  std::string otherName;  // the other object's name at the time of contact
  std::string otherTag;
  Ref<class Component> otherShape;  // the other object's shape component
};

// A solid contact: the other side and the first contact point.
struct CollisionEvent {
  Ref<SceneObject> other;
  std::string otherName;
  std::string otherTag;
  Ref<class Component> otherShape;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit length, pointing from the other shape toward this one
};

// The identity of a component class for lookups by type (Get<T>): one per
// class in a component's line of descent, each naming its parent's, up to
// Component's, whose parent is null. ComponentOf and AbstractComponentOf
// make them; a lookup compares addresses up the line, with no dynamic_cast.
struct ComponentClass {
  const ComponentClass* parent;
};

class Component : public Tracked {
 public:
  // The line of descent of lookups by type: a class names itself here (through
  // ComponentOf or AbstractComponentOf) to be a step of it.
  using ComponentSelf = Component;

  Component() = default;
  // Copies settings only; lifecycle state, routines and the owner are not copied.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  // Name of the type as scripts and inspectors use it ("MainBaby", "Transform").
  virtual std::string_view TypeName() const = 0;
  // Lists every field once, in declaration order (see fields.h): inspection
  // reads it, a template copy remaps the references it lists. Every Ref the
  // component holds must be listed; a copy that keeps one pointing into the
  // original stops checking builds.
  virtual void VisitFields(FieldVisitor&) {}
  // A deep copy of the settings, for template copies. See ComponentOf.
  virtual std::unique_ptr<Component> Clone() const = 0;

  // ---- Lifecycle hooks (see above) ----
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnSceneStart() {}
  virtual void OnFrame() {}
  virtual void OnRemove() {}
  virtual void OnTriggerEnter(const TriggerEvent&) {}
  virtual void OnTriggerExit(const TriggerEvent&) {}
  virtual void OnCollisionEnter(const CollisionEvent&) {}
  virtual void OnTriggerEnter2D(const TriggerEvent&) {}
  // Entering (true) or leaving (false) the paused state of the application.
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}
  // An engine message by method name with one string argument. Return true
  // when this component handles `method`.
  virtual bool OnMessage(std::string_view /*method*/, const std::string& /*arg*/) { return false; }

  // ---- Type ----
  // True when this component is a T (or derives from one): what
  // dynamic_cast<T*> would say, without it for the classes of ComponentOf
  // and AbstractComponentOf.
  template <class T>
  bool Is() const;

  // ---- Owner and state ----
  SceneObject& object() const {
    BABYCARE_ASSERT(object_,
                    "this component is on no object yet: reach object() and engine() from the lifecycle "
                    "hooks, after SceneObject::Add");
    return *object_;
  }
  Engine& engine() const;
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  // Behaviours can be switched off: no frame steps, OnDisable runs.
  void SetEnabled(bool on);
  // Enabled on an object that is active through all its parents.
  bool isLive() const { return live_; }
  bool created() const { return created_; }
  bool started() const { return started_; }

  // ---- Routines ----
  // Starts `routine` under `name` (names need not be unique) and runs it up to
  // its first wait. A component that is not live cannot start routines: the
  // routine is dropped and false is returned.
  bool StartRoutine(std::string name, Routine routine);
  // Ends every routine started under `name`.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;
  // Calls `call` after `seconds` of game time, as a routine named `name`.
  bool CallAfter(double seconds, std::function<void()> call, std::string name = "CallAfter");

 private:
  friend class Engine;
  friend class SceneObject;

  struct RoutineSlot {
    std::string name;
    Routine routine;
    std::uint64_t lastRunFrame = 0;
    bool running = false;
    bool stopRequested = false;
  };
  template <class, class>
  friend class ComponentOf;
  void RunSlot(RoutineSlot& slot);
  void ResumeRoutines();  // called by the engine once per frame
  void PruneRoutines();

  SceneObject* object_ = nullptr;
  // The most derived class made through ComponentOf; null for a class that
  // derives from Component directly (then lookups fall back to dynamic_cast).
  const ComponentClass* class_ = nullptr;
  // That class's type: a class derived from it without ComponentOf would
  // be stepped, copied and looked up as it (checking builds stop at its Add).
  const std::type_info* classType_ = nullptr;
  // False when the class keeps Component's empty OnFrame: the frame passes it by.
  bool stepsFrames_ = true;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool removed_ = false;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
};

// A component type of the program: its type name and a maker of a
// default-constructed one (null when the type has no default constructor).
struct ComponentType {
  std::string_view name;
  std::unique_ptr<Component> (*make)();
};
// Every type derived through ComponentOf whose code is in the program, in
// order of registration (at start-up). For tools and checks that walk all types.
const std::vector<ComponentType>& ComponentTypes();
namespace component_detail {
bool RegisterType(std::string_view name, std::unique_ptr<Component> (*make)());
}

namespace component_detail {
// True when T names itself as a step of the line of descent (see
// ComponentClass); a class that does not (one derived from a component
// without ComponentOf) is looked up with dynamic_cast.
template <class T>
constexpr bool kInLine = std::is_same_v<typename T::ComponentSelf, T>;

template <class T>
struct ClassKey {
  static constexpr const ComponentClass* Parent() {
    if constexpr (std::is_same_v<T, Component>) {
      return nullptr;
    } else {
      return &ClassKey<typename T::ComponentParent>::key;
    }
  }
  static constexpr ComponentClass key{Parent()};
};

template <class Base>
constexpr void CheckBase() {
  static_assert(std::is_base_of_v<Component, Base>, "ComponentOf<T, Base>: Base must derive from platform::Component");
  static_assert(kInLine<Base>,
                "ComponentOf<T, Base>: Base must be Component, a ComponentOf class or an abstract class derived "
                "through AbstractComponentOf<Base, Parent>");
}

// The component as a T, or null; `C` is Component or const Component.
template <class T, class C>
auto* Cast(C* c) {
  using Out = std::conditional_t<std::is_const_v<C>, const T, T>;
  static_assert(std::is_base_of_v<Component, T>, "looked up by type: T must derive from platform::Component");
  if constexpr (std::is_same_v<T, Component>) {
    return static_cast<Out*>(c);
  } else {
    return c && c->template Is<T>() ? static_cast<Out*>(c) : nullptr;
  }
}
}  // namespace component_detail

template <class T>
bool Component::Is() const {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else if constexpr (!component_detail::kInLine<T>) {
    return dynamic_cast<const T*>(this) != nullptr;
  } else {
    if (!class_) return dynamic_cast<const T*>(this) != nullptr;
    for (const ComponentClass* k = class_; k; k = k->parent)
      if (k == &component_detail::ClassKey<T>::key) return true;
    return false;
  }
}

// Base of an abstract component class that others reach by type (Get<T>(),
// Ref<T>) and that concrete classes implement through ComponentOf<T, Self>:
//   class Shape3D : public AbstractComponentOf<Shape3D> { ... };
// `Parent` is Component or another such class.
template <class Self, class Parent = Component>
class AbstractComponentOf : public Parent {
 public:
  using ComponentSelf = Self;
  using ComponentParent = Parent;

 protected:
  AbstractComponentOf() { component_detail::CheckBase<Parent>(); }
  AbstractComponentOf(const AbstractComponentOf&) = default;
};

// Base for concrete components: gives TypeName() and Clone() from the
// class's own name and copy constructor, and registers the type (see
// ComponentTypes). `Base` is Component or an abstract component class.
//   class Blinker : public ComponentOf<Blinker> {
//    public:
//     static constexpr std::string_view kTypeName = "Blinker";
//     ...
//   };
// `Base` is an abstract component the class implements (an interface that
// other components reach by type, e.g. Get<Base>() or Ref<Base>), made
// through AbstractComponentOf, or another concrete component the class
// extends.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using ComponentSelf = Derived;
  using ComponentParent = Base;

  ComponentOf() {
    component_detail::CheckBase<Base>();
    static_cast<void>(registered_);
    Mark();
  }
  ComponentOf(const ComponentOf& other) : Base(other) {
    static_cast<void>(registered_);
    Mark();
  }

  std::string_view TypeName() const override { return Derived::kTypeName; }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 private:
  void Mark() {
    this->class_ = &component_detail::ClassKey<Derived>::key;
    this->classType_ = &typeid(Derived);
    this->stepsFrames_ = !std::is_same_v<decltype(&Derived::OnFrame), void (Component::*)()>;
  }
  static std::unique_ptr<Component> Make() {
    if constexpr (std::is_default_constructible_v<Derived>) {
      return std::make_unique<Derived>();
    } else {
      return nullptr;
    }
  }
  static inline const bool registered_ = component_detail::RegisterType(Derived::kTypeName, &Make);
};

// Maps the objects and components of a template to their copies.
class CopyMap {
 public:
  SceneObject* Find(const SceneObject* original) const;
  Component* Find(const Component* original) const;
  // The copy of a reference's target if the target was copied, else the reference itself.
  template <class T>
  Ref<T> Remap(const Ref<T>& ref) const {
    T* target = ref.get();
    if (!target) return ref;
    if constexpr (std::is_base_of_v<Component, T>) {
      if (Component* c = Find(static_cast<const Component*>(target))) return Ref<T>(static_cast<T*>(c));
    } else {
      if (SceneObject* o = Find(static_cast<const SceneObject*>(target))) return Ref<T>(o);
    }
    return ref;
  }
  void Add(const SceneObject* original, SceneObject* copy) { objects_.push_back({original, copy}); }
  void Add(const Component* original, Component* copy) { components_.push_back({original, copy}); }
  // True when `token` (see LifeTokenOf) is the life token of an original.
  bool IsOriginal(const void* token) const;

 private:
  std::vector<std::pair<const SceneObject*, SceneObject*>> objects_;
  std::vector<std::pair<const Component*, Component*>> components_;
};

template <class T>
Ref<T> RemapRef(const CopyMap& map, const Ref<T>& ref) {
  return map.Remap(ref);
}

// After a template copy: points the references `copy` lists in VisitFields
// into the copied hierarchy at the copies; references outside it stay.
void RemapFields(Component& copy, const CopyMap& map);
// How many Refs held by `copy` (listed in its fields or not) still point at
// an original of `map`: references a copy forgot to remap. Copies the
// component once to see them.
int ReferencesIntoOriginal(const Component& copy, const CopyMap& map);

}  // namespace platform
