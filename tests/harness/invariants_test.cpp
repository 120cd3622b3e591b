// The harness's invariant checks: each broken figure is named, a sound room
// passes, and a damaged store file is caught. A checker that passes
// everything would let every soak and fuzz run pass too.
#include "invariants.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/game_scenes.h"
#include "care/care_prefs.h"
#include "care/expiriance.h"
#include "care/main.h"
#include "care/pay_out.h"
#include "care/progress.h"
#include "games/jumper/game_manager.h"
#include "games/jumper/global_var_manager.h"
#include "games/minefield/landmines_main.h"
#include "games/shooter/pig_player.h"
#include "games/soccer/animation_ball.h"
#include "games/soccer/soccer_menus.h"
#include "platform/core/preference_store.h"
#include "platform/store/sqlite_preference_store.h"

namespace harness {
namespace {

using care::CarePrefs;

// Damages one figure, rule or file at a time and demands that the matching check reports it, while
// sound states must give an empty list. CheckFigures looks at a live scene, GameRunWatch follows a
// game run from its loading to the way out, CheckStoredFigures reads a preference store and
// CheckStoreFile a file on disk. The sound cases matter as much as the broken ones, since a check
// that reports everything would otherwise pass too. Most scene tests reach the component to damage
// through On, which needs the named object to exist and to carry a T.
template <class T>
T& On(platform::Engine& engine, const char* object) {
  return *engine.Find(object)->Get<T>();
}

// Gives each test a room of its own that has run one frame, so its components are at work before
// anything is damaged.
class RoomInvariantsTest : public ::testing::Test {
 protected:
  // Also called by hand to get a fresh room in the middle of a test. Assigning a new engine
  // destroys the old one, so references into the earlier room must not be kept.
  void SetUp() override {
    engine = std::make_unique<platform::Engine>(platform::EngineSetup{});
    // The scene list has to be in place before a scene can be loaded from it by index.
    engine->SetSceneList(app::GameScenes());
    ASSERT_TRUE(engine->LoadSceneNow(app::kRoomScene));
    engine->RunFrame(1.0f / 60.0f);
  }
  std::unique_ptr<platform::Engine> engine;
};

TEST_F(RoomInvariantsTest, EveryBrokenFigureIsNamed) {
  // The untouched room must be clean first; otherwise a report below might have nothing to do with
  // the damage.
  EXPECT_EQ(CheckFigures(*engine), std::vector<std::string>{});
  struct Case {
    const char* named;
    std::function<void(platform::Engine&)> harm;
  };
  // Level is tried on both sides of its range, 0 and 100. NAN has a case of its own because every
  // ordered comparison with it is false, so a check that only asks for "below 0 or above 100"
  // would let it through.
  const Case cases[] = {
      {"Main.Main.level", [](auto& e) { On<care::Main>(e, "Main").level = 0; }},
      {"Main.Main.level", [](auto& e) { On<care::Main>(e, "Main").level = 100; }},
      {"Main.Main.money", [](auto& e) { On<care::Main>(e, "Main").money = -1; }},
      {"Main.Main.milk", [](auto& e) { On<care::Main>(e, "Main").milk = -1; }},
      {"Main.Main.diaper", [](auto& e) { On<care::Main>(e, "Main").diaper = -1; }},
      {"Progress_1.Progress.progress", [](auto& e) { On<care::Progress>(e, "Progress_1").progress = 101; }},
      {"Progress_3.Progress.progress", [](auto& e) { On<care::Progress>(e, "Progress_3").progress = NAN; }},
      {"Expiriance_0.Expiriance.progress", [](auto& e) { On<care::Expiriance>(e, "Expiriance_0").progress = -0.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    // A fresh room for each case, so that the damage of one does not add a second report to the
    // next.
    SetUp();
    c.harm(*engine);
    // Checked without running another frame, so the game has no chance to change the damaged
    // figure first.
    const std::vector<std::string> broken = CheckFigures(*engine);
    // Exactly one report: the broken figure is named and no sound neighbour is blamed with it.
    ASSERT_EQ(broken.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the report begins
    // with the expected name.
    EXPECT_EQ(broken[0].rfind(c.named, 0), 0u) << broken[0];
  }
}

TEST(SoccerInvariantsTest, CoinsThatDoNotFollowGoalsAndABallOffTheTableAreNamed) {
  struct Case {
    const char* named;  // empty: sound
    std::function<void(soccer::AnimationBall&)> harm;
  };
  // The rule is 2 coins times the day's factor for each goal of the player: 3 goals make 6 *
  // daily, and the computer's 9 add nothing. In the second case 2 coins stand against no goals at
  // all.
  const Case cases[] = {
      {"", [](soccer::AnimationBall& b) { b.scoreLeft = 3, b.money = 6 * b.daily, b.scoreRight = 9; }},
      {"Ball.AnimationBall.money", [](soccer::AnimationBall& b) { b.money = 2; }},
      {"Ball.AnimationBall is off",
       [](soccer::AnimationBall& b) {
         // Only the place is changed; score and coins still agree, so this must be the single
         // report.
         b.transform().SetPosition({40.0f, 1.0f, 0.0f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    platform::Engine engine{platform::EngineSetup{}};
    engine.SetSceneList(app::GameScenes());
    ASSERT_TRUE(engine.LoadSceneNow(3));
    engine.RunFrame(1.0f / 60.0f);
    c.harm(On<soccer::AnimationBall>(engine, "Ball"));
    const std::vector<std::string> broken = CheckFigures(engine);
    if (*c.named == '\0') {
      EXPECT_EQ(broken, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].rfind(c.named, 0), 0u) << broken[0];
  }
}

TEST(JumperInvariantsTest, EveryBrokenJumperRuleIsNamed) {
  struct Case {
    const char* named;  // empty: the jumper is sound
    std::function<void(platform::Engine&)> harm;
  };
  // The last case adds its object through a generic lambda, where the type of e is not yet known,
  // so the call to Add needs the word template.
  const Case cases[] = {
      {"", [](auto&) {}},
      {"GameManager.GameManager.score", [](auto& e) { On<jumper::GameManager>(e, "GameManager").score = -2; }},
      {"GameManager.GameManager.daily", [](auto& e) { On<jumper::GameManager>(e, "GameManager").daily = 3; }},
      {"GameManager.GameManager is over", [](auto& e) { On<jumper::GameManager>(e, "GameManager").isGameOver = true; }},
      // A second manager made while one lives removes itself: the count stays sound.
      {"", [](auto& e) { e.CreateObject("second").template Add<jumper::GlobalVarManager>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    platform::Engine engine{platform::EngineSetup{}};
    engine.SetSceneList(app::GameScenes());
    ASSERT_TRUE(engine.LoadSceneNow(5));
    engine.RunFrame(1.0f / 60.0f);
    c.harm(engine);
    // Unlike the room and soccer tests, this one runs a frame after the change, so the second
    // manager has had its turn to remove itself before the check.
    engine.RunFrame(1.0f / 60.0f);
    const std::vector<std::string> broken = CheckFigures(engine);
    if (std::string(c.named).empty()) {
      EXPECT_EQ(broken, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].rfind(c.named, 0), 0u) << broken[0];
  }
}

// The watch over the game runs: a run that ends, pays once and leaves is
// sound in every game; a second pay-out of a run and a score or coins that
// change after game over are named.
TEST(GameRunInvariantsTest, ASecondPayOutAndFiguresChangedAfterGameOverAreNamed) {
  using Step = std::function<void(platform::Engine&)>;
  struct Game {
    const char* name;
    int index;
    // Soccer differs from the others here: its pay-out is already part of this step, and its
    // payOut step is empty.
    Step earnAndEnd;  // coins won, the game over (soccer: paid out)
    Step payOut;      // the run's own pay-out
    Step harm;        // a figure changed after game over
  };
  // These helpers look the component up on every call, so they work with the new engine made for
  // each run.
  const auto ship = [](platform::Engine& e) -> shooter::PigPlayer& { return On<shooter::PigPlayer>(e, "ship"); };
  const auto field = [](platform::Engine& e) -> minefield::LandminesMain& {
    return On<minefield::LandminesMain>(e, "Main Camera");
  };
  const auto table = [](platform::Engine& e) -> soccer::FormOptions& {
    return On<soccer::FormOptions>(e, "Main Camera");
  };
  const auto flyer = [](platform::Engine& e) -> jumper::GameManager& {
    return On<jumper::GameManager>(e, "GameManager");
  };
  const Game games[] = {
      {"shooter", 2,
       [&](auto& e) {
         ship(e).UpdateMoneyGUI(3);
         ship(e).CollideAndDestroy();
       },
       [&](auto& e) { ship(e).SaveStats(); }, [&](auto& e) { ship(e).score += 5; }},
      {"soccer", 3,
       [&](auto& e) {
         // Coins are set directly, without goals. That suffices here, as this test asks the watch
         // and not CheckFigures, which ties coins to goals.
         On<soccer::AnimationBall>(e, "Ball").money = 4;
         table(e).SaveStats();
       },
       [](auto&) {}, [](auto& e) { On<soccer::AnimationBall>(e, "Ball").money += 2; }},
      {"minefield", 4,
       [&](auto& e) {
         field(e).coins = 3;
         field(e).EndGame();
       },
       [&](auto& e) { field(e).SaveStats(); }, [&](auto& e) { field(e).coins += 1; }},
      {"jumper", 5,
       [&](auto& e) {
         // The run has to be started before it can be stopped, and the score is set in between so
         // that there is something to pay.
         flyer(e).StartGame();
         flyer(e).score = 2;
         flyer(e).StopGame();
       },
       [&](auto& e) { flyer(e).SaveStats(); }, [&](auto& e) { flyer(e).score += 1; }},
  };
  for (const Game& g : games) {
    // Four games with three variants each make twelve runs, each on an engine and store of its
    // own.
    for (const char* fault : {"", "paid twice", "changed after game over"}) {
      SCOPED_TRACE(std::string(g.name) + ": " + (*fault ? fault : "sound"));
      platform::Engine engine{platform::EngineSetup{}};
      engine.SetSceneList(app::GameScenes());
      // The watch is installed before the game loads, so it is present from the first frame of the
      // run.
      GameRunWatch& watch = engine.Use<GameRunWatch>();
      ASSERT_TRUE(engine.LoadSceneNow(g.index));
      engine.RunFrame(1.0f / 60.0f);
      g.earnAndEnd(engine);
      engine.RunFrame(1.0f / 60.0f);
      // A run that has ended must be clean up to here in all three variants; only then is the
      // fault brought in.
      EXPECT_EQ(watch.Check(engine), std::vector<std::string>{});
      // The change comes before the pay-out, so for the games that pay in the next step the
      // changed figures are what gets paid.
      if (std::string(fault) == "changed after game over") g.harm(engine);
      g.payOut(engine);
      if (std::string(fault) == "paid twice") {
        care::PayOutToken another;  // a pay-out around the run's own token
        care::PayOut(engine, another, 2, 2);
      }
      // Leaving the game completes the run. The frame after it gives the scene change time to
      // happen before the watch is asked again.
      ASSERT_TRUE(engine.LoadScene(app::kRoomScene));
      engine.RunFrame(1.0f / 60.0f);
      const std::vector<std::string> broken = watch.Check(engine);
      if (!*fault) {
        EXPECT_EQ(broken, std::vector<std::string>{});
        // Without this a run that never paid would pass as sound too.
        EXPECT_GT(engine.prefs().GetInt(CarePrefs::PREFS_MONEY), 0) << "paid once";
        continue;
      }
      // The fault comes first (a pay-out of the changed figures may follow it).
      ASSERT_FALSE(broken.empty());
      const char* named = std::string(fault) == "paid twice" ? "neither unpaid nor paid once" : "after game over";
      // Only the first report is matched, anywhere in its text, because further reports may follow
      // from the same fault.
      EXPECT_NE(broken[0].find(named), std::string::npos) << broken[0];
    }
  }
}

TEST(StoredInvariantsTest, NegativeCountsAndALevelOutOfRangeAreNamed) {
  platform::MemoryPreferenceStore prefs;
  prefs.SetInt(CarePrefs::PREFS_LEVEL, 0);  // before the first start: not checked
  EXPECT_EQ(CheckStoredFigures(prefs), std::vector<std::string>{});
  // This flag turns the checks on. The level 0 stored earlier now counts as well, so two reports
  // come although only the diapers are changed after it.
  prefs.SetInt(CarePrefs::PREFS_FIRST_STRAT, 1);
  prefs.SetInt(CarePrefs::PREFS_DIAPER, -2);
  const std::vector<std::string> broken = CheckStoredFigures(prefs);
  ASSERT_EQ(broken.size(), 2u);
  // The reports carry the stored key names, and the diapers come before the level.
  EXPECT_NE(broken[0].find("Diaper_Pref"), std::string::npos);
  EXPECT_NE(broken[1].find("Level_Pref"), std::string::npos);
}

TEST(StoredInvariantsTest, AStoreFileThatIsNotADatabaseFailsTheCheck) {
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files.
  const auto folder = std::filesystem::temp_directory_path() / ("babycare-invariants-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto good = folder / "good.sqlite";
  {
    // The inner block ends the store's life, so its file is closed before CheckStoreFile opens it.
    std::ostringstream diagnostics;
    auto store = platform::SqlitePreferenceStore::Open(good, diagnostics);
    ASSERT_TRUE(store);
    store->SetInt("k", 1);
    // The value must have reached the disk, since the check reads the file and not the store
    // object.
    ASSERT_TRUE(store->Flush());
  }
  EXPECT_EQ(CheckStoreFile(good), std::vector<std::string>{});
  const auto bad = folder / "bad.sqlite";
  // The file opens with the words of a real SQLite header, so a check that compared only those
  // would be fooled; the 200 letters after them are no database. The temporary stream closes at
  // the end of the statement, so the file is complete when it is checked.
  std::ofstream(bad) << "SQLite format 3" << std::string(200, 'x');
  EXPECT_EQ(CheckStoreFile(bad).size(), 1u);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace harness
