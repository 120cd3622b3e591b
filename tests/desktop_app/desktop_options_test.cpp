// The desktop game's command line: every bad option is one line on stderr
// and exit status 2; good ones land in the settings. The game's log lines go
// to the log file, never to the terminal; the player's language.
#include "desktop_options.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace desktop_app {
namespace {

TEST(LogFile, TakesTheGamesLogLinesAppendedOnePerLine) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "babycare_log_test.log";
  // Clears a file left by a run that stopped early, whose text would otherwise end up in the
  // comparison.
  std::filesystem::remove(file);
  {
    // The inner block closes this stream, so its line is on disk before the log opens the same
    // file.
    std::ofstream earlier(file);
    earlier << "an earlier run\n";
  }
  platform::Log log;
  // Logged before the file is attached, so it must be missing from the text read back: earlier
  // lines are not written later.
  log.Debug("before the file");
  ASSERT_TRUE(AppendLogTo(log, file.string()));
  log.Debug("赋值自身instance");
  log.Debug("awake()...");
  // The log is still alive here, so the lines can be read only if each was flushed when it was
  // written.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "an earlier run\n赋值自身instance\nawake()...\n");
  std::filesystem::remove(file);

  // A missing folder is not created; the call reports false.
  EXPECT_FALSE(AppendLogTo(log, (file.parent_path() / "no such folder" / "x.log").string()));
}

// The language: --lang (kept as the setting), else the setting, else the
// system's locale, else the game's own Chinese.
TEST(Language, ComesFromTheOptionTheSettingOrTheSystem) {
  struct Case {
    // Empty when no option was given.
    const char* option;
    const char* stored;
    const char* lang;  // LANG; LC_ALL and LC_MESSAGES unset
    const char* chosen;
    const char* storedAfter;
  };
  // In the first two rows the option wins and becomes the stored value, even over "en" in the
  // second. In the other rows the store stays as it was, so a language taken from the system is
  // not kept: "de_DE.UTF-8" chooses "en" and stores nothing.
  const Case cases[] = {
      {"en", "", "zh_CN.UTF-8", "en", "en"}, {"zh", "en", "en_GB.UTF-8", "zh", "zh"},
      {"", "en", "zh_CN.UTF-8", "en", "en"}, {"", "", "zh_TW.UTF-8", "zh", ""},
      {"", "", "de_DE.UTF-8", "en", ""},     {"", "", nullptr, "zh", ""},
      {"", "fr", "C.UTF-8", "en", "fr"},  // a stored value of no language counts as none
  };
  // Both outrank LANG in the usual locale rules, so values set on the machine would hide the ones
  // tried here.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + "/" + c.stored + "/" + (c.lang ? c.lang : "none"));
    c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
    platform::MemoryPreferenceStore prefs;
    // With an empty entry the key is never set, which differs from storing an empty string.
    if (*c.stored) prefs.SetString(kLanguagePref, c.stored);
    DesktopOptions options;
    options.language = c.option;
    EXPECT_EQ(ChooseLanguage(options, prefs), c.chosen);
    EXPECT_EQ(prefs.GetString(kLanguagePref), c.storedAfter);
  }
}

using ::testing::HasSubstr;

struct Parsed {
  // Empty when the game is to go on; otherwise the status to exit with.
  std::optional<int> exit;
  std::string err;
  DesktopOptions options;
};

// Parses "babycare" followed by `arguments`, catching what goes to stderr.
Parsed Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "babycare");
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, so the program name is put in first and the
  // vector must not change after this.
  for (std::string& a : arguments) argv.push_back(a.data());
  Parsed parsed;
  // Set beforehand so that a case fails over its own arguments and not over the assets.
  parsed.options.assetsRoot = BABYCARE_ASSETS_DIR;
  std::ostringstream err;
  std::streambuf* was = std::cerr.rdbuf(err.rdbuf());
  parsed.exit = ParseOptions(static_cast<int>(argv.size()), argv.data(), &parsed.options);
  // Must be undone before `err` goes out of scope, or std::cerr would keep writing to a buffer
  // that no longer exists.
  std::cerr.rdbuf(was);
  parsed.err = err.str();
  return parsed;
}

