#pragma once
// The soccer table at build index 3 on the games' small engine
// (game_fixture.h), seed 5, with a host that records its calls.
#include <string_view>

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "games/soccer/animation_ball.h"
#include "games/soccer/prefs_soccer.h"
#include "games/soccer/soccer_menus.h"
#include "games/soccer/soccer_players.h"
#include "games/soccer/soccer_scene.h"
#include "platform/media/rendering.h"

namespace soccer::testing {

using game_testing::kDt;

class SoccerFixture : public game_testing::GameFixture {
 protected:
  SoccerFixture() : GameFixture({.index = 3, .name = "soccer", .build = BuildSoccerScene, .seed = 5}) {}

  // Loads the table and presses "Button Start"; the next frame is the first running one.
  void StartGame() {
    LoadGame();
    Tap(PrefsSoccer::BUTTON_START);
    for (int i = 0; i < 120 && ball().isPaused; ++i) Frames(1);
    ASSERT_FALSE(ball().isPaused);
  }

  AnimationBall& ball() { return *engine->Find(PrefsSoccer::BALL)->Get<AnimationBall>(); }
  AnimationPlayerLeft& left() { return *engine->Find(PrefsSoccer::PLAYER_LEFT)->Get<AnimationPlayerLeft>(); }
  AnimationPlayerRight& right() { return *engine->Find(PrefsSoccer::PLAYER_RIGHT)->Get<AnimationPlayerRight>(); }
  FormOptions& form() { return *engine->Find(PrefsSoccer::MAIN_CAMERA)->Get<FormOptions>(); }
  SoccerClickEffectButtonAction& button(std::string_view name) {
    return *engine->FindAny(name)->Get<SoccerClickEffectButtonAction>();
  }
};

}  // namespace soccer::testing
