// The runner's script language, in process and as a program.
#include "sim_runner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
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

// Plays the script on a runner that lives only for this call, so two calls share no scene, prefs
// or error count. A runner that fails to start is recorded as a test failure, and the call still
// returns a result.
ScriptRun RunScript(const std::string& script, SimOptions options = {}) {
  return testing::RunInProcess(script, std::move(options));
}

// An empty `error` marks a line that split cleanly, even when it yields no words, as with a line
// that is only a comment. Callers must therefore look at `error`, not at the number of words, to
// tell a bad line from a blank one.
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
  // A quote left open is the one case here that must fail, whatever words were read before it.
  EXPECT_NE(SplitScriptLine("get \"open").error, "");
}

TEST(SimRunnerTest, StartsInTheLoaderSceneAndLoadsByIndexOrName) {
  ScriptRun run = RunScript("scene\nload 1\nscene\nload Main\nscene\nload 99\nload Nowhere\n");
  // A `load` that works prints nothing, so the five lines are three `scene` answers and the two
  // refused loads. The index 99 and the name Nowhere fail separately, which covers both ways to
  // name a scene.
  ASSERT_EQ(run.lines.size(), 5u);
  EXPECT_EQ(run.lines[0], Json::parse(R"({"scene": {"index": 0, "name": "Loader"}})"));
  EXPECT_EQ(run.lines[1]["scene"]["index"], 1);
  EXPECT_EQ(run.lines[2]["scene"]["name"], "Main");
  EXPECT_TRUE(run.lines[3].contains("error"));
  EXPECT_TRUE(run.lines[4].contains("error"));
  EXPECT_EQ(run.errors, 2);
}

TEST(SimRunnerTest, BadLinesGiveErrorLinesAndTheRunGoesOn) {
  // Not all of these are malformed. `tap Nobody` fails on the lookup, and `keyboard hello` has the
  // form that the play-through uses with success after tapping Icon_Name, but here nothing has
  // been tapped before it.
  const char* bad[] = {
      "fly away",  "frames",         "frames -1",      "frames x",       "wait soon",
      "press 1",   "key sideways",   "keyboard hello", "clock tomorrow", "set-pref K int 1.5",
      "set-pref K bool 1", "get Nobody.Transform.position", "get \"unterminated", "frames 1 2 3",
      "tap Nobody", "tap-at 1", "drag 0 0 10 10 0", "drag 0 0 x 10 5",
  };
  for (const char* line : bad) {
    // The `scene` line after the bad one is the proof that the run goes on. Each bad line gets its
    // own runner, so an earlier failure cannot hide or cause a later one.
    ScriptRun run = RunScript(std::string(line) + "\nscene\n");
    ASSERT_EQ(run.lines.size(), 2u) << line;
    EXPECT_TRUE(run.lines[0].contains("error")) << line;
    EXPECT_TRUE(run.lines[1].contains("scene")) << line;
    EXPECT_EQ(run.errors, 1) << line;
  }
}

// A frame time is handed to the game as a float: 1e39 is finite as a double
// but not as a float, and made the experience bar NaN.
TEST(SimRunnerTest, FrameTimesRunFromZeroToAnHour) {
  // Both ends of the range are accepted: 0 and 3600 pass, while 3600.5 and -0.5 fall just outside.
  const struct {
    const char* line;
    bool accepted;
  } cases[] = {{"frames 1 0", true},
               {"frames 1 3600", true},
               {"frames 1 3600.5", false},
               {"frames 1 1e39", false},
               {"frames 1 -0.5", false}};
  for (const auto& c : cases) {
    ScriptRun run = RunScript(std::string(c.line) + "\nscene\n");
    // An accepted `frames` is silent, leaving only the `scene` line; a refused one puts its error
    // line in front, which makes two.
    ASSERT_EQ(run.lines.size(), c.accepted ? 1u : 2u) << c.line;
    EXPECT_EQ(run.errors, c.accepted ? 0 : 1) << c.line;
    if (!c.accepted) {
      EXPECT_THAT(run.lines[0]["error"].get<std::string>(), HasSubstr("0 to 3600")) << c.line;
    }
  }
}

TEST(SimRunnerTest, AGetOfAMillionPartsAnswersWithOneErrorLine) {
  std::string path = "Loader_Start";
  // Adds two characters a million times, for a path of 2,000,012. It begins with an object that
  // exists in the first scene, so the lookup cannot stop at an unknown name. Code that recursed
  // once per part could run out of stack here and take the whole test process down.
  for (int i = 0; i < 1'000'000; ++i) path += ".a";
  ScriptRun run = RunScript("get " + path + "\nscene\n");
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_TRUE(run.lines[0].contains("error"));
  EXPECT_TRUE(run.lines[1].contains("scene"));
}

