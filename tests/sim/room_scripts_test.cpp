// The room's daily reward and touch feedback seen through the runner: in
// process, and as the program over a store kept on disk between runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script_run.h"
#include "sim_runner.h"
#include "sim_test_support.h"
#include "temp_folder.h"

namespace sim {
namespace {

using platform::Json;

using testing::Session;

// A game whose device clock starts at `clock`.
SimOptions At(const std::string& clock) {
  SimOptions options;
  options.clock = clock;
  return options;
}

// Loads the room and runs its scene start.
constexpr const char* kVisit =
    "load 1\n"
    "frames 1\n";
constexpr const char* kDailyForm = "Form_Daily.Object.activeInHierarchy";

TEST(RoomScriptTest, TheDailyFormOpensOnANewDayOnly) {
  Session game(At("2024-03-01 10:30:00"));
  ASSERT_TRUE(game.started());
  game.Run(kVisit);  // first run: a new day
  EXPECT_EQ(game.Get(kDailyForm), true);
  game.Run(std::string("clock \"2024-03-01 21:15:00\"\n") + kVisit);  // same day
  EXPECT_EQ(game.Get(kDailyForm), false);
  game.Run(std::string("clock \"2024-03-02 07:00:00\"\n") + kVisit);  // next day
  EXPECT_EQ(game.Get(kDailyForm), true);
  EXPECT_EQ(game.Get("Daily_Time_Until_End.Label.text"), "[ 17:00 ] Until end ...");
  EXPECT_EQ(game.Get("Daily_Timer.Label.text"), "17h 00m");
  const Json prefs = game.Run("prefs\n").at(0)["prefs"];
  EXPECT_EQ(prefs["Daily_Date"]["value"], "2024-03-02 00:00:00");
  EXPECT_EQ(prefs["Money_Reward_Amout"]["value"], 0);
  const int gift = prefs["Money_Gift"]["value"];
  EXPECT_GE(gift, 0);
  EXPECT_LE(gift, 2);
  EXPECT_EQ(game.errors(), 0);
}

TEST(RoomScriptTest, TheDrawnDayIsOnDiskForTheNextRun) {
  const test_support::TempFolder dir("babycare-room-store");
  const std::string prefs = "--prefs " + (dir / "prefs.sqlite").string();
  struct Visit {
    const char* clock;
    bool formOpens;
  };
  const Visit visits[] = {
      {"2024-03-01 10:30:00", true},
      {"2024-03-01 23:59:00", false},
      {"2024-03-02 00:01:00", true},
  };
  for (const Visit& v : visits) {
    // No quit, no save: the check itself writes the day to disk.
    const testing::ProgramRun run =
        testing::RunProgram(prefs + " --clock \"" + v.clock + "\"", std::string(kVisit) + "get " + kDailyForm + "\n");
    EXPECT_EQ(run.exitCode, 0) << v.clock;
    EXPECT_EQ(testing::ValuesOf(run.lines, kDailyForm), std::vector<Json>{v.formOpens}) << v.clock;
  }
}

TEST(RoomScriptTest, BarPercentagesShowForTheFirstSixSecondsThenSpinAway) {
  Session game(At("2024-03-01 10:30:00"));
  ASSERT_TRUE(game.started());
  game.Run(kVisit);
  EXPECT_EQ(game.Get("Progress_0_Text.Text3D.enabled"), true);
  game.Run("frames 300\n");  // 5 s
  EXPECT_EQ(game.Get("Progress_0_Text.Text3D.enabled"), true);
  game.Run("frames 180\n");  // 3 s more: the spin is over
  EXPECT_EQ(game.Get("Progress_0_Text.Text3D.enabled"), false);
  EXPECT_EQ(game.Get("Expiriance_0_Text.Text3D.enabled"), false);
  EXPECT_EQ(game.Get("Progress_0_Text_Contour_3.Text3D.enabled"), false);
  EXPECT_EQ(game.errors(), 0);
}

}  // namespace
}  // namespace sim
