#pragma once
// The soccer table on a small engine: the loader scene (for the ad facade
// that survives loads), an empty stand-in room at build index 1, and the
// table at 3, with an in-memory store and a host that records its calls.
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "games/soccer/animation_ball.h"
#include "games/soccer/prefs_soccer.h"
#include "games/soccer/soccer_menus.h"
#include "games/soccer/soccer_players.h"
#include "games/soccer/soccer_scene.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "publisher/loader_scene.h"

namespace soccer::testing {

inline constexpr float kDt = 1.0f / 60.0f;

class SoccerFixture : public ::testing::Test {
 protected:
  SoccerFixture() {
    platform::EngineSetup setup;
    auto memory = std::make_unique<platform::MemoryPreferenceStore>();
    setup.prefs = std::move(memory);
    auto recording = std::make_unique<platform::RecordingHost>();
    host = recording.get();
    setup.host = std::move(recording);
    setup.seed = 5;
    engine = std::make_unique<platform::Engine>(std::move(setup));
    engine->SetSceneList({{0, "Loader", publisher::BuildLoaderScene},
                          {1, "Main", [](platform::Engine& e) { e.CreateObject("room_stand_in"); }},
                          {3, "soccer", BuildSoccerScene}});
  }

  // Loads the table (after the loader, so the facade is there) and runs its first frame.
  void LoadTable() {
    ASSERT_TRUE(engine->LoadSceneNow(0));
    engine->RunFrame(kDt);
    ASSERT_TRUE(engine->LoadSceneNow(3));
    engine->RunFrame(kDt);
  }
  // Loads the table and presses "Button Start"; the next frame is the first running one.
  void StartGame() {
    LoadTable();
    Tap(PrefsSoccer::BUTTON_START);
    for (int i = 0; i < 120 && ball().isPaused; ++i) Frames(1);
    ASSERT_FALSE(ball().isPaused);
  }

  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i) engine->RunFrame(dt);
  }
  void Seconds(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  AnimationBall& ball() { return *engine->Find(PrefsSoccer::BALL)->Get<AnimationBall>(); }
  AnimationPlayerLeft& left() { return *engine->Find(PrefsSoccer::PLAYER_LEFT)->Get<AnimationPlayerLeft>(); }
  AnimationPlayerRight& right() { return *engine->Find(PrefsSoccer::PLAYER_RIGHT)->Get<AnimationPlayerRight>(); }
  FormOptions& form() { return *engine->Find(PrefsSoccer::MAIN_CAMERA)->Get<FormOptions>(); }
  SoccerClickEffectButtonAction& button(std::string_view name) {
    return *engine->FindAny(name)->Get<SoccerClickEffectButtonAction>();
  }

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
  int HostCalls(std::string_view method) {
    int n = 0;
    for (const auto& call : host->TakeCalls())
      if (call.method == method) ++n;
    return n;
  }

  std::unique_ptr<platform::Engine> engine;
  platform::RecordingHost* host = nullptr;  // owned by the engine
};

}  // namespace soccer::testing
