/*
 * Owns the scene objects in one flat list and drives them through scene loads, frames and removal.
 * Requests are mostly deferred: Remove marks, LoadScene notes an index and PostMessage queues, and
 * RunFrame acts on them at fixed points. A frame delivers messages, runs pending scene starts,
 * then physics, frame steps, routines and animation, and lastly destroys what was marked and
 * changes scene. RefreshComponent is where creation, enabling and disabling are decided from the
 * current state, whether the objects come from a scene build or from Copy. Hooks may add objects
 * or components while a loop runs, which is why many loops go by index or over a snapshot.
 */
#include "platform/core/engine.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int kMaxRemovalRounds = 64;     // removal hooks that remove more objects
constexpr int kMaxStartRounds = 64;       // scene-start steps that create more objects

// The parts are views into `path` and live no longer than its text. "A/B" gives "A" and "B"; an
// empty path gives one empty part.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      parts.push_back(path.substr(start));
      return parts;
    }
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
}

// Parents come before their children, so a refresh of the tree creates the components of an object
// ahead of those below it.
void CollectTree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (SceneObject* child : root.children()) CollectTree(*child, out);
}
}  // namespace

Engine::Engine(EngineSetup setup)
    : prefs_(setup.prefs ? std::move(setup.prefs) : std::make_unique<MemoryPreferenceStore>()),
      random_(setup.seed),
      clock_(setup.clock ? std::move(setup.clock)
                         : std::make_unique<ManualClock>(*DateTime::Make(2024, 1, 1, 0, 0, 0))),
      host_(setup.host ? std::move(setup.host) : std::make_unique<RecordingHost>()),
      texts_(setup.assetsRoot) {
  screen_.SetSize(setup.screenWidth, setup.screenHeight);
  prefs_->SetNoticeListener([this](const std::string& line) { log_.Debug(line); });
}

Engine::~Engine() {
  // Components may hold refs into each other; tear down while the engine is whole.
  building_ = true;  // no lifecycle while tearing down
  // Objects go while the systems still exist. This does not pass through DestroyMarked, so no
  // OnDisable or OnRemove call is made from here.
  objects_.clear();
  systems_.clear();
}

// ---------------------------------------------------------------- scenes

void Engine::SetSceneList(std::vector<SceneEntry> scenes) { scenes_ = std::move(scenes); }

// The first entry with the index wins. The pointer leads into scenes_ and is void once
// SetSceneList replaces the list.
const SceneEntry* Engine::EntryByIndex(int index) const {
  for (const auto& e : scenes_)
    if (e.index == index) return &e;
  return nullptr;
}

const SceneEntry* Engine::EntryByName(std::string_view name) const {
  for (const auto& e : scenes_)
    if (e.name == name) return &e;
  return nullptr;
}

Status Engine::LoadScene(int buildIndex) {
  if (!EntryByIndex(buildIndex)) return Status::Error("no scene with build index " + std::to_string(buildIndex));
  // Just a note for the end of RunFrame: the caller's scene stays intact until then, and a later
  // request in the same frame replaces this one.
  requestedScene_ = buildIndex;
  return Status::Ok();
}

Status Engine::LoadScene(std::string_view name) {
  const SceneEntry* e = EntryByName(name);
  if (!e) return Status::Error("no scene named \"" + std::string(name) + "\"");
  requestedScene_ = e->index;
  return Status::Ok();
}

// Destroys the old scene's objects before it returns, so it must not be called from a hook of an
// object that would go; LoadScene is the way there.
Status Engine::LoadSceneNow(int buildIndex) {
  const SceneEntry* e = EntryByIndex(buildIndex);
  if (!e) return Status::Error("no scene with build index " + std::to_string(buildIndex));
  // Cleared before the load: an older request would otherwise replace this scene at the end of the
  // frame, while one made during the load itself is kept.
  requestedScene_.reset();
  DoSceneLoad(*e);
  return Status::Ok();
}

std::string Engine::activeSceneName() const {
  const SceneEntry* e = EntryByIndex(activeScene_);
  return e ? e->name : std::string();
}

