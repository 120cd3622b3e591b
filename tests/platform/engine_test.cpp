// The engine's contract with components: lifecycle order, removal, copies,
// lookups, scene loads, routines and messages.
#include "platform/core/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using ::testing::ElementsAre;

// Records every lifecycle call as "<object>:<step>" in a shared journal.
class Recorder : public ComponentOf<Recorder> {
 public:
  static constexpr std::string_view kTypeName = "Recorder";
  // The journal is borrowed. Clones take over the pointer, so a copied object writes to the same
  // journal as its original.
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnSceneStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnRemove() override { Note("remove"); }
  void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnAppQuit() override { Note("quit"); }
  bool OnMessage(std::string_view method, const std::string& arg) override {
    // Returning false tells the engine that the message was not handled, which puts it among the
    // undelivered ones.
    if (method != "Ping") return false;
    Note("ping " + arg);
    return true;
  }

  Ref<SceneObject> partner;  // a reference the copy test remaps
  // Naming the reference here is what lets a copy find it and point it at the copied partner.
  void VisitFields(FieldVisitor& v) override { v.Field("partner", partner); }

 private:
  // The name is read at the time of the call, so a copy's steps appear under its own name, such as
  // "Asteroid(Clone):create".
  void Note(const std::string& step) { journal_->push_back(object().name() + ":" + step); }
  std::vector<std::string>* journal_;
};