// The whole output line is compared, so the usage text must be the entire error and `error` the
// only key. `+-1` catches a number reader that drops a leading plus and then accepts the minus.
TEST(SimRunnerTest, AWrongNumberOfWordsOrUnreadableNumbersAnswerWithTheUsage) {
  const std::pair<const char*, const char*> cases[] = {
      {"frames", "usage: frames N [DT]"},
      {"release now", "usage: release"},
      {"host-message Baby_Main", "usage: host-message OBJECT METHOD [ARG]"},
      {"set-pref K int", "usage: set-pref KEY int|float|string VALUE"},
      {"press 1 x", "usage: press X Y"},
      {"tap-at +-1 2", "usage: tap-at X Y"},
      {"clock", "usage: clock \"YYYY-MM-DD HH:MM:SS\" | clock +SECONDS"},
  };
  for (const auto& [line, usage] : cases) {
    ScriptRun run = RunScript(std::string(line) + "\n");
    ASSERT_EQ(run.lines.size(), 1u) << line;
    EXPECT_EQ(run.lines[0], Json({{"error", usage}})) << line;
  }
}

// Compares two sets of command names, one read from the table in the README and one from the help
// text, so adding, renaming or removing a command means changing both.
TEST(SimRunnerTest, TheReadmeListsEveryCommandOfTheHelpAndNoOther) {
  // Scripts outside this repository learn the language from the README.
  std::ifstream readme(std::filesystem::path(BABYCARE_ASSETS_DIR).parent_path() / "README.md");
  ASSERT_TRUE(readme);
  std::set<std::string> documented;
  std::string line;
  bool inTable = false;
  while (std::getline(readme, line)) {
    // The table runs from its header row to the first line that doesn't start with a bar. Later
    // tables are not read.
    if (line.rfind("| command |", 0) == 0)
      inTable = true;
    else if (inTable && line.rfind("|", 0) != 0)
      break;
    if (!inTable) continue;
    // Keeps the first column only, so names in backticks in a description are not taken for
    // commands. A bar without a space on both sides, as in int|float, does not end the cell.
    const std::string first = line.substr(0, line.find(" | ", 1));
    // Takes backticks in pairs and keeps the first word inside each pair. In "| `press X Y`,
    // `release`" the first opens at 2 and the name ends at the space at 8, giving 8 - 2 - 1 = 5
    // letters, "press"; the pair closes at 12 and the search goes on from 13 to find "release".
    for (std::size_t at = first.find('`'); at != std::string::npos; at = first.find('`', first.find('`', at + 1) + 1))
      documented.insert(first.substr(at + 1, first.find_first_of(" `", at + 1) - at - 1));
  }
  std::set<std::string> listed;
  std::istringstream help(SimRunner::CommandHelp());
  // A command line in the help is indented by exactly two spaces; deeper lines are skipped. For "
  // frames N [DT]" the name runs from 2 to the space at 8. With no space after the name, the
  // length becomes huge and substr stops at the end of the line.
  while (std::getline(help, line))
    if (line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] != ' ')
      listed.insert(line.substr(2, line.find(' ', 2) - 2));
  EXPECT_EQ(documented, listed);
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
  // Compared as text on purpose: 0.1 held as a float and widened to a double would print as
  // 0.10000000149011612.
  EXPECT_EQ(prefs["Progress_2"]["value"].dump(), "0.1");
  EXPECT_EQ(prefs["Name_Pref"]["value"], "小 宝");
}

TEST(SimRunnerTest, WaitRunsFramesForThatMuchTimeAndAdvancesTheClock) {
  // Built by hand because the test reads the engine between lines, and the runner behind RunScript
  // is gone once that call returns.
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
  // `wait 1` at 0.25 s a frame is 4 frames and 1 s, then 4 frames of 0.5 s add 2 s. That is 8
  // frames and 3 s, which carries 23:59:59 over midnight to 00:00:02. Both steps are exact in
  // binary, so no rounding can shift the frame count.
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
  // Stops the test here when nothing was printed, since back() on an empty vector is undefined.
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back()["scene"]["index"], 1);
}

