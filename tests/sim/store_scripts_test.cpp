// The runner and its store file: a path that is no store ends the run before
// it starts, and a store that cannot be written is told once on stderr.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
  EXPECT_FALSE(run.runner.Start());
  EXPECT_THAT(run.diagnostics.str(), HasSubstr(fifo.string() + " is a FIFO, not a regular file"));
}

TEST(SimStoreTest, TheFirstFailedSaveOfARunIsToldOnceOnStderr) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.sqlite";
  {
    std::ostringstream ignored;
    ASSERT_NE(platform::SqlitePreferenceStore::Open(file, ignored), nullptr);
  }
  // A store that refuses every write, as a full or read-only disk would.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);

  StoreRun run(file);
  ASSERT_TRUE(run.runner.Start());
  std::istringstream script("set-pref a int 1\nsave\nset-pref b int 2\nsave\nquit\n");
  run.runner.RunScript(script);

  EXPECT_EQ(run.runner.errorCount(), 2) << "each failed save command is an error line";
  const std::string told = run.diagnostics.str();
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_THAT(told, HasSubstr(file.string()));
  EXPECT_THAT(told, HasSubstr("disk full"));
}

}  // namespace
}  // namespace sim
