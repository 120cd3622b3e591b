// The experience bar: level-ups, the level-up form and its reward.
#include "care/expiriance.h"

#include <cmath>

#include <gtest/gtest.h>

#include "care_room.h"
#include "platform/media/rendering.h"

namespace care {
namespace {

using room::MainPrefs;
using testing::CareRoom;

// One table row: the level and bar put in the store before the room starts, then the level, the
// bar and the state of the form expected after the start.
struct LevelCase {
  const char* what;
  int level;         // stored
  float experience;  // stored
  int newLevel;
  float newExperience;
  bool formOpens;
};

TEST(ExperienceLevelTest, RunningOverTheTopGainsOneLevelAndOpensTheLevelUpForm) {
  // 100.9 itself is still within the bar; a level is gained above it. The gain is one level
  // whatever the overshoot, and the bar restarts at 0: a stored 300 at level 1 gives level 2, not
  // 3.
  const LevelCase cases[] = {
      {"exactly the top does not level", 1, 100.9f, 1, 100.9f, false},
      {"just above the top levels", 1, 100.91f, 2, 0, true},
      {"300 gives one level, the rest is dropped", 1, 300, 2, 0, true},
      {"98 reaches the top level", 98, 101, 99, 0, true},
      {"99 stays and the bar stays full", 99, 101, 99, 100.9f, true},
      {"a stored 150 counts as 99", 150, 500, 99, 100.9f, true},
      {"below the top nothing happens", 40, 55, 40, 55, false},
      {"a negative stored value starts empty", 40, -30, 40, 0, false},
      {"minus infinity starts empty", 40, -INFINITY, 40, 0, false},
      {"a stored level below 1 counts as 1", -7, 101, 2, 0, true},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.what);
    CareRoom room;
    // Without this flag the start would put the first-start defaults over the stored level and
    // money, and the rows would no longer test their own values.
    room.prefs().SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
    room.prefs().SetInt(MainPrefs::PREFS_LEVEL, c.level);
    // A balance other than 0 tells a reward of 0 coins apart from money that was reset.
    room.prefs().SetInt(MainPrefs::PREFS_MONEY, 120);
    room.prefs().SetFloat(MainPrefs::PREFS_EXPIRIANCE_PROGRESS, c.experience);
    room.Start(0.0f);
    EXPECT_EQ(room.main().level, c.newLevel);
    EXPECT_FLOAT_EQ(room.expiriance().progress, c.newExperience);
    EXPECT_EQ(room.Shown("Level_Text"), std::to_string(c.newLevel));
    platform::SceneObject* levelUp = room.forms().Panel(MainPrefs::FORM_LEVELUP);
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(levelUp->activeInHierarchy(), c.formOpens);
    EXPECT_EQ(room.main().money, 120) << "the level-up reward is 0 coins";
    EXPECT_EQ(room.Shown("Money_Text"), "120");
    // "?" is what the label reads as long as the form has not opened; opening it writes the
    // reward.
    EXPECT_EQ(room.Shown("Reward_Text"), c.formOpens ? "0" : "?");
  }
}

TEST(ExperienceLevelTest, AtTheTopLevelEveryOverrunOpensTheFormAgain) {
  CareRoom room;
  room.prefs().SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
  room.prefs().SetInt(MainPrefs::PREFS_LEVEL, 99);
  room.Start(0.0f);
  room.expiriance().progress = 102;
  room.Frame(0.1f);
  // Hidden in between, so the open form seen at the end can come only from the second overrun.
  room.forms().HideForms();
  room.expiriance().progress = 105;
  room.Frame(0.1f);
  EXPECT_TRUE(room.forms().Panel(MainPrefs::FORM_LEVELUP)->activeInHierarchy());
  EXPECT_EQ(room.main().level, 99);
  EXPECT_FLOAT_EQ(room.expiriance().progress, 100.9f);
}

TEST(ExperienceLevelTest, FillingBarsCarryTheBarOverTheTopAtRunTime) {
  CareRoom room;
  room.prefs().SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
  room.prefs().SetInt(MainPrefs::PREFS_LEVEL, 1);
  room.prefs().SetFloat(MainPrefs::PREFS_EXPIRIANCE_PROGRESS, 100);
  room.Start(0.0f);
  room.bar(MainPrefs::PROGRESS_MILK).progressMultiply = true;
  room.Frame(0.2f);  // +1.63: above the top, checked next frame
  // A frame of no length adds nothing to the bar, so the level-up comes from the 101.63 reached
  // before, and the restarted bar still reads exactly 0%.
  room.Frame(0.0f);
  EXPECT_EQ(room.main().level, 2);
  EXPECT_EQ(room.Shown("Expiriance_0_Text"), "0%");
}

TEST(ExperienceDisplayTest, ShowsTheWholePercentInItsTextsAndPicture) {
  CareRoom room;
  // No first-start flag is set here, yet the value survives: the first-start defaults leave the
  // experience alone.
  room.prefs().SetFloat(MainPrefs::PREFS_EXPIRIANCE_PROGRESS, 42.7f);
  room.Start(0.0f);
  EXPECT_EQ(room.Shown("Expiriance_0_Text"), "42%");
  EXPECT_EQ(room.Shown("Expiriance_0_Text_Contour_3"), "42%");
  // The fraction is cut, not rounded, and each picture covers five points: 42.7 reads 42, and 42 /
  // 5 gives picture 8.
  EXPECT_EQ(room.Object("Expiriance_0").Get<platform::Renderer>()->material.mainTexture, "progress_exp_08");
}

}  // namespace
}  // namespace care
