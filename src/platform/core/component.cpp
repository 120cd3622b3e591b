/*
 * Gives components their routines, their enabled switch and the support for copying objects.
 * StartRoutine stores a routine in a slot and runs it up to its first wait; ResumeRoutines
 * continues the waiting ones later and prunes the finished. When objects are copied, a CopyMap
 * pairs originals with copies, and RemapFields uses it to redirect the references a copy holds.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {

namespace {
Routine DelayedCall(double seconds, std::function<void()> call) {
  co_await WaitSeconds(seconds);
  if (call) call();
}
}  // namespace

Component::Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Engine& Component::engine() const { return object().engine(); }
Transform& Component::transform() const { return object().transform(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_ && !object_->engine().isBuildingScene()) object_->engine().RefreshComponent(*this, false);
}

bool Component::StartRoutine(std::string name, Routine routine) {
  if (!object_ || removed_ || !created_ || !object_->activeInHierarchy() || !routine.valid()) return false;
  auto slot = std::make_unique<RoutineSlot>();
  slot->name = std::move(name);
  slot->routine = std::move(routine);
  // The slot lives behind a unique_ptr, so this reference stays valid even if the routine starts
  // others and routines_ grows while it runs.
  RoutineSlot& ref = *slot;
  routines_.push_back(std::move(slot));
  // The count covers slots, stopped ones included; only PruneRoutines lowers it, by as many slots
  // as it erases.
  ++object_->routineCount_;
  RunSlot(ref);
  return true;
}

void Component::StopRoutine(std::string_view name) {
  for (auto& slot : routines_) {
    if (slot->name != name) continue;
    slot->stopRequested = true;
    // A running routine cannot have its frame destroyed under it. It only gets the flag, and
    // RunSlot drops the frame once it has suspended.
    if (!slot->running) slot->routine = Routine();
  }
}

void Component::StopAllRoutines() {
  for (auto& slot : routines_) {
    slot->stopRequested = true;
    if (!slot->running) slot->routine = Routine();
  }
}

bool Component::IsRoutineRunning(std::string_view name) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const auto& slot) {
    return slot->name == name && !slot->stopRequested && !slot->routine.done();
  });
}

bool Component::CallAfter(double seconds, std::function<void()> call, std::string name) {
  return StartRoutine(std::move(name), DelayedCall(seconds, std::move(call)));
}

void Component::RunSlot(RoutineSlot& slot) {
  slot.running = true;
  slot.lastRunFrame = object_->engine().time().frameCount();
  slot.routine.Resume();
  slot.running = false;
  // Stopped from inside itself: its frame can only go now that it is suspended.
  if (slot.stopRequested) slot.routine = Routine();
}

void Component::ResumeRoutines() {
  if (routines_.empty()) return;
  const FrameTime& time = object_->engine().time();
  // Routines started during this walk land behind `count` and are left for a later call;
  // StartRoutine has already run their first part.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    RoutineSlot& slot = *routines_[i];
    if (slot.stopRequested || slot.routine.done()) continue;
    if (slot.lastRunFrame == time.frameCount()) continue;  // began waiting this frame
    if (slot.routine.ReadyAfter(time)) RunSlot(slot);
  }
  PruneRoutines();
}

void Component::PruneRoutines() {
  const std::size_t before = routines_.size();
  std::erase_if(routines_, [](const auto& slot) {
    // A running slot is kept even when stopped, because RunSlot still writes to it after Resume
    // returns.
    return !slot->running && (slot->stopRequested || slot->routine.done());
  });
  object_->routineCount_ -= before - routines_.size();
}

SceneObject* CopyMap::Find(const SceneObject* original) const {
  for (const auto& [from, to] : objects_)
    if (from == original) return to;
  return nullptr;
}

Component* CopyMap::Find(const Component* original) const {
  for (const auto& [from, to] : components_)
    if (from == original) return to;
  return nullptr;
}

bool CopyMap::IsOriginal(const void* token) const {
  // An empty token stands for no object and must not count as a match.
  if (!token) return false;
  for (const auto& entry : objects_)
    if (LifeTokenOf(*entry.first) == token) return true;
  for (const auto& entry : components_)
    if (LifeTokenOf(*entry.first) == token) return true;
  return false;
}

namespace {
std::vector<ComponentType>& TypeTable() {
  // Built on first use, so a type registered during static initialisation, before main, finds the
  // table ready whatever the order of the source files.
  static std::vector<ComponentType> types;
  return types;
}

class RemapVisitor final : public FieldVisitor {
 public:
  explicit RemapVisitor(const CopyMap& map) : FieldVisitor(false), map_(map) {}

 private:
  void OnReference(std::string_view, RefField& field) override { field.Remap(map_); }
  const CopyMap& map_;
};
}  // namespace

const std::vector<ComponentType>& ComponentTypes() { return TypeTable(); }

namespace component_detail {
bool RegisterType(std::string_view name, std::unique_ptr<Component> (*make)()) {
  TypeTable().push_back({name, make});
  return true;
}
}  // namespace component_detail

void RemapFields(Component& copy, const CopyMap& map) {
  RemapVisitor remap(map);
  copy.VisitFields(remap);
}

int ReferencesIntoOriginal(const Component& copy, const CopyMap& map) {
  // The watch must exist before Clone, as it notes Refs while they are copied. This also finds
  // Refs that the component's VisitFields does not report, which RemapFields cannot reach.
  RefCopyWatch watch;
  // A copy of the copy passes every Ref it holds through the watch; it is
  // never attached to an object and goes at once.
  copy.Clone().reset();
  return static_cast<int>(
      std::count_if(watch.targets().begin(), watch.targets().end(), [&](const void* t) { return map.IsOriginal(t); }));
}

}  // namespace platform
