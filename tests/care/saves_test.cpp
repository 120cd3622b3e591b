// Pause and quit: every part of the care core writes its values and flushes.
#include <gtest/gtest.h>

#include "care_room.h"

namespace care {
namespace {

using room::MainPrefs;
using testing::CareRoom;

// Checks what reaches the preferences when the app is paused, quit or resumed, and what a saved
// room is charged later. The tests change values directly on the running room, send the engine
// event and read the stored keys back. No frame runs between the changes and the event, so the
// stored values must match what was set. Pause and quit go through the same checks, each in a new
// room.
enum class Leave { Pause, Quit };

TEST(CareSaveTest, PauseAndQuitStoreBarsExperienceLevelCoinsAndTheTime) {
  for (Leave leave : {Leave::Pause, Leave::Quit}) {
    SCOPED_TRACE(leave == Leave::Pause ? "pause" : "quit");
    CareRoom room("2024-03-01 12:00:30");
    room.Start(0.0f);
    for (int i = 0; i < MainPrefs::PROGRESS_COUNT; ++i) room.bar(i).progress = 10.5f * static_cast<float>(i + 1);
    room.expiriance().progress = 33.25f;
    room.main().level = 12;
    room.main().money = 345;
    // Moved on from the start time, so the saved fields must come from the moment of leaving.
    // Month, day, hour, minute and second all differ, so two swapped fields would show.
    room.clock().Set(testing::At("2024-03-02 08:09:10"));
    // A value other than 0, so that the 0 checked below proves the save resets it.
    room.prefs().SetInt(TimeSpanAlgorithm::LOADING_INFO_PREF, 5);
    const int flushes = room.store().FlushCount();

    if (leave == Leave::Pause)
      room.engine().SendAppPause(true);
    else
      room.engine().SendAppQuit();

    auto& p = room.prefs();
    for (int i = 0; i < MainPrefs::PROGRESS_COUNT; ++i)
      EXPECT_FLOAT_EQ(p.GetFloat(MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, i)), 10.5f * static_cast<float>(i + 1));
    EXPECT_FLOAT_EQ(p.GetFloat(MainPrefs::PREFS_EXPIRIANCE_PROGRESS), 33.25f);
    EXPECT_EQ(p.GetInt(MainPrefs::PREFS_LEVEL), 12);
    EXPECT_EQ(p.GetInt(MainPrefs::PREFS_MONEY), 345);
    EXPECT_EQ(p.GetInt(TimeSpanAlgorithm::TIME_PARSE_YEAR), 2024);
    EXPECT_EQ(p.GetInt(TimeSpanAlgorithm::TIME_PARSE_MONTH), 3);
    EXPECT_EQ(p.GetInt(TimeSpanAlgorithm::TIME_PARSE_DAY), 2);
    EXPECT_EQ(p.GetInt(TimeSpanAlgorithm::TIME_PARSE_HOUR), 8);
    EXPECT_EQ(p.GetInt(TimeSpanAlgorithm::TIME_PARSE_MIN), 9);
    EXPECT_EQ(p.GetInt(TimeSpanAlgorithm::TIME_PARSE_SEC), 10);
    EXPECT_EQ(p.GetInt(TimeSpanAlgorithm::LOADING_INFO_PREF), 0);
    EXPECT_GT(room.store().FlushCount(), flushes);
    // The first-start defaults written at start go to disk with the save.
    EXPECT_EQ(p.GetInt(MainPrefs::PREFS_FIRST_STRAT), 1);
  }
}

TEST(CareSaveTest, ResumingDoesNotSaveAgain) {
  CareRoom room;
  room.Start(0.0f);
  room.bar(MainPrefs::PROGRESS_MILK).progress = 40;
  room.engine().SendAppPause(true);
  const int flushes = room.store().FlushCount();
  // Changed only after the pause: had resuming saved, the stored 40 and 0 would read 80 and 50.
  room.bar(MainPrefs::PROGRESS_MILK).progress = 80;
  room.expiriance().progress = 50;
  room.engine().SendAppPause(false);
  EXPECT_EQ(room.store().FlushCount(), flushes);
  EXPECT_FLOAT_EQ(room.prefs().GetFloat("Progress_0"), 40);
  EXPECT_FLOAT_EQ(room.prefs().GetFloat(MainPrefs::PREFS_EXPIRIANCE_PROGRESS), 0);
}

TEST(CareSaveTest, ASavedRoomIsChargedTheTimeAwayWhenItStartsAgain) {
  CareRoom room("2024-03-01 10:00:00");
  room.Start(0.0f);
  room.bar(MainPrefs::PROGRESS_FUN).progress = 90;
  room.engine().SendAppPause(true);
  room.clock().Advance(3600);
  room.Start(0.0f);  // the room scene is created again, as after a mini-game
  EXPECT_DOUBLE_EQ(room.span().totalSeconds, 3600);
  // 3600 seconds at 72 per point cost 50 of the 90 points.
  EXPECT_NEAR(room.bar(MainPrefs::PROGRESS_FUN).progress, 90 - 50, 1e-4);
}

}  // namespace
}  // namespace care
