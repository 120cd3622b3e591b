// What the desktop game tells the player about its store: a first failed
// save on stderr and in a small strip that goes away by itself; a path that
// is no store ends the game before any window opens.
#include "save_notice.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../support/temp_folder.h"
#include "desktop_app_fixture.h"
#include "game_window.h"
#include "platform/core/preference_store.h"
#include "platform/store/sqlite_preference_store.h"

namespace desktop_app {
namespace {

using testing::DesktopAppTest;
using ::testing::HasSubstr;

// Covers store trouble at two moments. During play, the fixture runs the engine on a memory store
// whose flushes can be made to fail; SavePrefs triggers the notice and Update runs down its time.
// At start-up, RunGameWindow is called directly with a preferences path it has to refuse, and the
// exit code is checked.
class SaveNoticeTest : public DesktopAppTest {
 protected:
  void SetUp() override {
    auto store = std::make_unique<platform::MemoryPreferenceStore>();
    // Taken before the move below, which leaves the local pointer empty. It is valid only as long
    // as the engine keeps the store.
    prefs = store.get();
    Start(app::GameScenes(), std::move(store));
    notice.Attach(*engine, console);
  }
  // A strip that does not exist counts as inactive, so this can be asked before any save has
  // failed.
  bool StripActive() const {
    const platform::SceneObject* root = engine->FindAny(SaveNotice::kObjectName);
    return root && root->activeSelf();
  }

  platform::MemoryPreferenceStore* prefs = nullptr;  // owned by the engine
  std::ostringstream console;
  SaveNotice notice;
};

TEST_F(SaveNoticeTest, TheFirstFailedSaveIsToldOnceAndTheStripGoesAwayByItself) {
  EXPECT_TRUE(engine->SavePrefs());
  EXPECT_FALSE(notice.shown());
  EXPECT_FALSE(StripActive());

  prefs->FailFlushes("preferences: could not write /data/prefs.sqlite: disk I/O error");
  EXPECT_FALSE(engine->SavePrefs());
  // The second failure still returns false, but the exact comparison of the console text below
  // would catch a second message.
  EXPECT_FALSE(engine->SavePrefs());
  EXPECT_EQ(console.str(),
            "babycare: preferences: could not write /data/prefs.sqlite: disk I/O error"
            " (play goes on; later failures are only logged)\n");
  EXPECT_TRUE(notice.shown());
  EXPECT_TRUE(StripActive());
  EXPECT_THAT(notice.text(), HasSubstr("/data/prefs.sqlite: disk I/O error"));

  ASSERT_TRUE(engine->LoadSceneNow(app::kRoomScene));
  EXPECT_TRUE(StripActive()) << "kept over a scene change";
  // Half a second short of the limit the strip still shows; the next step of 1.0 takes the total
  // half a second past it.
  notice.Update(SaveNotice::kShownSeconds - 0.5);
  EXPECT_TRUE(notice.shown());
  notice.Update(1.0);
  EXPECT_FALSE(notice.shown());
  EXPECT_FALSE(StripActive());
}

TEST(DesktopStoreTest, APathThatIsNotAFileEndsTheGameWithStatusTwoBeforeAnyWindow) {
  test_support::TempFolder folder;
  const std::filesystem::path fifo = folder.path() / "prefs.sqlite";
  // A named pipe exists at the path but is no regular file.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  DesktopOptions options;
  options.prefsFile = fifo.string();
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  EXPECT_EQ(RunGameWindow(options), kExitFailure);
  // The refused path must be left as it was: still a pipe, neither deleted nor replaced by a new
  // store.
  EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
}

// Two copies on one store would each bank pay-outs over the other's.
TEST(DesktopStoreTest, AStoreInUseByAnotherCopyEndsTheGameWithStatusTwoBeforeAnyWindow) {
  test_support::TempFolder folder;
  const std::filesystem::path file = folder.path() / "prefs.sqlite";
  std::ostringstream said;
  // Stays open while RunGameWindow tries the same file, which makes it the other copy.
  auto first = platform::SqlitePreferenceStore::Open(file, said);
  ASSERT_NE(first, nullptr) << said.str();
  first->SetInt("coins", 44);
  DesktopOptions options;
  options.prefsFile = file.string();
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  EXPECT_EQ(RunGameWindow(options), kExitFailure);
  // A changed value gives the flush something to write, so its success shows that the refused
  // start did not disturb the first store.
  first->SetInt("coins", 68);
  EXPECT_TRUE(first->Flush().ok()) << "the first copy plays on";
}

}  // namespace
}  // namespace desktop_app
