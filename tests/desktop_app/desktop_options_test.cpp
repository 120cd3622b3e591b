// The desktop's options: the game's log lines go to the log file, never to
// the terminal.
#include "desktop_options.h"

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

}  // namespace
}  // namespace desktop_app