// The 1.2 s wait outlasts Loading1, which takes every press while it is up. A shorter wait would
// let the tap land on that panel and the second `get` would still read false.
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
  // The word "hidden" tells this refusal apart from the one for an object that doesn't exist.
  EXPECT_THAT(run.lines[0]["error"].get<std::string>(), HasSubstr("hidden"));
}

TEST(SimRunnerTest, QuitEndsTheScript) {
  ScriptRun run = RunScript("quit\nscene\n");
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(run.errors, 0);
}

// ---- The program itself, across processes ----

TEST(SimProgramTest, StoreWrittenAndFlushedInOneRunIsReadInTheNext) {
  // Each RunProgram below is a process of its own, so the file in this folder is all that carries
  // values from one run to the next.
  const test_support::TempFolder dir("babycare-sim-store");
  const std::string prefs = "--prefs " + (dir / "prefs.sqlite").string();

  // The script ends without `quit`, so only what came before `save` may reach the disk. The key
  // Unsaved is, despite its name, among the saved ones.
  ProgramRun first = RunProgram(prefs, "set-pref Money_Pref int 77\nset-pref Unsaved int 1\nsave\nset-pref Later int 2\n");
  EXPECT_EQ(first.exitCode, 0);
  ProgramRun second = RunProgram(prefs, "prefs\n");
  EXPECT_EQ(second.exitCode, 0);
  ASSERT_EQ(second.lines.size(), 1u);
  const Json& stored = second.lines[0]["prefs"];
  EXPECT_EQ(stored["Money_Pref"]["value"], 77);
  EXPECT_TRUE(stored.contains("Unsaved"));
  EXPECT_FALSE(stored.contains("Later")) << "a value written after the last flush is not on disk";

  // No `save` this time: `quit` alone has to write the value.
  ProgramRun third = RunProgram(prefs, "set-pref Later int 3\nquit\n");
  EXPECT_EQ(third.exitCode, 0);
  ProgramRun fourth = RunProgram(prefs, "prefs\n");
  ASSERT_EQ(fourth.lines.size(), 1u);
  EXPECT_EQ(fourth.lines[0]["prefs"]["Later"]["value"], 3) << "quit flushes";
}

// Status 1 means the script ran and had error lines; status 2 means the options were refused. The
// script given with the bad options is a good one, so the 2 can only come from the options.
TEST(SimProgramTest, ErrorsGiveANonZeroExitAndBadOptionsAreRefused) {
  EXPECT_EQ(RunProgram("", "scene\nnonsense\n").exitCode, 1);
  EXPECT_EQ(RunProgram("", "scene\n").exitCode, 0);
  EXPECT_EQ(RunProgram("--clock yesterday", "scene\n").exitCode, 2);
  EXPECT_EQ(RunProgram("--screen 12by7", "scene\n").exitCode, 2);
  EXPECT_EQ(RunProgram("--orientation sideways", "scene\n").exitCode, 2);
}

TEST(SimProgramTest, BytesThatAreNotUtf8PrintAsReplacementCharacters) {
  // A stored name and script words that are not UTF-8 come back in output
  // lines with each bad byte as U+FFFD, instead of ending the run.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("babycare-sim-utf8-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier run could hold an old store. The folder
  // is not created again here; the program has to make it for its store.
  std::filesystem::remove_all(dir);
  const std::string prefs = "--prefs " + (dir / "prefs.sqlite").string();
  ASSERT_EQ(
      RunProgram(prefs, "set-pref PREFS_FIRST_STRAT int 1\nset-pref Name_Pref string \"A\xff\xc3(\"\nsave\n").exitCode,
      0);

  ProgramRun run =
      RunProgram(prefs,
                 "prefs\nload 1\nframes 1\nget Name_Text.Label.text\n"
                 "get \"\xfe\xff.Transform\"\nfly\xc0\xaf\nhost-message \xed\xa0\x80 Ping\nframes 1\ndump\n");
  EXPECT_EQ(run.exitCode, 1) << "three error lines, no abort";
  ASSERT_EQ(run.lines.size(), 6u);
  // FF is bad by itself. C3 opens a two-byte sequence that "(" cannot complete, so C3 alone is
  // replaced and the bracket stays: two replacement characters, each EF BF BD.
  const std::string bad = "A\xef\xbf\xbd\xef\xbf\xbd(";
  EXPECT_EQ(run.lines[0]["prefs"]["Name_Pref"]["value"], bad);
  EXPECT_EQ(run.lines[1]["value"], bad) << "the name label shows the stored bytes";
  EXPECT_THAT(run.lines[2]["error"].get<std::string>(), HasSubstr("\xef\xbf\xbd\xef\xbf\xbd.Transform"));
  EXPECT_THAT(run.lines[3]["error"].get<std::string>(), HasSubstr("fly\xef\xbf\xbd\xef\xbf\xbd"));
  EXPECT_TRUE(run.lines[4].contains("error"));
  EXPECT_TRUE(run.lines[5].contains("dump"));
  std::filesystem::remove_all(dir);
}

