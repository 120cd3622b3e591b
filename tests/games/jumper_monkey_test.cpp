// A monkey on the jumper: random presses, releases and button taps for five
// minutes of game time (replays and the way out included, the game entered
// again from the stand-in room). Nothing may crash (the sanitizer build runs
// this too) and the game's rules must hold throughout.
#include <gtest/gtest.h>

#include <random>

#include "jumper_fixture.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"

namespace jumper::testing {
namespace {

using JumperMonkeyTest = JumperFixture;

TEST_F(JumperMonkeyTest, RandomPlayForMinutesKeepsTheGameWhole) {
  LoadGame();
  std::mt19937 dice(17);
  auto roll = [&](int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); };
  // The way out comes up less often than the rest, so games get played to their end.
  const char* buttons[] = {"StartButton",       "StartButton", "ReplayButton",
                           "LeaderboardButton", "ExitButton",  "OverExitButton"};
  constexpr float kMonkeyDt = 1.0f / 30.0f;
  int lastScore = 0, lastMoney = 0, visits = 1, games = 0;
  platform::Ref<GameManager> last;
  for (int frame = 0; frame < 30 * 60 * 5; ++frame) {
    if (ReenteredFromTheRoom(kMonkeyDt)) {  // a way out was taken: play again
      ++visits;
      continue;
    }
    switch (roll(20)) {
      case 0:
      case 1: Feed(MonkeyInput::kPress, roll); break;
      case 2:
      case 3: Feed(MonkeyInput::kRelease, roll); break;
      case 4:
        if (roll(10) == 0)
          if (platform::SceneObject* b = engine->Find(buttons[roll(6)]))
            if (auto at = engine->Use<platform::UiSystem>().ScreenCenterOf(*b)) {
              engine->input().FeedPointerDown(*at);
              engine->RunFrame(kMonkeyDt);
              engine->input().FeedPointerUp();
            }
        break;
      default: break;
    }
    engine->RunFrame(kMonkeyDt);
    const int money = store->GetInt("Money_Pref");
    ASSERT_GE(money, lastMoney) << "frame " << frame;
    lastMoney = money;
    if (engine->activeSceneIndex() != kJumper) continue;
    GameManager& m = manager();
    if (last.get() != &m) {
      last = platform::Ref<GameManager>(&m);
      lastScore = 0;
      ++games;
    }
    ASSERT_GE(m.score, lastScore) << "frame " << frame;
    ASSERT_EQ(m.score % m.daily, 0);
    lastScore = m.score;
    ASSERT_TRUE(!m.isGameOver || m.isGameStart);
    ASSERT_LE(LiveCount("Pillars(Clone)"), 2) << "frame " << frame;
    ASSERT_EQ(LiveCount("GlobalVarManager"), 1) << "frame " << frame;
    ASSERT_GE(store->GetInt("Score"), 0);
    ASSERT_LT(engine->objects().size(), 200u) << "objects pile up";
  }
  EXPECT_GT(games, 3);
  EXPECT_GT(visits, 1) << "the way out was taken";
}

}  // namespace
}  // namespace jumper::testing
