// The runner's script language, in process and as a program.
#include "sim_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script.h"
#include "script_run.h"
#include "sim_test_support.h"
#include "temp_folder.h"

namespace sim {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using platform::Json;
using testing::JsonLines;
using testing::ProgramRun;
using testing::RunProgram;

using testing::ScriptRun;

ScriptRun RunScript(const std::string& script, SimOptions options = {}) {
  return testing::RunInProcess(script, std::move(options));
}

TEST(ScriptLineTest, SplitsWordsQuotesAndComments) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"frames 10", {"frames", "10"}},
      {"  get \"Main Camera.CameraMovement.swapCamera\"  # why", {"get", "Main Camera.CameraMovement.swapCamera"}},
      {"set-pref Name string \"a \\\"b\\\" \\\\ c\"", {"set-pref", "Name", "string", "a \"b\" \\ c"}},
      {"keyboard \"# not a comment\"", {"keyboard", "# not a comment"}},
      {"# only a comment", {}},
      {"host-answer \"\"", {"host-answer", ""}},
  };
  for (const Case& c : cases) {
    SplitResult r = SplitScriptLine(c.line);
    EXPECT_EQ(r.error, "") << c.line;
    EXPECT_EQ(r.words, c.words) << c.line;
  }
  EXPECT_NE(SplitScriptLine("get \"open").error, "");
}

TEST(SimRunnerTest, StartsInTheLoaderSceneAndLoadsByIndexOrName) {
  ScriptRun run = RunScript("scene\nload 1\nscene\nload Main\nscene\nload 99\nload Nowhere\n");
  ASSERT_EQ(run.lines.size(), 5u);
  EXPECT_EQ(run.lines[0], Json::parse(R"({"scene": {"index": 0, "name": "Loader"}})"));
  EXPECT_EQ(run.lines[1]["scene"]["index"], 1);
  EXPECT_EQ(run.lines[2]["scene"]["name"], "Main");
  EXPECT_TRUE(run.lines[3].contains("error"));
  EXPECT_TRUE(run.lines[4].contains("error"));
  EXPECT_EQ(run.errors, 2);
}

TEST(SimRunnerTest, BadLinesGiveErrorLinesAndTheRunGoesOn) {
  const char* bad[] = {
      "fly away",  "frames",         "frames -1",      "frames x",       "wait soon",
      "press 1",   "key sideways",   "keyboard hello", "clock tomorrow", "set-pref K int 1.5",
      "set-pref K bool 1", "get Nobody.Transform.position", "get \"unterminated", "frames 1 2 3",
      "tap Nobody", "tap-at 1", "drag 0 0 10 10 0", "drag 0 0 x 10 5",
  };
  for (const char* line : bad) {
    ScriptRun run = RunScript(std::string(line) + "\nscene\n");
    ASSERT_EQ(run.lines.size(), 2u) << line;
    EXPECT_TRUE(run.lines[0].contains("error")) << line;
    EXPECT_TRUE(run.lines[1].contains("scene")) << line;
    EXPECT_EQ(run.errors, 1) << line;
  }
}

TEST(SimRunnerTest, PrefsPrintTypesAndFloatsRoundTrip) {
  ScriptRun run = RunScript(
      "set-pref Money_Pref int 250\n"
      "set-pref Progress_2 float 0.1\n"
      "set-pref Name_Pref string \"小 宝\"\n"
      "prefs\n");
  ASSERT_EQ(run.lines.size(), 1u);
  const Json& prefs = run.lines[0]["prefs"];
  EXPECT_EQ(prefs["Money_Pref"], Json::parse(R"({"type": "int", "value": 250})"));
  EXPECT_EQ(prefs["Progress_2"]["type"], "float");
  EXPECT_EQ(prefs["Progress_2"]["value"].dump(), "0.1");
  EXPECT_EQ(prefs["Name_Pref"]["value"], "小 宝");
}

TEST(SimRunnerTest, WaitRunsFramesForThatMuchTimeAndAdvancesTheClock) {
  SimOptions options;
  options.clock = "2024-03-01 23:59:59";
  options.dt = 0.25;
  std::ostringstream out, diagnostics;
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  SimRunner runner(options, out, diagnostics);
  ASSERT_TRUE(runner.Start());
  runner.RunLine("wait 1");
  runner.RunLine("frames 4 0.5");
  EXPECT_EQ(runner.errorCount(), 0);
  EXPECT_EQ(runner.engine().clock().Now().Format(), "2024-03-02 00:00:02");
  EXPECT_EQ(runner.engine().time().frameCount(), 8u);
  runner.RunLine("clock +58");
  EXPECT_EQ(runner.engine().clock().Now().Format(), "2024-03-02 00:01:00");
  runner.RunLine("clock \"2025-01-01 08:00:00\"");
  EXPECT_EQ(runner.engine().clock().Now().Format(), "2025-01-01 08:00:00");
}

