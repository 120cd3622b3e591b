#pragma once
// The shooter scene at build index 2 on the games' small engine
// (game_fixture.h), seed 11, with a host that records its calls.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "games/shooter/asteroids_buttons.h"
#include "games/shooter/game_mode.h"
#include "games/shooter/pig_player.h"
#include "games/shooter/shooter_scene.h"

namespace shooter::testing {

using game_testing::kDt;

class ShooterFixture : public game_testing::GameFixture {
 protected:
  ShooterFixture() : GameFixture({.index = 2, .name = "shooter", .build = BuildShooterScene, .seed = 11}) {}

  // Loads the shooter (with a fresh store) and presses "button_start"; stops
  // after the frame in which the game starts, so the next frame is its
  // first running one.
  void StartGame() {
    engine->prefs().DeleteAll();
    LoadGame();
    Tap("button_start");
    for (int i = 0; i < 60 && !mode().isStarted; ++i) Frames(1);
    ASSERT_TRUE(mode().isStarted);
  }

  PigPlayer& player() { return *engine->Find("ship")->Get<PigPlayer>(); }
  GameMode& mode() { return *engine->Find("main_camera")->Get<GameMode>(); }
};

}  // namespace shooter::testing
