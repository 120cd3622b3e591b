#pragma once
// The shooter scene on a small engine: the loader scene (for the ad facade
// that survives loads), an empty stand-in room at build index 1, and the
// shooter at 2, with an in-memory store and a host that records its calls.
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "games/shooter/asteroids_buttons.h"
#include "games/shooter/game_mode.h"
#include "games/shooter/pig_player.h"
#include "games/shooter/shooter_scene.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "publisher/loader_scene.h"

namespace shooter::testing {

inline constexpr float kDt = 1.0f / 60.0f;

class ShooterFixture : public ::testing::Test {
 protected:
  ShooterFixture() {
    platform::EngineSetup setup;
    auto memory = std::make_unique<platform::MemoryPreferenceStore>();
    store = memory.get();
    setup.prefs = std::move(memory);
    auto recording = std::make_unique<platform::RecordingHost>();
    host = recording.get();
    setup.host = std::move(recording);
    setup.seed = 11;
    engine = std::make_unique<platform::Engine>(std::move(setup));
    engine->SetSceneList({{0, "Loader", publisher::BuildLoaderScene},
                          {1, "Main", [](platform::Engine& e) { e.CreateObject("room_stand_in"); }},
                          {2, "shooter", BuildShooterScene}});
  }

  // Loads the shooter (after the loader, so the facade is there) and runs its first frame.
  void LoadShooter() {
    ASSERT_TRUE(engine->LoadSceneNow(0));
    engine->RunFrame(kDt);
    ASSERT_TRUE(engine->LoadSceneNow(2));
    engine->RunFrame(kDt);
  }
  // Loads the shooter (with a fresh store) and presses "button_start"; stops
  // after the frame in which the game starts, so the next frame is its
  // first running one.
  void StartGame() {
    engine->prefs().DeleteAll();
    LoadShooter();
    Tap("button_start");
    for (int i = 0; i < 60 && !mode().isStarted; ++i) Frames(1);
    ASSERT_TRUE(mode().isStarted);
  }

  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i) engine->RunFrame(dt);
  }
  // Runs frames until `seconds` of game time have passed.
  void Seconds(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  PigPlayer& player() { return *engine->Find("ship")->Get<PigPlayer>(); }
  GameMode& mode() { return *engine->Find("main_camera")->Get<GameMode>(); }

  // The pixel at which the camera shows world point `at`.
  glm::vec2 PixelOf(glm::vec3 at) {
    const glm::vec3 seen = platform::Camera::Main(*engine)->WorldToScreenPoint(at);
    return {seen.x, seen.y};
  }
  void Press(glm::vec3 at) { engine->input().FeedPointerDown(PixelOf(at)); }
  void Release() { engine->input().FeedPointerUp(); }
  // Press and release on the object, a frame each.
  void Tap(std::string_view name) {
    platform::SceneObject* o = engine->Find(name);
    ASSERT_NE(o, nullptr) << name;
    Press(o->transform().position());
    Frames(1);
    Release();
    Frames(1);
  }
  // Copies of the template `name` now in the scene.
  int CopiesOf(std::string_view name) {
    const std::string clone = std::string(name) + "(Clone)";
    int n = 0;
    for (const auto& o : engine->objects())
      if (o->name() == clone && !o->isBeingRemoved()) ++n;
    return n;
  }
  // A copy of template `name` at `at`, as the schedule would make it.
  platform::SceneObject& Spawn(std::string_view name, glm::vec3 at) {
    platform::SceneObject* t = engine->FindAny(name);
    EXPECT_NE(t, nullptr) << name;
    return engine->Copy(*t, at, glm::quat(1, 0, 0, 0));
  }
  int HostCalls(std::string_view method) {
    int n = 0;
    for (const auto& call : host->TakeCalls())
      if (call.method == method) ++n;
    return n;
  }

  std::unique_ptr<platform::Engine> engine;
  platform::MemoryPreferenceStore* store = nullptr;  // owned by the engine
  platform::RecordingHost* host = nullptr;           // owned by the engine
};

}  // namespace shooter::testing
