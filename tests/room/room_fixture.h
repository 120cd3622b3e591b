#pragma once
// A small engine for the room's component tests: a hand-set device clock, an
// in-memory store, and a one-scene list built by the test itself (or the
// game's own scene list for the room scene).
#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "app/game_scenes.h"
#include "platform/core/engine.h"

namespace room::testing {

// One frame at 60 frames per second, the step most room tests take.
inline constexpr float kDt = 1.0f / 60.0f;

inline platform::DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return *platform::DateTime::Make(year, month, day, hour, minute, second);
}

class RoomFixture : public ::testing::Test {
 protected:
  explicit RoomFixture(platform::DateTime now = At(2024, 3, 1, 10, 30), std::uint64_t seed = 7) {
    platform::EngineSetup setup;
    auto manual = std::make_unique<platform::ManualClock>(now);
    clock = manual.get();
    setup.clock = std::move(manual);
    setup.seed = seed;
    engine = std::make_unique<platform::Engine>(std::move(setup));
  }

  // Builds `build` as the only scene and runs its first frame (scene starts).
  void Load(std::function<void(platform::Engine&)> build, float firstFrame = 0.0f) {
    engine->SetSceneList({{0, "Test", std::move(build)}});
    ASSERT_TRUE(engine->LoadSceneNow(0));
    engine->RunFrame(firstFrame);
  }
  // Loads the game's room scene (build index 1) and runs its first frame.
  void LoadRoom(float firstFrame = 0.0f) {
    engine->SetSceneList(app::GameScenes());
    ASSERT_TRUE(engine->LoadSceneNow(app::kRoomScene));
    engine->RunFrame(firstFrame);
  }
  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine->RunFrame(dt);
  }

  std::unique_ptr<platform::Engine> engine;
  platform::ManualClock* clock = nullptr;  // owned by the engine
};

}  // namespace room::testing