class EngineTest : public ::testing::Test {
 protected:
  // Installs `build` as scene 0 and a second, empty scene 1, and loads scene 0.
  void LoadScene(std::function<void(Engine&)> build) {
    engine.SetSceneList({{0, "First", std::move(build)}, {1, "Second", [](Engine&) {}}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  // Hands over the journal and leaves it empty, so each call returns just the steps noted since
  // the one before.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  void Frame(float dt = 1.0f / 60.0f) { engine.RunFrame(dt); }

  Engine engine;
  std::vector<std::string> journal;
};

TEST_F(EngineTest, SceneLoadRunsEveryCreationThenEveryEnableThenStartsBeforeTheFirstFrame) {
  LoadScene([this](Engine& e) {
    e.CreateObject("a").Add<Recorder>(&journal);
    e.CreateObject("b").Add<Recorder>(&journal);
  });
  // These steps run during the load, before any frame. Both creates come before either enable, so
  // OnEnable can count on the scene's other active objects having been created.
  EXPECT_THAT(Take(), ElementsAre("a:create", "b:create", "a:enable", "b:enable"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("a:start", "b:start", "a:frame", "b:frame"));
  Frame();
  // Start does not come again: it belongs to the first frame after a component is enabled for the
  // first time.
  EXPECT_THAT(Take(), ElementsAre("a:frame", "b:frame"));
}

TEST_F(EngineTest, InactiveObjectIsCreatedOnFirstActivationAndEnabledOnEveryActivation) {
  LoadScene([this](Engine& e) {
    SceneObject& hidden = e.CreateObject("hidden");
    hidden.Add<Recorder>(&journal);
    // Hidden while the scene is still being built, before the load's creation pass, so the
    // recorder notes nothing until it is shown.
    hidden.SetActive(false);
  });
  Frame();
  EXPECT_TRUE(Take().empty());

  // Find passes over hidden objects, so FindAny is needed to get hold of this one.
  SceneObject* hidden = engine.FindAny("hidden");
  hidden->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("hidden:create", "hidden:enable"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("hidden:start", "hidden:frame"));

  hidden->SetActive(false);
  hidden->SetActive(true);
  Frame();
  // Hiding and showing again repeats only disable and enable; create and start happen once in a
  // component's life.
  EXPECT_THAT(Take(), ElementsAre("hidden:disable", "hidden:enable", "hidden:frame"));
}

TEST_F(EngineTest, ChildOfHiddenParentWakesWithItsParent) {
  LoadScene([this](Engine& e) {
    SceneObject& parent = e.CreateObject("parent");
    e.CreateObject("child", &parent).Add<Recorder>(&journal);
    // The child's own active flag is untouched. It sleeps because its parent does, and so wakes
    // with the parent without a call of its own.
    parent.SetActive(false);
  });
  EXPECT_TRUE(Take().empty());
  engine.FindAny("parent")->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("child:create", "child:enable"));
}

TEST_F(EngineTest, DisabledComponentIsCreatedButNotStepped) {
  LoadScene([this](Engine& e) { e.CreateObject("a").Add<Recorder>(&journal).SetEnabled(false); });
  Frame();
  // Creation depends on the object being active, not on the component being enabled; enable, start
  // and frame wait for SetEnabled(true).
  EXPECT_THAT(Take(), ElementsAre("a:create"));
  engine.Find("a")->Get<Recorder>()->SetEnabled(true);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("a:enable", "a:start", "a:frame"));
}

TEST_F(EngineTest, RemovalTakesEffectAtTheEndOfTheFrame) {
  LoadScene([this](Engine& e) {
    e.CreateObject("doomed").Add<Recorder>(&journal);
    e.CreateObject("witness");
  });
  Frame();
  Take();
  SceneObject* doomed = engine.Find("doomed");
  Ref<SceneObject> ref(doomed);
  Ref<Recorder> component(doomed->Get<Recorder>());
  // Remove only marks the object. It can still be found and still gets its whole next frame step
  // before disable and remove follow, in that order.
  engine.Remove(*doomed);
  EXPECT_EQ(engine.Find("doomed"), doomed) << "still there until the frame ends";
  EXPECT_TRUE(ref);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("doomed:frame", "doomed:disable", "doomed:remove"));
  // References to the object and to its component both become empty, so a Ref is the way to hold
  // something that may go; the raw pointer taken above says nothing about that.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(component);
  EXPECT_EQ(engine.Find("doomed"), nullptr);
  EXPECT_NE(engine.Find("witness"), nullptr);
}

TEST_F(EngineTest, RemovingAParentRemovesItsChildren) {
  LoadScene([](Engine& e) {
    SceneObject& parent = e.CreateObject("parent");
    e.CreateObject("child", &parent);
  });
  Ref<SceneObject> child(engine.Find("child"));
  engine.Remove(*engine.Find("parent"));
  Frame();
  EXPECT_FALSE(child);
  // Only the parent was named in the call, yet the list ends up empty, so no orphaned child stays
  // behind as a root.
  EXPECT_TRUE(engine.objects().empty());
}

TEST_F(EngineTest, CopyIsDeepNamedWithCloneAndRemapsInnerReferences) {
  LoadScene([this](Engine& e) {
    SceneObject& original = e.CreateTemplate("Asteroid");
    SceneObject& rock = e.CreateObject("rock", &original);
    rock.transform().SetLocalPosition({0, 1, 0});
    Recorder& r = original.Add<Recorder>(&journal);
    // The reference points inside the template's own tree, which is the case where a copy has to
    // redirect it.
    r.partner = Ref<SceneObject>(&rock);
    original.SetTag("Enemy");
  });
  Frame();
  EXPECT_TRUE(Take().empty()) << "templates are dormant";
  EXPECT_EQ(engine.Find("Asteroid"), nullptr) << "templates are not found by scene lookups";

  SceneObject& original = *engine.FindAny("Asteroid");
  // Changed after the scene was loaded and before the copy is made, so the copy must read the
  // template as it is now.
  original.transform().SetLocalScale({2, 2, 2});  // templates stay live originals
  SceneObject& copy = engine.Copy(original, {5, 0, 0}, Euler(0, 90, 0));
  EXPECT_EQ(copy.name(), "Asteroid(Clone)");
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_FALSE(copy.isTemplate());
  EXPECT_EQ(copy.transform().localScale(), glm::vec3(2, 2, 2));
  ASSERT_EQ(copy.children().size(), 1u);
  SceneObject* copiedRock = copy.children()[0];
  EXPECT_EQ(copiedRock->name(), "rock") << "only the copied root gets the suffix";
  // The rock sits 1 above its parent, which is scaled by 2 and placed at height 0, so it ends at
  // 2. The turn about the y axis leaves the height alone, and the tolerance covers float rounding.
  EXPECT_NEAR(copiedRock->transform().position().y, 2.0f, 1e-5f);
  // Had the pointer been copied as it stood, the copy's partner would be the template's own rock.
  EXPECT_EQ(copy.Get<Recorder>()->partner.get(), copiedRock);
  // Copy runs create and enable before it returns, without waiting for a frame; start still has to
  // wait for one.
  EXPECT_THAT(Take(), ElementsAre("Asteroid(Clone):create", "Asteroid(Clone):enable"));
  EXPECT_EQ(engine.Find("Asteroid(Clone)"), &copy);
}

TEST_F(EngineTest, HiddenObjectIsNotFoundByNameButIsFoundAsAChild) {
  LoadScene([](Engine& e) {
    SceneObject& ship = e.CreateObject("ship");
    e.CreateObject("ship_shield", &ship).SetActive(false);
    e.CreateObject("other");
  });
  SceneObject* ship = engine.Find("ship");
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(engine.Find("ship_shield"), nullptr);
  EXPECT_EQ(engine.Find("ship/ship_shield"), nullptr);
  // FindChild also looks at hidden children, which makes it the way to reach an object in order to
  // show it.
  SceneObject* shield = ship->FindChild("ship_shield");
  ASSERT_NE(shield, nullptr);
  shield->SetActive(true);
  EXPECT_EQ(engine.Find("ship/ship_shield"), shield);
  EXPECT_EQ(engine.Find("/ship/ship_shield"), shield);
  // Every part of a path must match: the object exists, but not under "other".
  EXPECT_EQ(engine.Find("other/ship_shield"), nullptr);
  EXPECT_EQ(engine.Find("/ship_shield"), nullptr) << "a leading slash anchors at a root";
}

TEST_F(EngineTest, SceneLoadHappensAtTheEndOfTheFrameAndKeepsSurvivingObjects) {
  LoadScene([this](Engine& e) {
    SceneObject& facade = e.CreateObject("facade");
    facade.Add<Recorder>(&journal);
    // Keeping the root keeps its children too: "panel" is not marked itself and is still found
    // under "facade" after the switch.
    e.KeepOnLoad(facade);
    e.CreateObject("panel", &facade);
    e.CreateObject("scenery").Add<Recorder>(&journal);
  });
  Frame();
  Take();
  Ref<SceneObject> scenery(engine.Find("scenery"));
  // True means that the scene is known and the load is booked. The switch comes only after the old
  // scene has had its complete frame.
  ASSERT_TRUE(engine.LoadScene("Second"));
  EXPECT_EQ(engine.activeSceneIndex(), 0) << "a load waits for the end of the frame";
  Frame();
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_EQ(engine.activeSceneName(), "Second");
  EXPECT_FALSE(scenery);
  EXPECT_NE(engine.Find("facade/panel"), nullptr);
  // The kept object is neither disabled nor created anew; "scenery" gets its last frame step
  // before it is taken down.
  EXPECT_THAT(Take(), ElementsAre("facade:frame", "scenery:frame", "scenery:disable", "scenery:remove"));
  // An unknown index or name is refused at the call itself, and the current scene stays.
  EXPECT_FALSE(engine.LoadScene(7));
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
}

// Waits one second of game time, then notes it.
Routine WaitThenNote(std::vector<std::string>* journal, std::string note, double seconds) {
  co_await WaitSeconds(seconds);
  // The note is a by-value parameter, so it lives in the coroutine's own frame through the wait. A
  // reference to the caller's temporary would be dangling by now.
  journal->push_back(std::move(note));
}

TEST_F(EngineTest, RoutineWaitsInGameTimeAndIsHeldByTimeScaleZero) {
  LoadScene([](Engine& e) { e.CreateObject("host"); });
  Component& host = engine.Find("host")->Add<Recorder>(&journal);
  Take();
  ASSERT_TRUE(host.StartRoutine("wait", WaitThenNote(&journal, "resumed", 1.0)));

  engine.time().SetTimeScale(0.0f);
  // Twelve seconds of frames pass against a wait of one, so a wait counted in unscaled time would
  // have ended long before.
  for (int i = 0; i < 120; ++i) Frame(0.1f);
  EXPECT_TRUE(host.IsRoutineRunning("wait"));
  engine.time().SetTimeScale(1.0f);
  Take();
  for (int i = 0; i < 9; ++i) Frame(0.1f);
  EXPECT_THAT(Take(), ::testing::Not(::testing::Contains("resumed")));
  // After nine frames the wait has had 0.9 s. Sums of 0.1f are not exact, so the tenth frame may
  // fall a hair short of 1 s, and the eleventh settles it.
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_THAT(Take(), ::testing::Contains("resumed"));
  EXPECT_FALSE(host.IsRoutineRunning("wait"));
}

TEST_F(EngineTest, StoppingARoutineByNameEndsOnlyThatOne) {
  LoadScene([](Engine& e) { e.CreateObject("host"); });
  Component& host = engine.Find("host")->Add<Recorder>(&journal);
  // Both routines wait equally long on the same component, so only the name tells them apart when
  // one is stopped.
  host.StartRoutine("a", WaitThenNote(&journal, "a done", 0.5));
  host.StartRoutine("b", WaitThenNote(&journal, "b done", 0.5));
  host.StopRoutine("a");
  Take();
  // About one second, twice the wait, so "a" would have shown itself too had it still been
  // running.
  for (int i = 0; i < 60; ++i) Frame();
  std::vector<std::string> notes = Take();
  EXPECT_THAT(notes, ::testing::Contains("b done"));
  EXPECT_THAT(notes, ::testing::Not(::testing::Contains("a done")));
}

// A component with no frame step of its own, and one that has its step
// only from the class it extends.
class Still : public ComponentOf<Still> {
 public:
  static constexpr std::string_view kTypeName = "Still";
};
class FrameCounter : public ComponentOf<FrameCounter> {
 public:
  static constexpr std::string_view kTypeName = "FrameCounter";
  // Only this class overrides OnFrame. Inheriting, below, must be stepped through it, so the
  // engine cannot look only at what the last class in the line declares.
  void OnFrame() override { ++frames; }
  int frames = 0;
};
class Inheriting : public ComponentOf<Inheriting, FrameCounter> {
 public:
  static constexpr std::string_view kTypeName = "Inheriting";
};

// The frame passes by objects with nothing to step and no routine; what it
// keeps for that must follow components as they are added, copied and
// removed, and routines as they start and end.
TEST_F(EngineTest, FrameStepsAndRoutinesReachEveryComponentThatHasThem) {
  LoadScene([](Engine& e) {
    e.CreateObject("still").Add<Still>();
    SceneObject& mixed = e.CreateObject("mixed");
    mixed.Add<Still>();
    mixed.Add<Inheriting>();
  });
  Frame();
  Frame();
  Inheriting& inheriting = *engine.Find("mixed")->Get<Inheriting>();
  EXPECT_EQ(inheriting.frames, 2);

  SceneObject& still = *engine.Find("still");
  // Until now the object had nothing to step, and the engine may have been passing it by. Adding
  // the recorder must bring it back into the frame.
  still.Add<Recorder>(&journal);
  SceneObject& copy = engine.Copy(*engine.Find("mixed"), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  Frame();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("still:create", "still:enable", "still:start", "still:frame", "still:frame"));
  EXPECT_EQ(copy.Get<Inheriting>()->frames, 4);  // the count copied, then two frames of its own

  // Routines on a component that goes, and on one that stays on the same object.
  Component& leaving = still.Add<Still>();
  Frame();
  // A wait of 0.05 s is three frames at 1/60 s. The component is removed at the end of the first
  // of them, so "never" must not appear.
  ASSERT_TRUE(leaving.StartRoutine("gone", WaitThenNote(&journal, "never", 0.05)));
  Component& staying = *still.Get<Recorder>();
  ASSERT_TRUE(staying.StartRoutine("first", WaitThenNote(&journal, "first done", 0.05)));
  engine.Remove(leaving);
  // After the next frame this component is gone and the reference `inheriting` must not be used.
  // Its copy is a separate object and goes on counting.
  engine.Remove(inheriting);
  Frame();
  Take();
  for (int i = 0; i < 6; ++i) Frame();
  // The "first" routine began one frame before this list, so its third frame is the second one
  // here. Its note follows that frame's step, so routines resume after the frame steps.
  EXPECT_THAT(Take(), ElementsAre("still:frame", "still:frame", "first done", "still:frame", "still:frame",
                                  "still:frame", "still:frame"));
  // The 4 from before, one frame ahead of the removals, one that carried them out and six in the
  // loop.
  EXPECT_EQ(copy.Get<Inheriting>()->frames, 12);
  // The object's earlier routines have all ended, so this checks that the engine looks at it again
  // once a new one starts.
  ASSERT_TRUE(staying.StartRoutine("second", WaitThenNote(&journal, "second done", 0.05)));
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_THAT(Take(), ::testing::Contains("second done"));
}

// Stops itself from inside, then would go on if the stop were ignored.
Routine StopsItself(Component* self, std::vector<std::string>* journal) {
  co_await NextFrame();
  // The coroutine is still executing here, and destroying one that is not suspended is undefined
  // behaviour. The stop therefore has to take hold at the next co_await, which must not return.
  self->StopRoutine("self");
  co_await NextFrame();
  journal->push_back("ran past its own stop");
}

TEST_F(EngineTest, RoutinesEndWhenTheirObjectIsHiddenOrStopThemselves) {
  LoadScene([](Engine& e) { e.CreateObject("host"); });
  Component& host = engine.Find("host")->Add<Recorder>(&journal);
  host.StartRoutine("wait", WaitThenNote(&journal, "resumed", 0.1));
  host.StartRoutine("self", StopsItself(&host, &journal));
  // Hiding the object ends both routines, and showing it does not bring them back, which is why
  // "self" is started again below.
  host.object().SetActive(false);
  host.object().SetActive(true);
  EXPECT_FALSE(host.IsRoutineRunning("wait"));
  host.StartRoutine("self", StopsItself(&host, &journal));
  // Half a second, well past the 0.1 s wait and the two frames the self-stopping routine would
  // need.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("resumed")));
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("ran past its own stop")));
}