void Engine::DoSceneLoad(const SceneEntry& entry) {
  // The scene that goes has saved what it banks (a mini-game's pay-out).
  SettlePrefs().IgnoreError();  // reported there
  // Kept objects below objects that go are moved to the root first.
  for (const auto& o : objects_) {
    if (!o->keepOnLoad_) continue;
    bool parentGoes = false;
    // Counts an ancestor without its own flag even if that ancestor survives through a kept one
    // above it. With Root (kept) > Mid > Leaf (kept), Leaf moves to the root although Mid stays
    // too.
    for (SceneObject* p = o->parent_; p; p = p->parent_) parentGoes |= !p->keepOnLoad_;
    if (parentGoes && o->parent_) o->SetParent(nullptr, true);
  }
  for (const auto& o : objects_) {
    bool kept = false;
    // An object survives through its own flag or that of an ancestor, so a kept object takes its
    // whole subtree along. Templates are in the same list and follow the same rule.
    for (SceneObject* p = o.get(); p; p = p->parent_) kept |= p->keepOnLoad_;
    if (!kept) MarkRemoved(*o);
  }
  DestroyMarked();

  // Taken after the removal, which shrinks the list; objects at or past this index are new.
  const std::size_t firstNew = objects_.size();
  activeScene_ = entry.index;
  // While this is set, Copy leaves out its refresh, so copies made by the builder get their hooks
  // in the passes below, when the whole scene exists.
  building_ = true;
  if (entry.build) entry.build(*this);
  building_ = false;
  // By index: a stage may make a system for the first time.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneBuilt(*this);

  // A snapshot, since hooks may grow objects_. The pointers hold because objects are owned singly
  // and Remove only marks them; objects copied by a hook are refreshed by Copy itself.
  std::vector<SceneObject*> built;
  for (std::size_t i = firstNew; i < objects_.size(); ++i) built.push_back(objects_[i].get());
  // Two passes over the scene: OnEnable of the first object may rely on OnCreate having run on the
  // last active one.
  for (SceneObject* o : built)
    for (std::size_t c = 0; c < o->components_.size(); ++c) RefreshComponent(*o->components_[c], true);
  for (SceneObject* o : built)
    for (std::size_t c = 0; c < o->components_.size(); ++c) RefreshComponent(*o->components_[c], false);
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::NewObject(std::string name, SceneObject* parent, bool isTemplate) {
  // objects_ is the owner; parent and child links are plain pointers. The returned reference stays
  // good when the vector grows, because the object itself does not move.
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  o.template_ = isTemplate;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  return o;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  return NewObject(std::move(name), parent, false);
}

SceneObject& Engine::CreateTemplate(std::string name, SceneObject* parent) {
  return NewObject(std::move(name), parent, true);
}

SceneObject& Engine::CopyTree(const SceneObject& original, SceneObject* parent, CopyMap& map) {
  SceneObject& copy = NewObject(original.name_, parent, false);
  // Tag, active flag and local transform are carried over. The keep-on-load and template flags are
  // not, so a copy of a template is an ordinary object unless its parent is a template.
  copy.tag_ = original.tag_;
  copy.activeSelf_ = original.activeSelf_;
  copy.transform_.SetLocalPosition(original.transform_.localPosition());
  copy.transform_.SetLocalRotation(original.transform_.localRotation());
  copy.transform_.SetLocalScale(original.transform_.localScale());
  map.Add(&original, &copy);
  for (const auto& c : original.components_) {
    std::unique_ptr<Component> clone = c->Clone();
    // Clone brings settings without an owner or lifecycle state, so the owner is set here and the
    // copy will get its own OnCreate. stepperCount_ must follow the component list, as RunFrame
    // skips objects where it is 0.
    clone->object_ = &copy;
    copy.stepperCount_ += clone->stepsFrames_ ? 1 : 0;
    map.Add(c.get(), clone.get());
    copy.components_.push_back(std::move(clone));
  }
  for (const SceneObject* child : original.children_) CopyTree(*child, &copy, map);
  return copy;
}

SceneObject& Engine::Copy(const SceneObject& original, glm::vec3 position, const glm::quat& rotation,
                          SceneObject* parent) {
  CopyMap map;
  SceneObject& copy = CopyTree(original, parent, map);
  copy.name_ = original.name_ + "(Clone)";
  // Applied to the root alone; the objects below keep their copied local values and follow it.
  copy.transform_.SetPosition(position);
  copy.transform_.SetRotation(rotation);
  std::vector<SceneObject*> tree;
  CollectTree(copy, tree);
  // Runs after the whole tree is copied, because a component on the first child may refer to the
  // second child, whose copy did not exist when the first was cloned.
  for (SceneObject* o : tree)
    for (auto& c : o->components_) RemapFields(*c, map);
#if BABYCARE_CHECKS
  for (SceneObject* o : tree)
    for (auto& c : o->components_)
      BABYCARE_ASSERT(ReferencesIntoOriginal(*c, map) == 0,
                      std::string(c->TypeName()) + " on \"" + o->path() +
                          "\" still points into the original after a copy: list every Ref it holds in its VisitFields");
#endif
  // During a scene build DoSceneLoad does this later. A copy placed under a template counts as a
  // template and gets no lifecycle.
  if (!building_ && !copy.isTemplate()) RefreshTree(copy);
  return copy;
}

// The object stays in memory until DestroyMarked, so a hook may remove its own object and carry
// on. Its live components still get their frame steps in the frame that marks it.
void Engine::Remove(SceneObject& object) { MarkRemoved(object); }

void Engine::Remove(Component& component) {
  // A second removal is ignored, so the component is queued once. The queue holds a Ref because
  // the component may be gone with its object before its turn.
  if (component.removed_) return;
  component.removed_ = true;
  removedComponents_.push_back(Ref<Component>(&component));
}

void Engine::KeepOnLoad(SceneObject& object) { object.keepOnLoad_ = true; }

void Engine::MarkRemoved(SceneObject& object) {
  object.removing_ = true;
  anyMarked_ = true;
  for (SceneObject* child : object.children_) MarkRemoved(*child);
}

void Engine::DestroyMarked() {
  for (int round = 0; round < kMaxRemovalRounds; ++round) {
    if (!anyMarked_ && removedComponents_.empty()) return;  // the common frame: nothing to look for
    std::vector<Ref<Component>> components;
    // Swapped out so that components removed by the hooks below land in a fresh queue, taken up by
    // the next round.
    components.swap(removedComponents_);
    std::vector<SceneObject*> batch;
    for (const auto& o : objects_)
      if (o->removing_) batch.push_back(o.get());
    anyMarked_ = false;
    if (batch.empty() && components.empty()) return;

    for (const Ref<Component>& ref : components) {
      Component* c = ref.get();
      if (!c || c->object_->removing_) continue;  // goes with its object
      if (c->live_) {
        // Cleared before the hook, so isLive() is already false inside OnDisable and StartRoutine
        // is refused there.
        c->live_ = false;
        c->OnDisable();
      }
      c->StopAllRoutines();
      c->OnRemove();
      SceneObject& owner = *c->object_;
      // Both counts are settled while `c` still exists, since the erase below destroys it.
      // RunFrame uses them to pass objects by, so they must match the components left.
      owner.stepperCount_ -= c->stepsFrames_ ? 1 : 0;
      owner.routineCount_ -= c->routines_.size();
      std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
    }
    // The whole batch is disabled before the first OnRemove, so an OnDisable hook can still reach
    // other objects of the batch that have not had theirs.
    for (SceneObject* o : batch)
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.live_) {
          c.live_ = false;
          c.OnDisable();
        }
      }
    for (SceneObject* o : batch) {
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        o->components_[i]->StopAllRoutines();
        o->components_[i]->OnRemove();
      }
      for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->ObjectRemoved(*this, *o);
    }
    // Just the top of a removed subtree needs unlinking, as lower objects go together with their
    // parent. It must precede the erase, or the surviving parent would keep a pointer to a
    // destroyed child.
    for (SceneObject* o : batch) {
      if (o->parent_ && !o->parent_->removing_) std::erase(o->parent_->children_, o);
    }
    std::erase_if(objects_, [](const auto& o) { return o->removing_; });
  }
}

