#pragma once
// The engine: owns the scene objects, the scene list, the frame loop and the
// services every component reaches through engine().
//
// One frame, RunFrame(dt), in this order:
//   1. Engine messages posted since the last frame are delivered to the
//      components that have started.
//   2. Time advances (dt unscaled, dt x time scale in game time) and the
//      input snapshot is taken.
//   3. Pending scene-start steps run (objects created or enabled since);
//      then the messages of stage 1 reach the components that just started.
//   4. Systems' physics stage: physics steps and their callbacks.
//   5. Frame steps of every live component, in creation order. Objects and
//      components added during this walk get their first step next frame.
//   6. Routines resume whose waits are over (object by object in creation
//      order, and in the order each object's routines were started).
//   7. Systems' animation stage: navigation agents, clips, tweens.
//   8. End of frame: removals, then a requested scene load.
//
// A scene load removes every object not kept on load, builds the new scene,
// then runs every creation step, then every enable step; the scene-start
// steps run at stage 3 of the next frame, before its first frame step.
// Scene-start steps run in the order the components became live: for a
// scene load, the order in which the builder created the objects.
//
// Between a scene load and the next frame the new scene's components are
// created but not started: they have not read their state yet. Application
// events (pause, quit) and engine messages therefore reach only components
// whose scene-start step has run; otherwise a quit in the loading frame
// would have the new scene save what it never loaded. A message for a
// component still waiting for its start is held and delivered right after
// that start (stage 3); a pause or quit is not held: the component loads
// the state the event's savers have just written.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/device_clock.h"
#include "platform/core/frame_time.h"
#include "platform/core/host_bridge.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/preference_store.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/status.h"
#include "platform/core/text_resources.h"

namespace platform {

class Engine;

// One entry of the scene list: build index, name and the function that
// creates the scene's objects (and their components and settings).
struct SceneEntry {
  int index = 0;
  std::string name;
  std::function<void(Engine&)> build;
};

// A subsystem driven by the frame loop (physics, navigation, clips...). Made
// on first use by Engine::Use<T>(); lives as long as the engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Stage 4 of the frame.
  virtual void PhysicsStage(Engine&) {}
  // Stage 7 of the frame.
  virtual void AnimationStage(Engine&) {}
  // After a scene's objects are built, before their creation steps.
  virtual void SceneBuilt(Engine&) {}
  // Just before `object` is destroyed (its components are still there).
  virtual void ObjectRemoved(Engine&, SceneObject&) {}
};

// What the engine is given by its front-end. Null members get defaults: an
// in-memory store, a manual clock at 2024-01-01 00:00:00, a host that
// records calls, the assets folder "assets".
struct EngineSetup {
  std::unique_ptr<PreferenceStore> prefs;
  std::unique_ptr<DeviceClock> clock;
  std::unique_ptr<HostBridge> host;
  std::string assetsRoot = "assets";
  std::uint64_t seed = 0;
  int screenWidth = 1280, screenHeight = 720;
};

// A message for a scene object, delivered between frames.
struct EngineMessage {
  std::string objectName;
  std::string method;
  std::string arg;
};