TEST_F(EngineTest, RoutineOfARemovedComponentNeverResumes) {
  LoadScene([](Engine& e) { e.CreateObject("host"); });
  Component& host = engine.Find("host")->Add<Recorder>(&journal);
  host.StartRoutine("wait", WaitThenNote(&journal, "resumed", 0.05));
  // The object goes at the end of the first frame, after 1/60 s, while the routine is not due
  // until 0.05 s.
  engine.Remove(host.object());
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("resumed")));
}

TEST_F(EngineTest, CallAfterRunsOnceAfterItsDelay) {
  LoadScene([](Engine& e) { e.CreateObject("host"); });
  Component& host = engine.Find("host")->Add<Recorder>(&journal);
  int calls = 0;
  host.CallAfter(0.25, [&] { ++calls; });
  // Fourteen frames are about 0.233 s, just short of the delay. The 30 after them bring the total
  // to about 0.73 s, enough for a repeating call to be counted twice.
  for (int i = 0; i < 14; ++i) Frame();
  EXPECT_EQ(calls, 0);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(calls, 1);
}

TEST_F(EngineTest, MessagesArriveBetweenFramesAtTheNamedActiveObject) {
  LoadScene([this](Engine& e) {
    e.CreateObject("receiver").Add<Recorder>(&journal);
    SceneObject& hidden = e.CreateObject("hidden");
    hidden.Add<Recorder>(&journal);
    hidden.SetActive(false);
  });
  Frame();
  Take();
  engine.PostMessage("receiver", "Ping", "one");
  engine.PostMessage("receiver", "Unknown", "");
  // Sent to an object that cannot be reached by name while hidden. It comes back as undelivered
  // and is not kept until the object is shown.
  engine.PostMessage("hidden", "Ping", "two");
  EXPECT_TRUE(Take().empty()) << "nothing is delivered while the frame is away";
  Frame();
  // Messages are handed out at the start of the frame, ahead of the frame steps.
  EXPECT_THAT(Take(), ElementsAre("receiver:ping one", "receiver:frame"));
  std::vector<EngineMessage> lost = engine.TakeUndeliveredMessages();
  // The list holds both kinds of failure in the order of posting: a receiver that refused the
  // method, then a name with no active object.
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_EQ(lost[0].method, "Unknown");
  EXPECT_EQ(lost[1].objectName, "hidden");
}