// Matches from the last name upward. "A/B" finds a B directly under an A at any depth; "/A/B" also
// requires that A has no parent. Among several matches the earliest in objects_ wins.
SceneObject* Engine::FindImpl(std::string_view nameOrPath, FindMode mode) const {
  if (nameOrPath.empty()) return nullptr;
  const bool anchored = nameOrPath.front() == '/';
  if (anchored) nameOrPath.remove_prefix(1);
  const std::vector<std::string_view> parts = SplitPath(nameOrPath);
  for (const auto& o : objects_) {
    if (mode != FindMode::Any && o->isTemplate()) continue;
    if (mode == FindMode::ActiveOnly && !o->activeInHierarchy()) continue;
    const SceneObject* at = o.get();
    bool match = true;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      if (!at || at->name_ != *it) {
        match = false;
        break;
      }
      at = at->parent_;
    }
    if (match && (!anchored || at == nullptr)) return o.get();
  }
  return nullptr;
}

SceneObject* Engine::Find(std::string_view nameOrPath) const { return FindImpl(nameOrPath, FindMode::ActiveOnly); }

SceneObject* Engine::FindAny(std::string_view nameOrPath) const {
  // Active objects first, then hidden ones, then templates: a tool asking for
  // "Panel" means the scene's panel rather than an original for copies.
  for (FindMode mode : {FindMode::ActiveOnly, FindMode::NonTemplate, FindMode::Any})
    if (SceneObject* found = FindImpl(nameOrPath, mode)) return found;
  return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void Engine::RefreshComponent(Component& c, bool createOnly) {
  SceneObject& o = *c.object_;
  if (o.isTemplate() || c.removed_) return;
  const bool active = o.activeInHierarchy();
  // The enabled flag plays no part here, so a disabled component is created too. created_ is set
  // first so that a refresh caused by OnCreate does not run the hook again.
  if (active && !c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  if (createOnly) return;
  // The active state is read afresh instead of using `active`, because OnCreate may have switched
  // the object off.
  const bool shouldBeLive = o.activeInHierarchy() && c.enabled_ && c.created_ && !o.removing_;
  if (shouldBeLive && !c.live_) {
    c.live_ = true;
    c.OnEnable();
    // startQueued_ prevents a second entry when the component is disabled and enabled again before
    // its start has run.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStarts_.push_back(Ref<Component>(&c));
    }
  } else if (!shouldBeLive && c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
  // Tests the object, not the component: routines of a merely disabled component go on.
  if (!o.activeInHierarchy()) c.StopAllRoutines();
}

void Engine::RefreshTree(SceneObject& root) {
  std::vector<SceneObject*> tree;
  CollectTree(root, tree);
  // Refs rather than pointers, so a component that a hook has made disappear reads as null and is
  // passed over.
  std::vector<Ref<Component>> components;
  for (SceneObject* o : tree)
    for (auto& c : o->components_) components.emplace_back(c.get());
  for (const auto& ref : components)
    if (Component* c = ref.get()) RefreshComponent(*c, true);
  for (const auto& ref : components)
    if (Component* c = ref.get()) RefreshComponent(*c, false);
}

void Engine::RunPendingStarts() {
  for (int round = 0; round < kMaxStartRounds && !pendingStarts_.empty(); ++round) {
    std::vector<Ref<Component>> batch;
    // Components that become live during these hooks are queued anew and start in a later round of
    // the same frame. Those left after the last round wait for the next frame.
    batch.swap(pendingStarts_);
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_) continue;
      if (!c->live_) continue;  // queued again when it next becomes live
      c->started_ = true;
      c->OnSceneStart();
    }
  }
}

