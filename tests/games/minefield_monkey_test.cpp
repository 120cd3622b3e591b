// A monkey on the minefield: random presses, gusts from below the balloon
// (a crude pilot, so that games win coins), the back key and taps on the
// menu buttons (some in storms, two buttons within each other's grow-back
// and then one long frame) for eight minutes of game time, the game entered
// again from the stand-in room. Nothing may crash (the sanitizer build runs
// this too), every run pays at most once, and after a game's end its coins
// and score stay as the game-over form shows them.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "care/care_prefs.h"
#include "minefield_fixture.h"

namespace minefield::testing {
namespace {

using MinefieldMonkeyTest = MinefieldFixture;

TEST_F(MinefieldMonkeyTest, RandomPlayForMinutesPaysEachRunOnceAndCountsNothingAfterItsEnd) {
  engine->prefs().DeleteAll();
  LoadGame();
  std::mt19937 dice(29);
  auto roll = [&](int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); };
  const char* buttons[] = {"Button_Start", "Button_Pause", "Button_Resume", "Button_Start",
                           "Button_Reply", "Button_Exit",  "Button_Resume", "Button_Reply"};
  // A storm takes two of the buttons shown now, such as both of a form's.
  auto tapShownButton = [&] {
    std::vector<SceneObject*> shown;
    for (const char* name : buttons)
      if (SceneObject* b = engine->Find(name)) shown.push_back(b);
    if (shown.empty()) return;
    Press(shown[static_cast<std::size_t>(roll(static_cast<int>(shown.size())))]->transform().position());
    Release();
  };
  constexpr float kMonkeyDt = 1.0f / 30.0f;
  int visits = 1, overs = 0, coinsAtEnd = -1, coinsWon = 0;
  platform::Ref<LandminesMain> run;
  for (int frame = 0; frame < 30 * 60 * 8; ++frame) {
    if (ReenteredFromTheRoom(kMonkeyDt)) {
      ++visits;
      continue;
    }
    float dt = kMonkeyDt;
    // Storms come mostly on the game-over form, where two ways out stand side by side.
    const bool storm = roll(run && run->isOver() ? 8 : 120) == 0;
    if (storm) {
      tapShownButton();
      engine->RunFrame(kMonkeyDt);
      tapShownButton();
      dt = 0.5f;
    }
    switch (storm ? -1 : roll(30)) {
      case 0:
      case 1: Feed(MonkeyInput::kPress, roll); break;
      case 2: Feed(MonkeyInput::kRelease, roll); break;
      case 3: Feed(MonkeyInput::kBackKey, roll); break;
      case 4: FeedTapOn(buttons[roll(8)]); break;
      case 6:
      case 7:
      case 8: {  // a pilot: a gust from below keeps the balloon up, drifting through coins
        engine->input().FeedPointerUp();
        const glm::vec3 at = balloonObject().transform().position();
        Press(at + glm::vec3{static_cast<float>(roll(3) - 1), -1.5f, 0.0f});
        break;
      }
      default: break;
    }
    const int moneyBefore = engine->prefs().GetInt(care::CarePrefs::PREFS_MONEY);
    const int owed = run ? run->coins : 0;
    engine->RunFrame(dt);
    const int money = engine->prefs().GetInt(care::CarePrefs::PREFS_MONEY);
    ASSERT_TRUE(money == moneyBefore || money == moneyBefore + owed) << "frame " << frame << ": paid once at most";
    if (engine->activeSceneIndex() != kMinefieldIndex) continue;
    LandminesMain& m = main();
    if (run.get() != &m) {
      run = platform::Ref<LandminesMain>(&m);
      coinsAtEnd = -1;
    }
    if (m.isOver()) {
      if (coinsAtEnd < 0) {
        coinsAtEnd = m.coins;
        ++overs;
        coinsWon += m.coins;
      }
      ASSERT_EQ(m.coins, coinsAtEnd) << "frame " << frame << ": a coin after the end";
      ASSERT_TRUE(m.score == 0 || m.score == 2 * m.coins) << "frame " << frame;
    } else if (!m.gamePaused) {
      const float below = m.transform().position().y - balloonObject().transform().position().y;
      ASSERT_LT(below, 12.0f) << "frame " << frame << ": the balloon fell out of the game";
    }
    ASSERT_LT(engine->objects().size(), 1000u) << "objects pile up";
  }
  EXPECT_GT(visits, 2) << "the monkey went to the room and back";
  EXPECT_GE(overs, 3) << "and played games to their end";
  EXPECT_GT(coinsWon, 0) << "with coins to pay";
}

}  // namespace
}  // namespace minefield::testing
