// The care core end to end through the runner: the room's first start, a
// return after time away, a level-up from a stored experience, and the saves
// of pause and quit as the next run reads them from disk.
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

// Runs on an empty store, so each figure is a starting default. The table holds Json values
// because label texts compare as strings ("1", "0%") while totalSeconds compares as a number; with
// no earlier visit stored, the time away is 0.
TEST(CareScriptTest, AFirstStartShowsTheStartingFiguresInTheirLabels) {
  Session game;
  ASSERT_TRUE(game.started());
  game.Run("load 1\nframes 1\n");
  const std::pair<const char*, Json> shown[] = {
      {"Level_Text.Label.text", "1"},        {"Money_Text.Label.text", "0"},
      {"Milk_Text.Label.text", "2"},         {"Diaper_Text.Label.text", "2"},
      {"Name_Text.Label.text", "Baby"},      {"Progress_0_Text.Text3D.text", "0%"},
      {"Expiriance_0_Text.Text3D.text", "0%"}, {"Main.TimeSpanAlgorithm.totalSeconds", 0.0},
      {"Room_Loading.Object.active", false},
  };
  for (const auto& [path, value] : shown) EXPECT_EQ(game.Get(path), value) << path;
  EXPECT_EQ(game.errors(), 0);
}

// The bars lose 1/72 point a second, so 7200 s cost 100 points: 30 falls below empty and shows 0%,
// while 100.9 leaves about 0.9. That second bar starts above 100 on purpose, since it is the one
// whose remainder shows the exact charge rather than a clamped end.
TEST(CareScriptTest, ReturningAfterTwoHoursChargesTheBars) {
  Session game;
  ASSERT_TRUE(game.started());
  // The pause has to come before the clock jump: it stores the time from which the second load
  // measures the absence. The last frame is given a length of 0, so that no further decay blurs
  // the figures.
  game.Run(
      "set-pref Progress_0 float 30\n"
      "set-pref Progress_1 float 100.9\n"
      "set-pref Progress_3 float 30\n"
      "set-pref Sleep_Pref int 1\n"
      "load 1\nframes 1\npause\n"
      "clock +7200\n"
      "load 1\nframes 1 0\n");
  EXPECT_EQ(game.Get("Main.TimeSpanAlgorithm.totalSeconds"), 7200.0);
  EXPECT_EQ(game.Get("Progress_0_Text.Text3D.text"), "0%") << "30 less 100 points is empty";
  EXPECT_NEAR(game.Get("Progress_1.Progress.progress").get<double>(), 0.9, 0.01);
  EXPECT_EQ(game.Get("Progress_3_Text.Text3D.text"), "100%") << "a sleeping baby's sleep bar gains";
  EXPECT_EQ(game.errors(), 0);
}

// One load gives one level however large the surplus: 250 takes level 5 to 6 and leaves 0
// experience, with nothing carried over.
TEST(CareScriptTest, AStoredExperienceAboveTheTopGivesOneLevelAndOpensTheLevelUpForm) {
  Session game;
  ASSERT_TRUE(game.started());
  game.Run(
      "set-pref PREFS_FIRST_STRAT int 1\n"
      "set-pref Level_Pref int 5\n"
      "set-pref Money_Pref int 40\n"
      "set-pref Expiriance_0 float 250\n"
      "load 1\nframes 2\n");
  EXPECT_EQ(game.Get("Main.Main.level"), 6);
  EXPECT_EQ(game.Get("Level_Text.Label.text"), "6");
  EXPECT_EQ(game.Get("Expiriance_0.Expiriance.progress"), 0.0);
  EXPECT_EQ(game.Get("Money_Text.Label.text"), "40") << "the level-up reward is 0 coins";
  // A reference field reads as the name of the object it points to, and that name then starts the
  // next path. The string check comes first because get<std::string>() throws on any other Json
  // type.
  const Json levelUpPanel = game.Get("Main.Forms.forms.3");
  ASSERT_TRUE(levelUpPanel.is_string());
  EXPECT_EQ(game.Get(levelUpPanel.get<std::string>() + ".Object.active"), true);
  EXPECT_EQ(game.Get("Forms.Object.active"), true);
  const Json reward = game.Get("Expiriance_0.Expiriance.rewardText.0");
  ASSERT_TRUE(reward.is_string());
  EXPECT_EQ(game.Get(reward.get<std::string>() + ".Label.text"), "0");
  EXPECT_EQ(game.errors(), 0);
}