// ---------------------------------------------------------------- frame loop

void Engine::PostMessage(std::string objectName, std::string method, std::string arg) {
  messages_.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

// Empties the list as it hands it over; nothing else here trims it, so it grows until someone
// takes it.
std::vector<EngineMessage> Engine::TakeUndeliveredMessages() {
  std::vector<EngineMessage> out;
  out.swap(undelivered_);
  return out;
}

void Engine::DeliverMessages() {
  std::vector<EngineMessage> batch;
  // A message posted from within OnMessage goes to the emptied queue and is delivered in the next
  // frame.
  batch.swap(messages_);
  for (EngineMessage& m : batch) {
    // The target is looked up at delivery, not at posting, and must be active by then. The lookup
    // has to precede the move of `m` on the next line.
    SceneObject* target = Find(m.objectName);
    WaitingMessage waiting{std::move(m), {}, false};
    if (target) {
      Ref<SceneObject> keep(target);
      for (std::size_t i = 0; keep && i < target->components_.size(); ++i) {
        Component& c = *target->components_[i];
        if (c.removed_) continue;
        // The message goes to each started component even after one has handled it. One that is
        // neither started nor queued to start, such as a component that was never enabled, does
        // not get it.
        if (c.started_)
          waiting.handled |= c.OnMessage(waiting.message.method, waiting.message.arg);
        else if (c.startQueued_)
          waiting.receivers.emplace_back(&c);  // after its scene-start step, this frame
      }
    }
    // With receivers still waiting, the verdict is postponed; `handled` travels along, so a
    // message that one component has already taken is not listed as undelivered later.
    if (!waiting.receivers.empty())
      waitingMessages_.push_back(std::move(waiting));
    else if (!waiting.handled)
      undelivered_.push_back(std::move(waiting.message));
  }
}

void Engine::DeliverWaitingMessages() {
  std::vector<WaitingMessage> batch;
  batch.swap(waitingMessages_);
  for (WaitingMessage& w : batch) {
    for (const Ref<Component>& ref : w.receivers) {
      Component* c = ref.get();
      // A component whose start did not come (hidden or disabled meanwhile) misses it.
      if (c && c->started_ && !c->removed_) w.handled |= c->OnMessage(w.message.method, w.message.arg);
    }
    if (!w.handled) undelivered_.push_back(std::move(w.message));
  }
}

void Engine::RunFrame(float unscaledSeconds) {
  BABYCARE_ASSERT(!building_,
                  "RunFrame was called during a scene build or teardown: step frames from the front-end's "
                  "loop, never from a builder or a lifecycle hook");
  // Runs before the time and input are moved on, so message handlers do not yet see this frame's
  // values.
  DeliverMessages();
  time_.BeginFrame(unscaledSeconds);
  input_.TakeSnapshot();
  RunPendingStarts();
  DeliverWaitingMessages();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStage(*this);

  // !isTemplate() && activeInHierarchy() in one walk up the parents, and
  // only for objects with a component to run: the walk is most of the cost
  // of a frame's pass over a resting scene.
  auto reached = [](const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent_)
      if (p->template_ || !p->activeSelf_) return false;
    return true;
  };
  // Components that keep the empty OnFrame are passed by, and objects
  // with none that steps or no routine are passed by whole.
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SceneObject& o = *objects_[i];
    if (o.stepperCount_ == 0) continue;
    enum class Reach { Unknown, Yes, No } reach = Reach::Unknown;  // settled before the object's first OnFrame
    const std::size_t components = o.components_.size();
    for (std::size_t j = 0; j < components && j < o.components_.size(); ++j) {
      Component& c = *o.components_[j];
      if (!(c.stepsFrames_ && c.live_ && c.started_ && !c.removed_)) continue;
      // The walk up the parents is done once per object, at its first component that would step.
      // If a step then hides the object, the live_ test is what stops the rest.
      if (reach == Reach::Unknown) reach = reached(o) ? Reach::Yes : Reach::No;
      if (reach == Reach::No) break;
      c.OnFrame();
    }
  }
  // Routines resume after the frame steps of the whole scene. There is no live test, since hiding
  // an object has already ended its routines and disabled components keep theirs.
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    if (o.routineCount_ == 0) continue;
    for (std::size_t j = 0; j < o.components_.size(); ++j)
      if (!o.components_[j]->routines_.empty()) o.components_[j]->ResumeRoutines();
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AnimationStage(*this);

  DestroyMarked();
  if (requestedScene_) {
    // The request is cleared before the load, so a LoadScene call made while the new scene is
    // being set up is kept for the next frame's end.
    const int index = *requestedScene_;
    requestedScene_.reset();
    // Looked up again because the scene list may have been replaced since the request; an index no
    // longer in it is dropped.
    if (const SceneEntry* e = EntryByIndex(index)) DoSceneLoad(*e);
  }
}