TEST(DesktopOptionsTest, EveryBadOptionIsOneLineAndStatus2) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("babycare-desktop-options-" + std::to_string(::getpid()));
  // The folder has to exist for the case that gives a folder as the script; its "missing" child is
  // never created, as the last case needs.
  std::filesystem::create_directories(dir);
  const struct {
    std::vector<std::string> arguments;
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--seed", "-1"}, "--seed \"-1\""},
      {{"--seed", "x"}, "--seed \"x\""},
      {{"--frames", "-1"}, "--frames \"-1\""},
      {{"--frames", "2.5"}, "--frames \"2.5\""},
      {{"--frames", "99999999999"}, "--frames"},
      {{"--screen", "640x480junk"}, "--screen"},
      {{"--screen", "99999999999x10"}, "--screen"},
      {{"--gl", "vulkan"}, "--gl"},
      {{"--lang", "fr"}, "--lang"},
      {{"--script", "a.sim"}, "--script needs --screenshot"},
      {{"--screenshot", "out.png", "--script", dir.string()}, "is a folder"},
      {{"--assets", (dir / "missing").string()}, "no such folder"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = Parse(c.arguments);
    const std::string shown = c.arguments.front();
    // An empty optional is unequal to any number, so an option that was wrongly accepted fails
    // here.
    EXPECT_EQ(parsed.exit, kExitFailure) << shown;
    // Exactly one line break: a second message or a usage text would fail.
    EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 1) << shown << ": " << parsed.err;
    // Searching backwards from position 0 can match only there, so this tests how the line begins.
    EXPECT_EQ(parsed.err.rfind("babycare: ", 0), 0u) << shown << ": " << parsed.err;
    EXPECT_THAT(parsed.err, HasSubstr(c.mentions)) << shown;
  }
  std::filesystem::remove_all(dir);
}

TEST(DesktopOptionsTest, GoodOptionsLandInTheSettings) {
  // The seed is 2^64 - 1, the largest unsigned 64-bit value, which a signed parse could not hold.
  // Zero frames is accepted, while -1 is among the bad options.
  const Parsed parsed = Parse({"--seed", "18446744073709551615", "--screen", "800x600", "--screenshot", "out.png",
                               "--frames", "0", "--gl", "es", "--lang", "en", "--log", "game.log"});
  EXPECT_EQ(parsed.exit, std::nullopt) << parsed.err;
  EXPECT_EQ(parsed.options.seed, UINT64_MAX);
  EXPECT_EQ(parsed.options.width, 800);
  EXPECT_EQ(parsed.options.height, 600);
  EXPECT_EQ(parsed.options.frames, 0);
  EXPECT_EQ(parsed.options.gl, platform::desktop::GlRequest::EsOnly);
  EXPECT_EQ(parsed.options.language, "en");
  EXPECT_EQ(parsed.options.logFile, "game.log");
  EXPECT_EQ(Parse({}).options.seed, std::nullopt) << "no --seed: the clock gives one";
}

// A screenshot's visit sends packets only when the port is asked for.
TEST(DesktopOptionsTest, AVisitPortGivenIsKnownFromTheDefault) {
  // The port given equals the default on purpose: the number cannot tell the two cases apart, only
  // the flag can.
  const Parsed given = Parse({"--visit-port", "25000"});
  EXPECT_EQ(given.exit, std::nullopt) << given.err;
  EXPECT_TRUE(given.options.visitPortGiven);
  EXPECT_EQ(given.options.visitPort, 25000);
  const Parsed absent = Parse({});
  EXPECT_FALSE(absent.options.visitPortGiven);
  EXPECT_EQ(absent.options.visitPort, 25000);
}

}  // namespace
}  // namespace desktop_app
