// Saved progress survives the frame that switches scenes: a pause, a quit or
// a host message that arrives after the room is built but before its first
// frame must not have the room save the fields it has not loaded yet.
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/preference_store.h"
#include "platform/store/sqlite_preference_store.h"
#include "sim_runner.h"
#include "sim_test_support.h"

namespace sim {
namespace {

using platform::Json;

// A store on disk in a folder of this test's own.
class LoadingFrameStoreTest : public ::testing::Test {
 protected:
  LoadingFrameStoreTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("babycare-loading-frame-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}

  // A fresh store holding a played game: level 7, 3 bottles, 500 coins and a
  // milk bar at 55.
  void Seed() {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const testing::ProgramRun seed =
        testing::RunProgram("--prefs " + store().string(),
                            "set-pref PREFS_FIRST_STRAT int 1\nset-pref Level_Pref int 7\nset-pref Milk_Pref int 3\n"
                            "set-pref Money_Pref int 500\nset-pref Progress_0 float 55\nsave\n");
    ASSERT_EQ(seed.exitCode, 0);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path store() const { return dir_ / "prefs.sqlite"; }

  // What a later run finds on disk: the played game, less the milk bar's
  // decay over the few seconds of play (1/72 a second).
  void ExpectPlayedGameKept() {
    std::ostringstream diagnostics;
    auto prefs = platform::SqlitePreferenceStore::Open(store(), diagnostics);
    ASSERT_TRUE(prefs) << diagnostics.str();
    EXPECT_EQ(prefs->GetInt("Level_Pref"), 7);
    EXPECT_EQ(prefs->GetInt("Milk_Pref"), 3);
    EXPECT_EQ(prefs->GetInt("Money_Pref"), 500);
    EXPECT_NEAR(prefs->GetFloat("Progress_0"), 55.0f, 0.05f);
  }

 private:
  std::filesystem::path dir_;
};

TEST_F(LoadingFrameStoreTest, PauseQuitOrMessageRightAfterTheLoaderOpensTheRoomKeepTheStore) {
  // `tap` ends with the frame that builds the room; the next line comes
  // before the room's first frame.
  const char* scripts[] = {
      "tap Loader_Start\nquit\n",
      "tap Loader_Start\npause\n",
      "tap Loader_Start\npause\nresume\nframes 1\nquit\n",
      "tap Loader_Start\nhost-message Baby_Main SaveProgress\nframes 1\nquit\n",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    ASSERT_NO_FATAL_FAILURE(Seed());
    const testing::ProgramRun run = testing::RunProgram("--prefs " + store().string(), script);
    EXPECT_EQ(run.exitCode, 0) << "no error line: a held message reaches the room once it has started";
    ExpectPlayedGameKept();
  }
}

TEST_F(LoadingFrameStoreTest, QuitInTheFrameThatEntersOrLeavesAMiniGameKeepsTheStore) {
  // The room saves before it launches a game; the shooter's pause form leads back.
  const struct {
    const char* journey;
    const char* script;
    int arrival;  // the scene whose loading frame the quit meets
  } journeys[] = {
      {"into a game",
       "set-pref Daily_Date string \"2024-01-01 00:00:00\"\nload 1\nframes 2\n"
       "tap Button_Fun\nwait 0.4\ntap Game_3\n",
       3},
      {"out of a game",
       "load shooter\nframes 2\ntap button_start\nframes 30\nkey back\nframes 2\ntap button_pause_exit\n", 1},
  };
  for (const auto& j : journeys) {
    SCOPED_TRACE(j.journey);
    ASSERT_NO_FATAL_FAILURE(Seed());
    SimOptions options;
    options.assetsRoot = BABYCARE_ASSETS_DIR;
    options.prefsFile = store().string();
    {
      std::ostringstream out, diagnostics;
      SimRunner runner(options, out, diagnostics);
      ASSERT_TRUE(runner.Start());
      std::istringstream script(j.script);
      runner.RunScript(script);
      for (int frame = 0; frame < 600 && runner.engine().activeSceneIndex() != j.arrival; ++frame)
        runner.RunLine("frames 1");
      ASSERT_EQ(runner.engine().activeSceneIndex(), j.arrival);
      runner.RunLine("quit");
      EXPECT_EQ(runner.errorCount(), 0) << out.str();
    }
    ExpectPlayedGameKept();
  }
}

}  // namespace
}  // namespace sim
