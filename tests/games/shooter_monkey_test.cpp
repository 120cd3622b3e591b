// A monkey on the shooter: random presses, drags, releases and back keys
// for eight minutes of game time (the replay and the ways out included,
// the game entered again from the stand-in room). Nothing may crash (the
// sanitizer build runs this too) and the invariants must hold throughout.
#include <gtest/gtest.h>

#include <random>

#include "games/shooter/asteroids_values.h"
#include "shooter_fixture.h"

namespace shooter::testing {
namespace {

using MonkeyTest = ShooterFixture;

TEST_F(MonkeyTest, RandomPlayForMinutesKeepsTheGameWhole) {
  LoadGame();
  std::mt19937 dice(2024);
  auto roll = [&](int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); };
  // The ways out come up less often than the rest, so games get played to their end.
  const char* buttons[] = {"button_start",      "button_resume", "button_reply", "pause",
                           "button_start",      "button_resume", "button_reply", "pause",
                           "button_pause_exit", "button_exit"};
  constexpr float kMonkeyDt = 1.0f / 30.0f;
  int lastScore = 0, visits = 1, overs = 0;
  bool wasOver = false;
  platform::Ref<platform::SceneObject> lastShip;  // empty after a replay's reload
  for (int frame = 0; frame < 30 * 60 * 8; ++frame) {
    if (ReenteredFromTheRoom(kMonkeyDt)) {  // a way out was taken: play again
      ++visits;
      continue;
    }
    switch (roll(60)) {
      case 0: Feed(MonkeyInput::kPress, roll); break;
      case 1: Feed(MonkeyInput::kMove, roll); break;
      case 2: Feed(MonkeyInput::kRelease, roll); break;
      case 3: Feed(MonkeyInput::kBackKey, roll); break;
      case 4: FeedTapOn(buttons[roll(10)]); break;
      default: break;
    }
    engine->RunFrame(kMonkeyDt);
    if (engine->activeSceneIndex() != 2) continue;
    platform::SceneObject* ship = engine->Find("ship");
    ASSERT_NE(ship, nullptr) << "frame " << frame;
    if (!lastShip) {
      lastShip = platform::Ref<platform::SceneObject>(ship);
      lastScore = 0;
      wasOver = false;
    }
    PigPlayer& p = *ship->Get<PigPlayer>();
    const float y = ship->transform().position().y;
    ASSERT_GE(y, p.movementMinY - 1e-4f);
    ASSERT_LE(y, p.movementMaxY + 1e-4f);
    ASSERT_GE(p.score, lastScore) << "frame " << frame;
    lastScore = p.score;
    ASSERT_GE(p.money, 0);
    ASSERT_LT(engine->objects().size(), 400u) << "copies pile up";
    if (mode().isFormGameOverShowed) {
      ASSERT_TRUE(p.isGamePaused);
      if (!wasOver) ++overs;
      wasOver = true;
      ASSERT_LE(CopiesOf("ship_explosion"), 1);
    }
    ASSERT_LE(engine->prefs().GetInt(AsteroidsValues::PREF_HIGH_SCORE), 1 << 20);
    ASSERT_GE(engine->prefs().GetInt(AsteroidsValues::PREF_HIGH_SCORE), p.destroyed() ? p.score : 0);
  }
  EXPECT_GT(visits, 2) << "the monkey went to the room and back";
  EXPECT_GE(overs, 2) << "and played games to their end";
}

}  // namespace
}  // namespace shooter::testing
