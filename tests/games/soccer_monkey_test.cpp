// A monkey on the soccer table: random presses, drags, releases, arrow and
// back keys for eight minutes of game time (the options form, refresh and
// home included, the table entered again from the stand-in room). Nothing
// may crash (the sanitizer build runs this too), the ball stays on its
// table, coins follow goals and every visit banks once.
#include <gtest/gtest.h>

#include <random>

#include "care/care_prefs.h"
#include "soccer_fixture.h"

namespace soccer::testing {
namespace {

using SoccerMonkeyTest = SoccerFixture;

TEST_F(SoccerMonkeyTest, RandomPlayForMinutesKeepsTheTableWhole) {
  LoadGame();
  std::mt19937 dice(2026);
  auto roll = [&](int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); };
  // The ways out come up less often than the rest, so matches get played.
  const char* buttons[] = {"Button Start",  "Button Resume",  "Button Options", "Button Start",
                           "Button Resume", "Button Options", "Button Refresh", "Button Home"};
  constexpr float kMonkeyDt = 1.0f / 30.0f;
  int visits = 1, goals = 0, lastGoals = 0;
  platform::Ref<AnimationBall> lastBall;
  for (int frame = 0; frame < 30 * 60 * 8; ++frame) {
    if (ReenteredFromTheRoom(kMonkeyDt)) {  // a way out was taken: play again
      ++visits;
      continue;
    }
    switch (roll(40)) {
      case 0: Feed(MonkeyInput::kPress, roll); break;
      case 1: Feed(MonkeyInput::kMove, roll); break;
      case 2: Feed(MonkeyInput::kRelease, roll); break;
      case 3: Feed(MonkeyInput::kBackKey, roll); break;
      case 4: engine->input().FeedKeyDown(roll(2) ? platform::Key::Up : platform::Key::Down); break;
      case 5:
        engine->input().FeedKeyUp(platform::Key::Up);
        engine->input().FeedKeyUp(platform::Key::Down);
        break;
      case 6: FeedTapOn(buttons[roll(8)]); break;
      default: break;
    }
    const int coinsBefore = engine->prefs().GetInt(care::CarePrefs::PREFS_MONEY, 0);
    const int owed = lastBall ? lastBall->money : 0;
    engine->RunFrame(kMonkeyDt);
    const int coinsAfter = engine->prefs().GetInt(care::CarePrefs::PREFS_MONEY, 0);
    ASSERT_TRUE(coinsAfter == coinsBefore || coinsAfter == coinsBefore + owed) << "frame " << frame;
    if (engine->activeSceneIndex() != 3) continue;
    AnimationBall& b = ball();
    if (lastBall.get() != &b) {
      lastBall = platform::Ref<AnimationBall>(&b);
      lastGoals = 0;
    }
    const glm::vec3 at = b.transform().position();
    ASSERT_LT(std::abs(at.x), kGoalX + 3.0f) << "frame " << frame;
    ASSERT_GT(at.y, kTableBottom - 0.5f) << "frame " << frame;
    ASSERT_LT(at.y, kTableTop + 0.5f) << "frame " << frame;
    ASSERT_EQ(b.money, b.scoreLeft * 2 * b.daily);
    ASSERT_EQ(b.lostBalls(), 0) << "frame " << frame;
    const float y = left().transform().position().y;
    const float keyStep = 0.1f * kMonkeyDt * 60.0f;  // a key may carry it one step past a limit
    ASSERT_GE(y, AnimationPlayerLeft::MIN_Y - keyStep - 1e-4f);
    ASSERT_LE(y, AnimationPlayerLeft::MAX_Y + keyStep + 1e-4f);
    goals += b.scoreLeft + b.scoreRight - lastGoals;
    lastGoals = b.scoreLeft + b.scoreRight;
    ASSERT_LT(engine->objects().size(), 300u) << "hit flashes pile up";
  }
  EXPECT_GT(visits, 2) << "the monkey went to the room and back";
  EXPECT_GT(goals, 5) << "and played";
}

}  // namespace
}  // namespace soccer::testing
