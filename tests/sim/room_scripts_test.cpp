// The room's daily reward and touch feedback seen through the runner: in
// process, and as the program over a store kept on disk between runs.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim_runner.h"
#include "script_run.h"
#include "sim_test_support.h"

namespace sim {
namespace {

using platform::Json;
using testing::GetValues;
using testing::JsonLines;

using testing::ScriptRun;

ScriptRun RunInProcess(const std::string& script, const std::string& clock) {
  SimOptions options;
  options.clock = clock;
  return testing::RunInProcess(script, options);
}

ScriptRun RunProgram(const std::string& arguments, const std::string& script) {
  testing::ProgramRun program = testing::RunProgram(arguments, script);
  ScriptRun run;
  run.lines = program.lines;
  run.values = GetValues(program.lines);
  run.errors = program.exitCode;
  return run;
}

// Loads the room, runs its scene start and reads whether the daily form shows.
constexpr const char* kVisit =
    "load 1\n"
    "frames 1\n"
    "get Form_Daily.Object.activeInHierarchy\n";

TEST(RoomScriptTest, TheDailyFormOpensOnANewDayOnly) {
  const std::string script = std::string(kVisit) +   // first run: a new day
                             "clock \"2024-03-01 21:15:00\"\n" + kVisit +  // same day
                             "clock \"2024-03-02 07:00:00\"\n" + kVisit +  // next day
                             "get Daily_Time_Until_End.Label.text\n"
                             "get Daily_Timer.Label.text\n"
                             "prefs\n";
  ScriptRun run = RunInProcess(script, "2024-03-01 10:30:00");
  EXPECT_EQ(run.errors, 0);
  const std::vector<Json> values = GetValues(run.lines);
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0], true);
  EXPECT_EQ(values[1], false);
  EXPECT_EQ(values[2], true);
  EXPECT_EQ(values[3], "[ 17:00 ] Until end ...");
  EXPECT_EQ(values[4], "17h 00m");
  const Json& prefs = run.lines.back()["prefs"];
  EXPECT_EQ(prefs["Daily_Date"]["value"], "2024-03-02 00:00:00");
  EXPECT_EQ(prefs["Money_Reward_Amout"]["value"], 0);
  const int game = prefs["Money_Gift"]["value"];
  EXPECT_GE(game, 0);
  EXPECT_LE(game, 2);
}

TEST(RoomScriptTest, TheDrawnDayIsOnDiskForTheNextRun) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("babycare-room-store-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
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
    ScriptRun run = RunProgram(prefs + " --clock \"" + v.clock + "\"", kVisit);
    EXPECT_EQ(run.errors, 0) << v.clock;
    const std::vector<Json> values = GetValues(run.lines);
    ASSERT_EQ(values.size(), 1u) << v.clock;
    EXPECT_EQ(values[0], v.formOpens) << v.clock;
  }
  std::filesystem::remove_all(dir);
}

TEST(RoomScriptTest, BarPercentagesShowForTheFirstSixSecondsThenSpinAway) {
  const std::string script =
      "load 1\n"
      "frames 1\n"
      "get Progress_0_Text.Text3D.enabled\n"
      "frames 300\n"  // 5 s
      "get Progress_0_Text.Text3D.enabled\n"
      "frames 180\n"  // 3 s more: the spin is over
      "get Progress_0_Text.Text3D.enabled\n"
      "get Expiriance_0_Text.Text3D.enabled\n"
      "get Progress_0_Text_Contour_3.Text3D.enabled\n";
  ScriptRun run = RunInProcess(script, "2024-03-01 10:30:00");
  EXPECT_EQ(run.errors, 0);
  const std::vector<Json> values = GetValues(run.lines);
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0], true);
  EXPECT_EQ(values[1], true);
  EXPECT_EQ(values[2], false);
  EXPECT_EQ(values[3], false);
  EXPECT_EQ(values[4], false);
}

}  // namespace
}  // namespace sim
