// The game as a process, started as a player or a script starts it, on SDL's
// offscreen video and dummy sound: how it ends when told to from outside,
// and what a screenshot that cannot be written leaves behind.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/sqlite_preference_store.h"
#include "room/main_prefs.h"
#include "temp_folder.h"

namespace desktop_app {
namespace {

using test_support::TempFolder;

// A generous cap on every wait, so a game that hangs fails the test instead
// of the run; nothing is measured against it.
constexpr auto kPatience = std::chrono::seconds(120);

// `babycare` with `args`, its standard error into `errors`; `inChild` runs in
// the child just before the game starts (limits, say).
pid_t StartGame(
    const std::vector<std::string>& args, const std::filesystem::path& errors,
    const std::function<void()>& inChild = [] {}) {
  const pid_t child = fork();
  if (child != 0) return child;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  freopen("/dev/null", "w", stdout);
  freopen(errors.c_str(), "w", stderr);
  inChild();
  std::vector<char*> argv{const_cast<char*>(BABYCARE_DESKTOP_PATH)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(BABYCARE_DESKTOP_PATH, argv.data());
  _exit(127);
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits until `file` holds `text`; false when the game ended or never did.
bool WaitForText(pid_t game, const std::filesystem::path& file, const std::string& text) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < until) {
    if (ReadAll(file).find(text) != std::string::npos) return true;
    if (waitpid(game, nullptr, WNOHANG) == game) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The game's wait status; a game still running after kPatience is killed.
int WaitForEnd(pid_t game) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  while (waitpid(game, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ADD_FAILURE() << "the game did not end";
      kill(game, SIGKILL);
      waitpid(game, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return status;
}

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// A terminal that closes, a shutdown, Ctrl+C: each ends the game as closing
// its window does. The room's quit save (the bars, the experience, the
// time of leaving) is in the store, and the game exits 0.
TEST(GameProcess, AQuitSignalSavesTheRoomBeforeTheGameEnds) {
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    const TempFolder dir("babycare-quit");
    const std::filesystem::path store = dir / "prefs.sqlite", errors = dir / "errors.txt";
    const pid_t game = StartGame({"--prefs", store.string(), "--room", "--verbose", "--screen", "320x180"}, errors);
    ASSERT_GT(game, 0);
    // The frame report names the scene once the room has played five seconds.
    const bool inRoom = WaitForText(game, errors, "scene Main");
    kill(game, signal);
    const int status = WaitForEnd(game);
    ASSERT_TRUE(inRoom) << ReadAll(errors);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Describe(status) << "\n" << ReadAll(errors);

    std::ostringstream diagnostics;
    const auto prefs = platform::SqlitePreferenceStore::Open(store, diagnostics);
    ASSERT_TRUE(prefs) << diagnostics.str();
    for (const std::string& key : {room::MainPrefs::Indexed(room::MainPrefs::GAMEOBJECT_PROGRESS, 0),
                                   room::MainPrefs::Indexed(room::MainPrefs::GAMEOBJECT_PROGRESS, 3),
                                   std::string(room::MainPrefs::GAMEOBJECT_EXPIRIANCE), std::string("Time_Parse_Year")})
      EXPECT_TRUE(prefs->HasKey(key)) << key << " was not saved";
  }
}

// A screenshot that cannot be written whole: a device that takes nothing
// (/dev/full) or a file that outgrows its limit part-way (as a full disk
// does). Either way one line says so, the game exits 1, no cut-short PNG
// stays, and the device stays a device.
TEST(GameProcess, AScreenshotThatCannotBeWrittenLeavesNoFileAndExitsOne) {
  const TempFolder dir("babycare-shot");
  struct Case {
    std::filesystem::path file;
    rlim_t sizeLimit;  // bytes a file may grow to; RLIM_INFINITY: no limit
  };
  const Case cases[] = {{"/dev/full", RLIM_INFINITY}, {dir / "cut.png", 1024}};
  for (const Case& c : cases) {
    if (!std::filesystem::exists(c.file.parent_path())) continue;
    SCOPED_TRACE(c.file.string());
    const std::filesystem::path errors = dir / "errors.txt";
    const pid_t game =
        StartGame({"--screenshot", c.file.string(), "--frames", "1", "--screen", "320x180"}, errors, [&] {
          signal(SIGXFSZ, SIG_IGN);  // past the limit a write fails instead
          const rlimit limit{c.sizeLimit, c.sizeLimit};
          setrlimit(RLIMIT_FSIZE, &limit);
        });
    ASSERT_GT(game, 0);
    const int status = WaitForEnd(game);
    const std::string said = ReadAll(errors);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << Describe(status) << "\n" << said;
    EXPECT_NE(said.find("babycare: cannot write " + c.file.string()), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    if (c.file == "/dev/full")
      EXPECT_TRUE(std::filesystem::is_character_file(c.file));
    else
      EXPECT_FALSE(std::filesystem::exists(c.file));
  }
}

}  // namespace
}  // namespace desktop_app
