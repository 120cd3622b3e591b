// The runner and its store file: a path that is no store ends the run before
// it starts, and a store that cannot be written is told once on stderr.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../support/fault_vfs.h"
#include "../support/temp_folder.h"
#include "platform/store/sqlite_preference_store.h"
#include "sim_runner.h"
#include "sim_test_support.h"

namespace sim {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using ::testing::HasSubstr;
using testing::RunProgram;

// A runner on the store at `file`, writing its diagnostics to `diagnostics`.
struct StoreRun {
  explicit StoreRun(const fs::path& file) : runner(Options(file), out, diagnostics) {}
  static SimOptions Options(const fs::path& file) {
    SimOptions options;
    options.prefsFile = file.string();
    options.assetsRoot = BABYCARE_ASSETS_DIR;
    return options;
  }
  std::ostringstream out, diagnostics;
  SimRunner runner;
};

TEST(SimStoreTest, APathThatIsNotAFileEndsTheRunWithStatusTwoAndStaysAsItWas) {
  TempFolder folder;
  const fs::path fifo = folder.path() / "prefs.sqlite";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  EXPECT_EQ(RunProgram("--prefs " + fifo.string(), "scene\n").exitCode, 2);
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << "nothing made";

  StoreRun run(fifo);
  const platform::Status started = run.runner.Start();
  EXPECT_FALSE(started);
  EXPECT_THAT(started.message(), HasSubstr(fifo.string() + " is a FIFO, not a regular file")) << "the one line";
}

TEST(SimStoreTest, TheFirstFailedSaveOfARunIsToldOnceOnStderr) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.sqlite";
  {
    std::ostringstream ignored;
    ASSERT_NE(platform::SqlitePreferenceStore::Open(file, ignored), nullptr);
  }
  test_support::FaultVfs vfs;  // outlives the runner's connection
  StoreRun run(file);
  ASSERT_TRUE(run.runner.Start());
  vfs.Arm({1, SQLITE_FULL, true});  // from now on the disk is full
  std::istringstream script("set-pref a int 1\nsave\nset-pref b int 2\nsave\nquit\n");
  run.runner.RunScript(script);

  EXPECT_EQ(run.runner.errorCount(), 2) << "each failed save command is an error line";
  const std::string told = run.diagnostics.str();
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_THAT(told, HasSubstr(file.string()));
  EXPECT_THAT(told, HasSubstr("disk is full"));
}

// Two runners on one store would each bank their pay-outs over the other's.
TEST(SimStoreTest, ASecondRunnerOnAStoreInUseEndsWithStatusTwo) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.sqlite";
  StoreRun first(file);
  ASSERT_TRUE(first.runner.Start());

  EXPECT_EQ(RunProgram("--prefs " + file.string(), "scene\n").exitCode, 2);
  StoreRun second(file);
  const platform::Status started = second.runner.Start();
  EXPECT_FALSE(started);
  EXPECT_THAT(started.message(), HasSubstr(file.string() + ": already in use by another copy (pid "));
  EXPECT_EQ(started.message().find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(second.diagnostics.str(), "");
}

}  // namespace
}  // namespace sim