class Engine {
 public:
  explicit Engine(EngineSetup setup = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- Services ----
  FrameTime& time() { return time_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  // The store; a value it leaves out of a flush (a non-finite float) is
  // logged, once per key.
  PreferenceStore& prefs() { return *prefs_; }
  // Flushes the store: every save goes through here. A failed write keeps
  // the values in memory for the next flush and is logged ("preferences not
  // saved: REASON"); the first failure in the engine's life also goes to the
  // save-failure notice, later ones only to the log.
  Status SavePrefs();
  // Waits until every save so far is on disk (PreferenceStore::WaitForWrites);
  // a write that failed meanwhile is reported as SavePrefs reports one. Runs
  // by itself after a pause's and a quit's handlers and before a scene
  // switch.
  Status SettlePrefs();
  // How the front-end tells the player, once a run, that saving fails (a
  // line on stderr, a notice on screen); given the store's one-line reason,
  // which names the file. Empty (the default): the log only.
  void SetSaveFailureNotice(std::function<void(const std::string& reason)> notice) {
    saveFailureNotice_ = std::move(notice);
  }
  Log& log() { return log_; }
  Random& random() { return random_; }
  DeviceClock& clock() { return *clock_; }
  HostBridge& host() { return *host_; }
  TextResources& texts() { return texts_; }

  // The engine system of type T, made on first use (T needs a constructor
  // taking Engine&). Systems run their stages in the order they were made.
  template <class T>
  T& Use() {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
    systems_.push_back(std::make_unique<T>(*this));
    systemIndex_.emplace(std::type_index(typeid(T)), systems_.size() - 1);
    return static_cast<T&>(*systems_.back());
  }
  // The system of type T if it has been made, else null.
  template <class T>
  T* FindSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
  }

  // ---- Scenes ----
  void SetSceneList(std::vector<SceneEntry> scenes);
  const std::vector<SceneEntry>& sceneList() const { return scenes_; }
  // Requests a scene load at the end of the current frame (the last request
  // of a frame wins). Error for an index or name not in the list.
  Status LoadScene(int buildIndex);
  Status LoadScene(std::string_view name);
  // Loads a scene immediately; for front-ends between frames, never from a component.
  Status LoadSceneNow(int buildIndex);
  // Build index and name of the active scene; -1 and "" before the first load.
  int activeSceneIndex() const { return activeScene_; }
  std::string activeSceneName() const;

  // ---- Objects ----
  // A new active object at the root (or under `parent`), at the origin.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A new template: a dormant original for copies (see SceneObject::isTemplate).
  SceneObject& CreateTemplate(std::string name, SceneObject* parent = nullptr);
  // A deep copy of `original` (children and components) named after it with
  // "(Clone)" appended, at a world position and rotation, under `parent`.
  // The copy's active flag is the original's own one. References the
  // components list in VisitFields point at the copies of their targets
  // inside `original`; a copy still holding a Ref into the original stops
  // checking builds (see Component::VisitFields).
  SceneObject& Copy(const SceneObject& original, glm::vec3 position, const glm::quat& rotation,
                    SceneObject* parent = nullptr);
  // Removes the object and its children at the end of the frame.
  void Remove(SceneObject& object);
  // Removes one component at the end of the frame.
  void Remove(Component& component);
  // Keeps the object (with its children) when another scene loads.
  void KeepOnLoad(SceneObject& object);

  // The first active, non-template object with this name, or with a path of
  // names ending in these ("ship/ship_shield"; a leading "/" anchors the
  // path at a root object). Hidden objects are not found.
  SceneObject* Find(std::string_view nameOrPath) const;
  // Like Find, but also finds hidden objects (and then templates), for tools.
  SceneObject* FindAny(std::string_view nameOrPath) const;
  // The first component of type T on an active, non-template object.
  template <class T>
  T* FindFirst() const {
    for (const auto& o : objects_) {
      if (o->isTemplate() || !o->activeInHierarchy()) continue;
      if (T* t = o->Get<T>()) return t;
    }
    return nullptr;
  }
  // Every object, in creation order (templates and hidden ones included).
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

  // ---- Frame loop ----
  // Runs one frame of `unscaledSeconds` real time (see the order above).
  // Front-ends call it; never from a scene builder (checking builds stop).
  void RunFrame(float unscaledSeconds);
  // Application events, delivered at once to every live component that has
  // started (see above); SendAppQuit then flushes the store.
  void SendAppPause(bool paused);
  void SendAppQuit();
  // The game quits itself (a phone's back key): the quit event as
  // SendAppQuit, once, then quitRequested() holds and the front-end ends its
  // loop after the frame (the desktop closes its window; the headless
  // runner goes on with its script).
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  // Queues a message for the object named `objectName`; it is delivered at
  // the start of the next frame to every started component of that (active)
  // object that handles `method`, and to those whose start is pending right
  // after their scene-start step. Components that never started (disabled
  // before their first start) do not receive it.
  void PostMessage(std::string objectName, std::string method, std::string arg);
  // Messages that found no active object or no started handler, since the
  // last take.
  std::vector<EngineMessage> TakeUndeliveredMessages();
  // True while a scene's builder runs or the engine delivers lifecycle steps
  // of a new scene; components use it rarely, tools for diagnostics.
  bool isBuildingScene() const { return building_; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  SceneObject& NewObject(std::string name, SceneObject* parent, bool isTemplate);
  SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, CopyMap& map);
  void RefreshTree(SceneObject& root);
  void RefreshComponent(Component& c, bool createOnly);
  void MarkRemoved(SceneObject& object);
  void DestroyMarked();
  void DestroyObject(SceneObject& object);
  void DoSceneLoad(const SceneEntry& entry);
  void RunPendingStarts();
  void DeliverMessages();
  void DeliverWaitingMessages();
  const SceneEntry* EntryByIndex(int index) const;
  const SceneEntry* EntryByName(std::string_view name) const;
  enum class FindMode { ActiveOnly, NonTemplate, Any };
  SceneObject* FindImpl(std::string_view nameOrPath, FindMode mode) const;

  FrameTime time_;
  Input input_;
  Screen screen_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::function<void(const std::string&)> saveFailureNotice_;
  bool saveFailed_ = false;  // a save has failed in this run: the notice was given
  Status ReportSave(Status saved);
  Log log_;
  Random random_;
  std::unique_ptr<DeviceClock> clock_;
  std::unique_ptr<HostBridge> host_;
  TextResources texts_;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, std::size_t> systemIndex_;

  std::vector<SceneEntry> scenes_;
  int activeScene_ = -1;
  bool quitRequested_ = false;
  std::optional<int> requestedScene_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::uint64_t placementChanges_ = 0;  // writes to transforms, for Transform::changeCount
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> removedComponents_;
  bool anyMarked_ = false;
  bool building_ = false;
  std::vector<EngineMessage> messages_;
  // A message held for components of its object whose scene-start step is
  // still to run (see PostMessage).
  struct WaitingMessage {
    EngineMessage message;
    std::vector<Ref<Component>> receivers;
    bool handled = false;  // by a component that had already started
  };
  std::vector<WaitingMessage> waitingMessages_;
  std::vector<EngineMessage> undelivered_;
};

}  // namespace platform
