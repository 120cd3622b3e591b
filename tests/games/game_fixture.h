#pragma once
// A mini-game on a small engine, the ground every game's fixture stands on:
// the loader scene (for the ad facade that survives loads), an empty
// stand-in room at build index 1 and the game at its own index, with an
// in-memory store, a seed and (unless the game asks for none) a host that
// records its calls. Frames, taps on objects by the main camera's view,
// counts of live objects and template copies.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "care/press_effect.h"
#include "platform/core/engine.h"
#include "platform/core/host_bridge.h"
#include "platform/core/preference_store.h"
#include "platform/core/scene_object.h"
#include "platform/media/camera.h"
#include "publisher/loader_scene.h"

namespace game_testing {

inline constexpr float kDt = 1.0f / 60.0f;

// Which game a fixture plays and how its engine is made.
struct GameSetup {
  int index = 0;                                 // build index of the game
  std::string name;                              // its scene name
  std::function<void(platform::Engine&)> build;  // its builder
  unsigned seed = 0;
  bool recordHost = true;  // false: the engine's own host (HostCalls is then not available)
};

class GameFixture : public ::testing::Test {
 public:  // public: table rows of a test drive the fixture
  explicit GameFixture(GameSetup setup) : setup_(std::move(setup)) { NewRun(); }

  // A fresh app run: a new engine on a new, empty store.
  void NewRun() {
    engine = nullptr;
    platform::EngineSetup setup;
    auto memory = std::make_unique<platform::MemoryPreferenceStore>();
    store = memory.get();
    setup.prefs = std::move(memory);
    host = nullptr;
    if (setup_.recordHost) {
      auto recording = std::make_unique<platform::RecordingHost>();
      host = recording.get();
      setup.host = std::move(recording);
    }
    setup.seed = setup_.seed;
    engine = std::make_unique<platform::Engine>(std::move(setup));
    engine->SetSceneList({{0, "Loader", publisher::BuildLoaderScene},
                          {1, "Main", [](platform::Engine& e) { e.CreateObject("room_stand_in"); }},
                          {setup_.index, setup_.name, setup_.build}});
  }

  // Loads the game after the loader (so the facade is there) and runs its first frame.
  void LoadGame() {
    ASSERT_TRUE(engine->LoadSceneNow(0));
    engine->RunFrame(kDt);
    ASSERT_TRUE(engine->LoadSceneNow(setup_.index));
    engine->RunFrame(kDt);
  }

  // When a way out has led to the stand-in room, asks for the game again
  // and runs the frame that loads it (of `dt` seconds): true then. For runs
  // that roam through the game's menus.
  bool ReenteredFromTheRoom(float dt) {
    if (engine->activeSceneIndex() != 1) return false;
    EXPECT_TRUE(engine->LoadScene(setup_.index));
    engine->RunFrame(dt);
    return true;
  }

  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i) engine->RunFrame(dt);
  }
  // Runs frames until `seconds` of game time have passed.
  void Seconds(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  // The pixel at which the main camera shows world point `at`.
  glm::vec2 PixelOf(glm::vec3 at) {
    const glm::vec3 seen = platform::Camera::Main(*engine)->WorldToScreenPoint(at);
    return {seen.x, seen.y};
  }
  void Press(glm::vec3 at) { engine->input().FeedPointerDown(PixelOf(at)); }
  void Release() { engine->input().FeedPointerUp(); }
  // Presses at world point `at` for one frame and releases in the next.
  void TouchAt(glm::vec3 at) {
    Press(at);
    Frames(1);
    Release();
    Frames(1);
  }
  // Press and release on the object, a frame each.
  void Tap(std::string_view name) {
    platform::SceneObject* o = engine->Find(name);
    ASSERT_NE(o, nullptr) << name;
    TouchAt(o->transform().position());
  }

  // The monkeys' common inputs, fed for the next frame; `roll(n)` draws an
  // int in [0, n) (a press or move draws its pixel, x then y).
  enum class MonkeyInput { kPress, kMove, kRelease, kBackKey };
  template <class Roll>
  void Feed(MonkeyInput what, Roll& roll) {
    platform::Input& input = engine->input();
    switch (what) {
      case MonkeyInput::kPress:
        input.FeedPointerDown({static_cast<float>(roll(1280)), static_cast<float>(roll(720))});
        break;
      case MonkeyInput::kMove:
        input.FeedPointerMove({static_cast<float>(roll(1280)), static_cast<float>(roll(720))});
        break;
      case MonkeyInput::kRelease: input.FeedPointerUp(); break;
      case MonkeyInput::kBackKey:
        input.FeedKeyDown(platform::Key::Escape);
        input.FeedKeyUp(platform::Key::Escape);
        break;
    }
  }
  // A press and a release on the object `name` for the next frame (as the
  // main camera shows it); nothing when it is hidden.
  void FeedTapOn(std::string_view name) {
    if (platform::SceneObject* o = engine->Find(name)) {
      Press(o->transform().position());
      Release();
    }
  }

  // Presses `first`, then `second` a frame later, and runs one frame long
  // enough for both to grow back: both commands run in that one frame.
  void PressBothIntoOneFrame(care::PressEffect& first, care::PressEffect& second) {
    first.Press();
    Frames(1);
    second.Press();
    engine->RunFrame(1.0f);
  }

  // Live objects called `name` (no templates, none being removed).
  int LiveCount(std::string_view name) {
    int n = 0;
    for (const auto& o : engine->objects())
      if (o->name() == name && !o->isTemplate() && !o->isBeingRemoved()) ++n;
    return n;
  }
  // Copies of the template `name` now in the scene.
  int CopiesOf(std::string_view name) {
    const std::string clone = std::string(name) + "(Clone)";
    int n = 0;
    for (const auto& o : engine->objects())
      if (o->name() == clone && !o->isBeingRemoved()) ++n;
    return n;
  }
  // A copy of template `name` at `at`, unrotated, as a spawner would make it.
  platform::SceneObject& Spawn(std::string_view name, glm::vec3 at) {
    platform::SceneObject* t = engine->FindAny(name);
    EXPECT_NE(t, nullptr) << name;
    return engine->Copy(*t, at, glm::quat(1, 0, 0, 0));
  }
  // Host calls of `method` since the last look (the calls are taken).
  int HostCalls(std::string_view method) {
    EXPECT_NE(host, nullptr) << "this game's fixture records no host calls";
    if (!host) return 0;
    int n = 0;
    for (const auto& call : host->TakeCalls())
      if (call.method == method) ++n;
    return n;
  }

  std::unique_ptr<platform::Engine> engine;
  platform::MemoryPreferenceStore* store = nullptr;  // owned by the engine
  platform::RecordingHost* host = nullptr;           // owned by the engine; null without recordHost

 private:
  GameSetup setup_;
};

}  // namespace game_testing
