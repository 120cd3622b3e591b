// The desktop game's command line: every bad option is one line on stderr
// and exit status 2; good ones land in the settings.
#include "desktop_options.h"

#include <unistd.h>

#include <algorithm>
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

using ::testing::HasSubstr;

struct Parsed {
  std::optional<int> exit;
  std::string err;
  DesktopOptions options;
};

// Parses "babycare" followed by `arguments`, catching what goes to stderr.
Parsed Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "babycare");
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  Parsed parsed;
  parsed.options.assetsRoot = BABYCARE_ASSETS_DIR;
  std::ostringstream err;
  std::streambuf* was = std::cerr.rdbuf(err.rdbuf());
  parsed.exit = ParseOptions(static_cast<int>(argv.size()), argv.data(), &parsed.options);
  std::cerr.rdbuf(was);
  parsed.err = err.str();
  return parsed;
}

TEST(DesktopOptionsTest, EveryBadOptionIsOneLineAndStatus2) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("babycare-desktop-options-" + std::to_string(::getpid()));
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
      {{"--script", "a.sim"}, "--script needs --screenshot"},
      {{"--screenshot", "out.png", "--script", dir.string()}, "is a folder"},
      {{"--assets", (dir / "missing").string()}, "no such folder"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = Parse(c.arguments);
    const std::string shown = c.arguments.front();
    EXPECT_EQ(parsed.exit, kExitFailure) << shown;
    EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 1) << shown << ": " << parsed.err;
    EXPECT_EQ(parsed.err.rfind("babycare: ", 0), 0u) << shown << ": " << parsed.err;
    EXPECT_THAT(parsed.err, HasSubstr(c.mentions)) << shown;
  }
  std::filesystem::remove_all(dir);
}

TEST(DesktopOptionsTest, GoodOptionsLandInTheSettings) {
  const Parsed parsed = Parse({"--seed", "18446744073709551615", "--screen", "800x600", "--screenshot", "out.png",
                               "--frames", "0", "--gl", "es"});
  EXPECT_EQ(parsed.exit, std::nullopt) << parsed.err;
  EXPECT_EQ(parsed.options.seed, UINT64_MAX);
  EXPECT_EQ(parsed.options.width, 800);
  EXPECT_EQ(parsed.options.height, 600);
  EXPECT_EQ(parsed.options.frames, 0);
  EXPECT_EQ(parsed.options.gl, platform::desktop::GlRequest::EsOnly);
  EXPECT_EQ(Parse({}).options.seed, std::nullopt) << "no --seed: the clock gives one";
}

}  // namespace
}  // namespace desktop_app