// The name is cut to six characters, "Alexandra" to "Alexan", and the stored one is the cut one
// too. The frame between the host message and the typed text lets the request for the keyboard be
// handled first.
TEST(CareScriptTest, ARenameTypedOnTheKeyboardIsCutShownAndStored) {
  Session game;
  ASSERT_TRUE(game.started());
  game.Run("load 1\nframes 1\nhost-message Main SetNewName\nframes 1\nkeyboard Alexandra\nframes 1\n");
  EXPECT_EQ(game.Get("Name_Text.Label.text"), "Alexan");
  EXPECT_EQ(game.Run("prefs\n").at(0)["prefs"]["Name_Pref"]["value"], "Alexan");
  EXPECT_EQ(game.errors(), 0);
}

// ---- Across runs of the program, through a store on disk ----

int RunProgram(const std::string& arguments, const std::string& script, std::vector<Json>* lines) {
  testing::ProgramRun run = testing::RunProgram(arguments, script);
  // Callers that need only the exit code pass null; otherwise the vector's old content is
  // replaced.
  if (lines) *lines = run.lines;
  return run.exitCode;
}

// Two runs share one store: the first plays 60 frames, which is one second, and leaves; the second
// only prints what is on disk.
TEST(CareProgramTest, PauseAndQuitLeaveBarsExperienceLevelCoinsAndTimeOnDisk) {
  for (const char* leave : {"pause", "quit"}) {
    SCOPED_TRACE(leave);
    // A new folder for each way of leaving, so the quit case can't pass on values that the pause
    // case saved.
    const test_support::TempFolder dir("babycare-care-store");
    const std::string store = "--prefs " + (dir / "prefs.sqlite").string();

    const std::string play =
        "set-pref PREFS_FIRST_STRAT int 1\n"
        "set-pref Level_Pref int 12\n"
        "set-pref Money_Pref int 345\n"
        "set-pref Expiriance_0 float 150\n"
        "set-pref Progress_2 float 55\n"
        "load 1\nframes 60\n" +
        std::string(leave) + "\n";
    ASSERT_EQ(RunProgram(store + " --clock \"2024-05-06 07:08:00\"", play, nullptr), 0);

    std::vector<Json> lines;
    // This run loads no scene and sets no clock, so the time it prints is the one stored by the
    // first run.
    ASSERT_EQ(RunProgram(store, "prefs\n", &lines), 0);
    ASSERT_EQ(lines.size(), 1u);
    const Json& stored = lines[0]["prefs"];
    EXPECT_EQ(stored["Level_Pref"]["value"], 13) << "the level gained in play was saved";
    EXPECT_EQ(stored["Money_Pref"]["value"], 345);
    EXPECT_EQ(stored["Expiriance_0"]["value"], 0.0);
    // One second costs 1/72, about 0.0139 points; the tolerance of 1e-4 is tight enough to tell
    // that from no decay at all.
    EXPECT_NEAR(stored["Progress_2"]["value"].get<double>(), 55.0 - 1.0 / 72.0, 1e-4) << "one second of decay";
    for (const char* bar : {"Progress_0", "Progress_1", "Progress_3"})
      EXPECT_EQ(stored[bar]["type"], "float") << bar;
    // The clock moves with the frames: 07:08:00 plus 60 frames of 1/60 s is stored as second 1.
    const std::pair<const char*, int> time[] = {{"Time_Parse_Year", 2024}, {"Time_Parse_Month", 5},
                                                {"Time_Parse_Day", 6},     {"Time_Parse_Hour", 7},
                                                {"Time_Parse_Min", 8},     {"Time_Parse_Sec", 1}};
    for (const auto& [key, value] : time) EXPECT_EQ(stored[key]["value"], value) << key;
    EXPECT_EQ(stored["LoadedWhite"]["value"], 0);
  }
}

}  // namespace
}  // namespace sim