TEST(SimRunnerTest, MessagesThatNoObjectHandlesAreReported) {
  ScriptRun run = RunScript("host-message Nobody MainScene\nframes 1\n");
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_THAT(run.lines[0]["error"].get<std::string>(), HasSubstr("Nobody"));
  EXPECT_EQ(run.errors, 1);
}

TEST(SimRunnerTest, TapPressesWhereTheScreenShowsAnInterfaceButton) {
  // The loader's start control opens the room.
  ScriptRun run = RunScript("tap Loader_Start\nframes 2\nscene\n");
  EXPECT_EQ(run.errors, 0);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back()["scene"]["index"], 1);
}

TEST(SimRunnerTest, TapPressesWhereTheMainCameraSeesA3DObject) {
  // The baby's body stands it up; the daily form is kept shut by today's date.
  ScriptRun run = RunScript(
      "set-pref Daily_Date string \"2024-01-01 00:00:00\"\n"
      "tap Loader_Start\nwait 1.2\n"
      "get Baby_Main.MainBaby.isWalking\n"
      "tap GlobalMove\nframes 5\n"
      "get Baby_Main.MainBaby.isWalking\n");
  EXPECT_EQ(run.errors, 0);
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[0]["value"], false);
  EXPECT_EQ(run.lines[1]["value"], true);
}

TEST(SimRunnerTest, TapRefusesHiddenObjects) {
  // Loading1 is a hidden panel of the ad facade until a load shows it.
  ScriptRun run = RunScript("tap Loading1\n");
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_THAT(run.lines[0]["error"].get<std::string>(), HasSubstr("hidden"));
}

TEST(SimRunnerTest, QuitEndsTheScript) {
  ScriptRun run = RunScript("quit\nscene\n");
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(run.errors, 0);
}

// ---- The program itself, across processes ----

TEST(SimProgramTest, StoreWrittenAndFlushedInOneRunIsReadInTheNext) {
  const test_support::TempFolder dir("babycare-sim-store");
  const std::string prefs = "--prefs " + (dir / "prefs.sqlite").string();

  ProgramRun first = RunProgram(prefs, "set-pref Money_Pref int 77\nset-pref Unsaved int 1\nsave\nset-pref Later int 2\n");
  EXPECT_EQ(first.exitCode, 0);
  ProgramRun second = RunProgram(prefs, "prefs\n");
  EXPECT_EQ(second.exitCode, 0);
  ASSERT_EQ(second.lines.size(), 1u);
  const Json& stored = second.lines[0]["prefs"];
  EXPECT_EQ(stored["Money_Pref"]["value"], 77);
  EXPECT_TRUE(stored.contains("Unsaved"));
  EXPECT_FALSE(stored.contains("Later")) << "a value written after the last flush is not on disk";

  ProgramRun third = RunProgram(prefs, "set-pref Later int 3\nquit\n");
  EXPECT_EQ(third.exitCode, 0);
  ProgramRun fourth = RunProgram(prefs, "prefs\n");
  ASSERT_EQ(fourth.lines.size(), 1u);
  EXPECT_EQ(fourth.lines[0]["prefs"]["Later"]["value"], 3) << "quit flushes";
}

TEST(SimProgramTest, ErrorsGiveANonZeroExitAndBadOptionsAreRefused) {
  EXPECT_EQ(RunProgram("", "scene\nnonsense\n").exitCode, 1);
  EXPECT_EQ(RunProgram("", "scene\n").exitCode, 0);
  EXPECT_EQ(RunProgram("--clock yesterday", "scene\n").exitCode, 2);
  EXPECT_EQ(RunProgram("--screen 12by7", "scene\n").exitCode, 2);
  EXPECT_EQ(RunProgram("--orientation sideways", "scene\n").exitCode, 2);
}

TEST(SimProgramTest, BundledDemoScriptRuns) {
  const std::string demo = std::string(BABYCARE_ASSETS_DIR) + "/scripts/demo.sim";
  std::ifstream in(demo);
  std::stringstream script;
  script << in.rdbuf();
  ProgramRun run = RunProgram("", script.str());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.lines.empty());
}

}  // namespace
}  // namespace sim
