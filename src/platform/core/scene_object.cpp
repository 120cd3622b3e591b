/*
 * Keeps the object tree and each object's component list consistent, and tells the engine when
 * they change. Tree links are raw pointers held on both sides, so SetParent updates both;
 * components are owned by their object. Effective activity and template status are worked out by
 * walking up the parents rather than stored. SetActive, SetParent and AddComponent change the data
 * first and then ask for a refresh, which they skip while a scene is being built or inside a
 * template.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

bool SceneObject::isTemplate() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o->template_) return true;
  return false;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!engine_->isBuildingScene() && !isTemplate()) engine_->RefreshTree(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
  if (parent == parent_ || parent == this) return;
  // Moving A under C in A/B/C walks C, B, A and stops here. A cycle would make the upward walks in
  // root() and path() endless.
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before parent_ changes, because both getters go through the current parent.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transform_.Touch();  // new parents, new world values
  if (keepWorldPlacement) {
    // Both setters convert through the new parent. Local scale is left alone, so the world scale
    // may change with the move.
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
  }
  if (!engine_->isBuildingScene() && !isTemplate()) engine_->RefreshTree(*this);
}

// "Panel/Text" takes "Panel" from offset 0, then "Text" from offset 6. Each step follows the first
// child with a matching name and never backtracks: if two children are called "Panel", the second
// is not tried. A trailing slash asks for a child with an empty name.
SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
  const SceneObject* at = this;
  std::size_t start = 0;
  while (at && start <= nameOrPath.size()) {
    const std::size_t slash = nameOrPath.find('/', start);
    const std::string_view part =
        nameOrPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const SceneObject* next = nullptr;
    for (const SceneObject* child : at->children_) {
      if (child->name_ == part) {
        next = child;
        break;
      }
    }
    at = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return at == this ? nullptr : const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (SceneObject* child : children_) {
    if (child->name_ == name) return child;
    // The whole subtree of one child is searched before the next sibling's name is compared, so a
    // deep match can win over a shallower one.
    if (SceneObject* deeper = child->FindDescendant(name)) return deeper;
  }
  return nullptr;
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  BABYCARE_ASSERT(component, "AddComponent was given no component: pass a made one (std::make_unique<T>())");
  BABYCARE_ASSERT(!component->object_,
                  "AddComponent was given a component that is already on an object: add a "
                  "Clone() of it instead");
  BABYCARE_ASSERT(!component->classType_ || typeid(*component) == *component->classType_,
                  "AddComponent was given a class derived from a component without ComponentOf: derive it "
                  "through ComponentOf<T, Base> so that its frame steps, copies and lookups see it");
  component->object_ = this;
  // Taken before the move below empties `component`; the object itself stays at the same address.
  Component& ref = *component;
  stepperCount_ += ref.stepsFrames_ ? 1 : 0;
  components_.push_back(std::move(component));
  if (!engine_->isBuildingScene() && !isTemplate()) {
    engine_->RefreshComponent(ref, true);
    engine_->RefreshComponent(ref, false);
  }
  return ref;
}

Component* SceneObject::GetByTypeName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

void SceneObject::VisitFields(FieldVisitor& v) const {
  v.ReadOnly("name", name_);
  v.ReadOnly("path", [&] { return path(); });
  v.ReadOnly("active", activeSelf_);
  v.ReadOnly("activeInHierarchy", [&] { return activeInHierarchy(); });
  v.ReadOnly("tag", tag_);
  if (isTemplate()) v.ReadOnly("template", true);
}
void SceneObject::VisitTransform(FieldVisitor& v) const {
  v.ReadOnly("position", [&] { return transform_.position(); });
  v.ReadOnly("localPosition", [&] { return transform_.localPosition(); });
  v.ReadOnly("eulerAngles", [&] { return transform_.eulerAngles(); });
  v.ReadOnly("localEulerAngles", [&] { return transform_.localEulerAngles(); });
  v.ReadOnly("rotation", [&] { return transform_.rotation(); });
  v.ReadOnly("localScale", [&] { return transform_.localScale(); });
}

}  // namespace platform
