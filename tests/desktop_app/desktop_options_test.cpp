// The desktop's options: the game's log lines go to the log file, never to
// the terminal; the player's language.
#include "desktop_options.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace desktop_app {
namespace {

TEST(LogFile, TakesTheGamesLogLinesAppendedOnePerLine) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "babycare_log_test.log";
  std::filesystem::remove(file);
  {
    std::ofstream earlier(file);
    earlier << "an earlier run\n";
  }
  platform::Log log;
  log.Debug("before the file");
  ASSERT_TRUE(AppendLogTo(log, file.string()));
  log.Debug("赋值自身instance");
  log.Debug("awake()...");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "an earlier run\n赋值自身instance\nawake()...\n");
  std::filesystem::remove(file);

  EXPECT_FALSE(AppendLogTo(log, (file.parent_path() / "no such folder" / "x.log").string()));
}

// The language: --lang (kept as the setting), else the setting, else the
// system's locale, else the game's own Chinese.
TEST(Language, ComesFromTheOptionTheSettingOrTheSystem) {
  struct Case {
    const char* option;
    const char* stored;
    const char* lang;  // LANG; LC_ALL and LC_MESSAGES unset
    const char* chosen;
    const char* storedAfter;
  };
  const Case cases[] = {
      {"en", "", "zh_CN.UTF-8", "en", "en"}, {"zh", "en", "en_GB.UTF-8", "zh", "zh"},
      {"", "en", "zh_CN.UTF-8", "en", "en"}, {"", "", "zh_TW.UTF-8", "zh", ""},
      {"", "", "de_DE.UTF-8", "en", ""},     {"", "", nullptr, "zh", ""},
      {"", "fr", "C.UTF-8", "en", "fr"},  // a stored value of no language counts as none
  };
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + "/" + c.stored + "/" + (c.lang ? c.lang : "none"));
    c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
    platform::MemoryPreferenceStore prefs;
    if (*c.stored) prefs.SetString(kLanguagePref, c.stored);
    DesktopOptions options;
    options.language = c.option;
    EXPECT_EQ(ChooseLanguage(options, prefs), c.chosen);
    EXPECT_EQ(prefs.GetString(kLanguagePref), c.storedAfter);
  }
}

}  // namespace
}  // namespace desktop_app