TEST(SimProgramTest, EveryBadCommandLineIsOneLineOnStderrAndStatus2) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("babycare-sim-options-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "plain.txt").string();
  // The unnamed stream closes at the end of this statement, so the text is on disk before a
  // program reads it.
  std::ofstream(file) << "scene\n";
  // Each pair is a command line and a piece of text its message must contain. Several sit one step
  // past a limit: 18446744073709551616 is 2^64, 16385 is one over the widest screen, 3601 one over
  // the hour. A `--dt` of 0 is refused, although `frames 1 0` is accepted in a script. An option
  // given twice is refused too.
  const std::pair<std::string, const char*> cases[] = {
      {"--bogus", "--bogus"},
      {"stray", "stray"},
      {"--dt abc", "--dt \"abc\""},
      {"--dt 0", "--dt \"0\""},
      {"--dt -0.5", "--dt \"-0.5\""},
      {"--dt 1e39", "--dt \"1e39\""},
      {"--dt 3601", "--dt \"3601\""},
      {"--dt 1e39", "--dt \"1e39\""},
      {"--dt 3601", "--dt \"3601\""},
      {"--dt", "--dt"},
      {"--seed -1", "--seed \"-1\""},
      {"--seed 1.5", "--seed \"1.5\""},
      {"--seed 18446744073709551616", "--seed"},
      {"--seed 1 --seed 2", "--seed"},
      {"--screen 640x480junk", "--screen \"640x480junk\""},
      {"--screen 99999999999x10", "--screen"},
      {"--screen 16385x10", "--screen"},
      {"--screen 0x10", "--screen"},
      {"--screen +640x480", "--screen"},
      {"--screen 640", "--screen"},
      {"--clock yesterday", "--clock \"yesterday\""},
      {"--orientation sideways", "--orientation \"sideways\""},
      {"--lang fr", "--lang \"fr\""},
      {"--assets " + (dir / "missing").string(), "no such folder"},
      {"--assets " + file, "is not a folder"},
      {"--script " + dir.string(), "is a folder"},
      {"--script " + (dir / "missing.sim").string(), "cannot read script"},
  };
  for (const auto& [arguments, mentions] : cases) {
    const testing::CommandLineRun run = testing::RunCommandLine(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    // Empty output shows that the refusal came before any script line was answered.
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << ": " << run.err;
    EXPECT_EQ(run.err.rfind("babycare-sim: ", 0), 0u) << arguments << ": " << run.err;
    EXPECT_THAT(run.err, HasSubstr(mentions)) << arguments;
  }
  // The good neighbours of those still run.
  for (const std::string& arguments : {std::string("--dt 0.5 --seed 18446744073709551615 --screen 16384x1"),
                                       "--script " + file, std::string("--lang en")}) {
    // The first set sits on the accepted edges: 2^64 - 1 for the seed, 16384 for the width and 1
    // for the height. The second plays the one-line file that `--assets` refused above.
    const testing::CommandLineRun run = testing::RunCommandLine(arguments);
    EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.err;
  }
  const testing::CommandLineRun help = testing::RunCommandLine("--help");
  EXPECT_EQ(help.exitCode, 0);
  // Help that was asked for goes to standard output with status 0, unlike the refusals, which use
  // stderr.
  EXPECT_THAT(help.out, HasSubstr("host-message OBJECT METHOD [ARG]"));
  std::filesystem::remove_all(dir);
}

TEST(SimProgramTest, BundledDemoScriptRuns) {
  const std::string demo = std::string(BABYCARE_ASSETS_DIR) + "/scripts/demo.sim";
  std::ifstream in(demo);
  std::stringstream script;
  script << in.rdbuf();
  ProgramRun run = RunProgram("", script.str());
  EXPECT_EQ(run.exitCode, 0);
  // A demo file that can't be opened gives an empty script, which has no line that could fail;
  // this check is what notices it.
  EXPECT_FALSE(run.lines.empty());
}

}  // namespace
}  // namespace sim