// The frame that loads a scene ends with the new scene created but not
// started: its components have not read their state yet, so application
// events and messages must not reach them before their start.
class LoadingFrameTest : public EngineTest {
 protected:
  // Scene 0 holds a kept, started "facade"; the load of scene 1 ("room",
  // "shelf" with a disabled recorder) has just happened when this returns.
  void SetUp() override {
    engine.SetSceneList({{0, "First",
                          [this](Engine& e) {
                            SceneObject& facade = e.CreateObject("facade");
                            facade.Add<Recorder>(&journal);
                            e.KeepOnLoad(facade);
                          }},
                         {1, "Second", [this](Engine& e) {
                            e.CreateObject("room").Add<Recorder>(&journal);
                            // Being disabled, this recorder never starts, however many frames run,
                            // unlike the one on "room", which starts in the next frame.
                            e.CreateObject("shelf").Add<Recorder>(&journal).SetEnabled(false);
                          }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
    // This frame starts "facade". The next one runs its step and then loads scene 1 at its end, so
    // "room" is left created and enabled but not started.
    Frame();
    ASSERT_TRUE(engine.LoadScene(1));
    Frame();
    // Drops the notes of loading, so each test sees only what happens after it.
    Take();
  }
};

TEST_F(LoadingFrameTest, PauseAndQuitReachOnlyStartedComponentsUntilTheNextFrame) {
  engine.SendAppPause(true);
  engine.SendAppPause(false);
  engine.SendAppQuit();
  EXPECT_THAT(Take(), ElementsAre("facade:pause", "facade:resume", "facade:quit"));
  Frame();
  // The next frame starts "room" before any frame step, and from then on application events reach
  // it.
  EXPECT_THAT(Take(), ElementsAre("room:start", "facade:frame", "room:frame"));
  engine.SendAppQuit();
  EXPECT_THAT(Take(), ElementsAre("facade:quit", "room:quit")) << "started: the event arrives";
}

TEST_F(LoadingFrameTest, MessageForAComponentNotYetStartedWaitsForItsStart) {
  engine.PostMessage("room", "Ping", "early");
  engine.PostMessage("facade", "Ping", "now");
  engine.PostMessage("shelf", "Ping", "never");
  Frame();
  // The message for the started "facade" comes first, before the starts. The held one is handed
  // over right after its receiver's start and still before the frame steps.
  EXPECT_THAT(Take(), ElementsAre("facade:ping now", "room:start", "room:ping early", "facade:frame", "room:frame"));
  std::vector<EngineMessage> lost = engine.TakeUndeliveredMessages();
  ASSERT_EQ(lost.size(), 1u) << "a component that never started is no receiver";
  EXPECT_EQ(lost[0].objectName, "shelf");
}

TEST_F(LoadingFrameTest, HeldMessageIsLostWhenItsReceiverIsHiddenBeforeItsStart) {
  engine.PostMessage("room", "Ping", "late");
  // Hidden between posting and the frame, so "room" is disabled without ever having started, and
  // the message held for it has no receiver left.
  engine.Find("room")->SetActive(false);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("room:disable", "facade:frame"));
  ASSERT_EQ(engine.TakeUndeliveredMessages().size(), 1u);
}

struct Saver : ComponentOf<Saver> {
  static constexpr std::string_view kTypeName = "Saver";
  // Pause writes 1 and resume writes 2, so a single key tells which of the two events came last.
  void OnAppPause(bool paused) override { engine().prefs().SetInt("paused", paused ? 1 : 2); }
  void OnAppQuit() override { engine().prefs().SetInt("quit", 1); }
};

// An engine on an in-memory store the test keeps at hand in `prefs`.
std::unique_ptr<Engine> EngineOnMemoryStore(MemoryPreferenceStore*& prefs) {
  auto store = std::make_unique<MemoryPreferenceStore>();
  // Taken before the move below, which leaves `store` empty. The engine owns the store, so this
  // pointer is good only as long as the engine lives.
  prefs = store.get();
  EngineSetup setup;
  setup.prefs = std::move(store);
  return std::make_unique<Engine>(std::move(setup));
}

TEST_F(EngineTest, AppPauseAndQuitReachStartedComponentsAndQuitFlushesTheStore) {
  MemoryPreferenceStore* prefs = nullptr;
  // This local engine hides the fixture's member of the same name, so the calls in this test go to
  // the one with the memory store.
  const std::unique_ptr<Engine> engine = EngineOnMemoryStore(prefs);
  Engine& withStore = *engine;
  withStore.SetSceneList({{0, "Only", [](Engine& e) { e.CreateObject("saver").Add<Saver>(); }}});
  ASSERT_TRUE(withStore.LoadSceneNow(0));
  // The saver needs one frame to start; application events pass over components that have not
  // started.
  withStore.RunFrame(1.0f / 60.0f);
  withStore.SendAppPause(true);
  EXPECT_EQ(prefs->GetInt("paused"), 1);
  withStore.SendAppPause(false);
  EXPECT_EQ(prefs->GetInt("paused"), 2);
  // Counted after the pause and resume events, so that only what quitting adds is measured.
  const int flushesBefore = prefs->FlushCount();
  withStore.SendAppQuit();
  EXPECT_EQ(prefs->GetInt("quit"), 1);
  EXPECT_EQ(prefs->FlushCount(), flushesBefore + 1);
  EXPECT_FALSE(withStore.quitRequested()) << "the event alone is no request to end";

  // The game quitting itself: the same event once, and the request stays.
  prefs->SetInt("quit", 0);
  // The second call must add nothing. The flush count shows it: one for the event sent above and
  // one for both Quit calls together.
  withStore.Quit();
  withStore.Quit();
  EXPECT_EQ(prefs->GetInt("quit"), 1);
  EXPECT_EQ(prefs->FlushCount(), flushesBefore + 2);
  EXPECT_TRUE(withStore.quitRequested());
}

// Saving that fails is told once a run (the front-end's notice) and logged
// every time; the values wait in memory and a later save writes them.
// A store that writes from a thread of its own has a save on disk only once
// waited for: the engine waits where the game may end without another word.
TEST(EngineSaveTest, PauseQuitAndASceneSwitchWaitForTheStoresWrites) {
  MemoryPreferenceStore* prefs = nullptr;
  const std::unique_ptr<Engine> owned = EngineOnMemoryStore(prefs);
  Engine& engine = *owned;
  engine.SetSceneList({{0, "First", [](Engine&) {}}, {1, "Second", [](Engine&) {}}});
  ASSERT_TRUE(engine.LoadSceneNow(0));
  // Counted after the first load, so the checks do not depend on waits made up to then.
  const int atStart = prefs->WaitCount();
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(prefs->WaitCount(), atStart) << "a frame does not wait";
  engine.SendAppPause(true);
  EXPECT_EQ(prefs->WaitCount(), atStart + 1);
  engine.SendAppPause(false);
  EXPECT_EQ(prefs->WaitCount(), atStart + 1) << "resuming has nothing to wait for";
  ASSERT_TRUE(engine.LoadScene(1));
  // The switch happens at the end of this frame and brings exactly one wait, whereas the plain
  // frame above brought none.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(prefs->WaitCount(), atStart + 2);
  engine.Quit();
  EXPECT_EQ(prefs->WaitCount(), atStart + 3);
}

TEST(EngineSaveTest, AFailedSaveIsToldOnceAndLoggedEveryTime) {
  MemoryPreferenceStore* prefs = nullptr;
  const std::unique_ptr<Engine> owned = EngineOnMemoryStore(prefs);
  Engine& engine = *owned;
  std::vector<std::string> notices;
  engine.SetSaveFailureNotice([&](const std::string& reason) { notices.push_back(reason); });

  EXPECT_TRUE(engine.SavePrefs());
  // From here on the store refuses to flush and gives this text as the reason, which must come
  // through unchanged in the status, the notice and the log.
  prefs->FailFlushes("disk full");
  prefs->SetInt("coins", 500);
  const Status first = engine.SavePrefs();
  EXPECT_FALSE(first);
  EXPECT_EQ(first.message(), "disk full");
  EXPECT_FALSE(engine.SavePrefs());
  // The third failed save: it adds a third log line but no second notice.
  engine.SendAppQuit();  // the quit's save goes the same way
  EXPECT_THAT(notices, ElementsAre("disk full"));
  EXPECT_THAT(engine.log().TakeLines(),
              ElementsAre("preferences not saved: disk full", "preferences not saved: disk full",
                          "preferences not saved: disk full"));

  prefs->FailFlushes("");
  // The coins are not set again after the failures, so the 500 read below was kept in memory all
  // along.
  EXPECT_TRUE(engine.SavePrefs());
  EXPECT_EQ(prefs->GetInt("coins"), 500);
  EXPECT_THAT(notices, ElementsAre("disk full"));
  // TakeLines emptied the log above, so this shows that a successful save logs nothing.
  EXPECT_TRUE(engine.log().TakeLines().empty());
}

TEST(InputTest, PressAndReleaseFedBetweenTwoFramesAreSeenInSuccessiveFrames) {
  Input input;
  input.FeedPointerDown({100, 50});
  input.FeedPointerMove({100, 80});
  input.FeedPointerUp();
  // The press and release were both fed before this snapshot, which shows only the press and keeps
  // the release for the next one. Shown together, a quick tap would never be seen as held.
  input.TakeSnapshot();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.pointerUp());
  // The position is the latest one fed, although the press itself came at (100, 50).
  EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 80));
  input.TakeSnapshot();
  EXPECT_FALSE(input.pointerDown());
  EXPECT_TRUE(input.pointerUp());
  EXPECT_TRUE(input.GetButtonUp("Fire1"));
  EXPECT_FALSE(input.GetButton("Fire1"));
  // Press and release each show in one snapshot only; with nothing new fed, this one clears the
  // release.
  input.TakeSnapshot();
  EXPECT_FALSE(input.pointerUp());
  EXPECT_FALSE(input.GetButton("Fire2")) << "only Fire1 is a named button";
}

TEST(InputTest, UpwardDragHasPositiveDelta) {
  Input input;
  input.FeedPointerDown({10, 10});
  // Takes the press at (10, 10) as the starting point, so the next snapshot's delta is the
  // movement alone: 40 - 10 = 30 upwards.
  input.TakeSnapshot();
  input.FeedPointerMove({10, 40});
  input.TakeSnapshot();
  EXPECT_EQ(input.pointerDelta(), glm::vec2(0, 30));
}

}  // namespace
}  // namespace platform