void Engine::SendAppPause(bool paused) {
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i)
    for (std::size_t j = 0; j < objects_[i]->components_.size(); ++j) {
      Component& c = *objects_[i]->components_[j];
      if (c.live_ && c.started_) c.OnAppPause(paused);
    }
  // What the pause saved is on disk before it returns: a paused app may be
  // killed without another word.
  if (paused) SettlePrefs().IgnoreError();  // reported there
}

void Engine::Quit() {
  if (quitRequested_) return;
  SendAppQuit();
  quitRequested_ = true;
}

void Engine::SendAppQuit() {
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i)
    for (std::size_t j = 0; j < objects_[i]->components_.size(); ++j) {
      Component& c = *objects_[i]->components_[j];
      if (c.live_ && c.started_) c.OnAppQuit();
    }
  // A clean quit leaves nothing unwritten, on disk before it returns.
  SavePrefs().IgnoreError();    // reported there
  // Must follow SavePrefs: the wait covers the writes which that flush has started.
  SettlePrefs().IgnoreError();  // likewise
}

Status Engine::SavePrefs() { return ReportSave(prefs_->Flush()); }

Status Engine::SettlePrefs() { return ReportSave(prefs_->WaitForWrites()); }

Status Engine::ReportSave(Status saved) {
  if (saved) return saved;
  log_.Debug("preferences not saved: " + saved.message());
  // Each failure is logged, but the notice goes out for the first one alone, as nothing here
  // resets saveFailed_ after a later success.
  if (!saveFailed_ && saveFailureNotice_) saveFailureNotice_(saved.message());
  saveFailed_ = true;
  return saved;
}

}  // namespace platform
