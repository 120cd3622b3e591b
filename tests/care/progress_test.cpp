// Need bars: the charge of the time away, filling and decay, clamping, what
// the bar shows, and the experience it feeds.
#include "care/progress.h"

#include <gtest/gtest.h>

#include "care_room.h"
#include "platform/media/rendering.h"

namespace care {
namespace {

using room::MainPrefs;
using testing::CareRoom;

constexpr int kMilk = MainPrefs::PROGRESS_MILK;
constexpr int kDiaper = MainPrefs::PROGRESS_DIAPER;
constexpr int kFun = MainPrefs::PROGRESS_FUN;
constexpr int kSleep = MainPrefs::PROGRESS_SLEEP;

// The name of the bar's object. It serves as the preference key of the stored value too, and with
// "_Text" added it names the label.
std::string BarName(int index) { return MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, index); }

// One start of the room: what was stored, when it was saved and what the clock says now, followed
// by the value and the text expected.
struct ChargeCase {
  const char* what;
  int bar;
  float stored;
  int sleepPref;  // stored under "Sleep_Pref"
  const char* saved;  // null: the very first start
  const char* now;
  float progress;
  const char* shown;
};

// The charge is the time away divided by 72 seconds, then held within 0 and 100.9. Two hours are
// 7200 / 72 = 100 points, so 30 falls to 0, or rises to the top for the sleep bar of a sleeping
// baby. Twelve minutes are 10 points, across midnight as well.
TEST(NeedBarChargeTest, TimeAwayIsChargedOnceWhenTheRoomStarts) {
  const ChargeCase cases[] = {
      {"30 after two hours clamps to 0", kMilk, 30, 0, "2024-03-01 10:00:00", "2024-03-01 12:00:00", 0, "0%"},
      {"a sleeping baby's sleep bar gains and fills", kSleep, 30, 1, "2024-03-01 10:00:00", "2024-03-01 12:00:00",
       100.9f, "100%"},
      {"an awake baby's sleep bar decays", kSleep, 30, 0, "2024-03-01 10:00:00", "2024-03-01 12:00:00", 0, "0%"},
      {"only a stored 1 counts as asleep", kSleep, 30, 2, "2024-03-01 10:00:00", "2024-03-01 10:12:00", 20, "20%"},
      {"being asleep does not help the other bars", kDiaper, 80, 1, "2024-03-01 10:00:00", "2024-03-01 10:12:00",
       70, "70%"},
      {"one point per 72 seconds", kFun, 80, 0, "2024-03-01 23:58:00", "2024-03-02 00:10:00", 70, "70%"},
      {"a clock set back charges nothing", kDiaper, 50, 0, "2024-03-01 14:00:00", "2024-03-01 12:00:00", 50, "50%"},
      {"a clock set back does not drain a sleeping baby", kSleep, 50, 1, "2024-03-01 14:00:00",
       "2024-03-01 12:00:00", 50, "50%"},
      {"the very first start charges nothing", kMilk, 50, 0, nullptr, "2024-03-01 12:00:00", 50, "50%"},
  };
  for (const ChargeCase& c : cases) {
    SCOPED_TRACE(c.what);
    CareRoom room(c.now);
    // Without a saved time there is no span to charge, which is how the first start is set up.
    if (c.saved) room.SavedAt(c.saved);
    room.prefs().SetFloat(BarName(c.bar), c.stored);
    // The row with 2 decays from 30 to 20, so the flag is compared with 1 and not merely tested
    // for being other than 0.
    room.prefs().SetInt(MainPrefs::PREFS_SLEEP, c.sleepPref);
    room.Start(0.0f);
    EXPECT_FLOAT_EQ(room.bar(c.bar).progress, c.progress);
    EXPECT_EQ(room.Shown(BarName(c.bar) + "_Text"), c.shown);
  }
}

TEST(NeedBarChargeTest, TheFunBarLoadsWhatAMiniGameStoredUnderTheSharedKey) {
  CareRoom room;
  // The key to which a mini-game's pay-out adds its fun points. No saved time is set, so the value
  // arrives without a charge.
  room.prefs().SetFloat(MainPrefs::PREFS_FUN_PROGRESS, 64.5f);
  room.Start(0.0f);
  EXPECT_FLOAT_EQ(room.bar(kFun).progress, 64.5f);
}

TEST(NeedBarChargeTest, ADamagedStoredValueLoadsAsEmpty) {
  CareRoom room;
  // NaN fails every ordered comparison, so a clamp built on less and greater alone can let it
  // through; it has to come out as a plain 0.
  room.prefs().SetFloat(BarName(kMilk), std::numeric_limits<float>::quiet_NaN());
  room.Start(0.0f);
  EXPECT_EQ(room.bar(kMilk).progress, 0.0f);
  EXPECT_EQ(room.Shown(BarName(kMilk) + "_Text"), "0%");
}

// A bar set by hand, run for a number of equal frames, and the value and filling state it must end
// with.
struct FrameCase {
  const char* what;
  float start;
  bool filling;
  float dt;
  int frames;
  float progress;
  bool stillFilling;
};

// Decay is 1/72 point a second: 144 frames of 0.5 seconds take one point. Filling at 40 a second
// adds 4 points per 0.1-second frame, so 25 frames reach 100, which is still below the top. The
// 26th would make 104, so the bar is cut to 100.9 and its filling ends.
TEST(NeedBarFrameTest, FillsAndDecaysByFrameTimeWithinItsBounds) {
  const FrameCase cases[] = {
      {"decays one point in 72 seconds", 50, false, 0.5f, 144, 49, false},
      {"fills 40 points a second", 10, true, 0.25f, 4, 50, true},
      {"empty to full in about 2.5 seconds", 0, true, 0.1f, 25, 100, true},
      {"a full bar stops filling by itself", 0, true, 0.1f, 26, 100.9f, false},
      {"never below empty", 0.01f, false, 1.0f, 3, 0, false},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    CareRoom room;
    room.Start(0.0f);
    Progress& bar = room.bar(kDiaper);
    // Set after the start, so neither loading nor the charge for time away can alter it.
    bar.progress = c.start;
    bar.progressMultiply = c.filling;
    for (int i = 0; i < c.frames; ++i) room.Frame(c.dt);
    // A tolerance, because up to 144 small float steps add up their rounding errors.
    EXPECT_NEAR(bar.progress, c.progress, 1e-3f);
    EXPECT_EQ(bar.progressMultiply, c.stillFilling);
  }
}

TEST(NeedBarFrameTest, AFullBarToldToFillEarnsExperienceForOneStepOnly) {
  CareRoom room;
  room.Start(0.0f);
  Progress& bar = room.bar(kMilk);
  // Already at the top, so the coming frame has nothing to fill and yet still counts as a filling
  // step.
  bar.progress = Progress::maxProgress;
  bar.progressMultiply = true;
  room.Frame(0.1f);
  EXPECT_FLOAT_EQ(bar.progress, Progress::maxProgress);
  EXPECT_FALSE(bar.progressMultiply);
  // Level 1 with the milk bar's divisor of 12 earns 98 / 12 a second, so 0.1 seconds bring about
  // 0.82.
  EXPECT_FLOAT_EQ(room.expiriance().progress, 0.1f * 98.0f / 12.0f);
  room.Frame(0.1f);
  EXPECT_FLOAT_EQ(room.expiriance().progress, 0.1f * 98.0f / 12.0f);
  // With the filling over, the second frame earns nothing and the bar goes back to its normal
  // decay.
  EXPECT_LT(bar.progress, Progress::maxProgress);
}

struct RateCase {
  int level;
  float divisor;
  float perSecond;
};

// The rate is the distance to level 99 divided by the bar's divisor: (99 - 1) / 12 is about 8.17 a
// second, (99 - 98) / 12 about 0.08, and at 99 it is 0.
TEST(NeedBarFrameTest, AFillingBarFeedsExperienceTheFasterTheLowerTheLevel) {
  const RateCase cases[] = {
      {1, 12, 98.0f / 12.0f},   // about 8.17 a second
      {98, 12, 1.0f / 12.0f},
      {99, 12, 0},              // the top level earns nothing
      {150, 12, 0},             // capped to 99 when loaded
      {1, 1000, 0.098f},        // the fun bar while the baby crawls
      {1, 0, 0},                // a zero divisor earns nothing instead of infinity
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " divisor " << c.divisor);
    CareRoom room;
    room.prefs().SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
    room.prefs().SetInt(MainPrefs::PREFS_LEVEL, c.level);
    room.Start(0.0f);
    Progress& bar = room.bar(kFun);
    bar.expirianceConst = c.divisor;
    bar.progressMultiply = true;
    EXPECT_FLOAT_EQ(bar.CalculateExpiriance(), c.perSecond);
    // Half a second fills 20 points, so the bar stays below its top and earns for the whole frame;
    // the experience reaches 4.08 at most, far from a level-up.
    room.Frame(0.5f);
    EXPECT_FLOAT_EQ(room.expiriance().progress, 0.5f * c.perSecond);
  }
}

struct ShowCase {
  float value;
  const char* text;
  int picture;
};

// The percent is cut to a whole number and divided by five for the picture: 57.5 gives 57 and
// picture 11, 99.99 stays at 99 and picture 19, and 100.9 gives 100 and picture 20.
TEST(NeedBarDisplayTest, ShowsTheWholePercentAndOnePicturePerFivePoints) {
  const ShowCase cases[] = {
      {0, "0%", 0}, {4.99f, "4%", 0}, {5, "5%", 1}, {57.5f, "57%", 11}, {99.99f, "99%", 19}, {100.9f, "100%", 20},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.value);
    CareRoom room;
    room.Start(0.0f);
    room.bar(kSleep).progress = c.value;
    // A frame of no length redraws the bar without any decay, which would turn 5 into 4.99 and
    // change both text and picture.
    room.Frame(0.0f);
    const std::string name = BarName(kSleep);
    EXPECT_EQ(room.Shown(name + "_Text"), c.text);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(room.Shown(name + "_Text_Contour_" + std::to_string(j)), c.text) << j;
    const auto* renderer = room.Object(name).Get<platform::Renderer>();
    ASSERT_NE(renderer, nullptr);
    // at() throws on an index beyond the list instead of reading past its end.
    EXPECT_EQ(renderer->material.mainTexture, room.bar(kSleep).progressBar.at(c.picture));
  }
}

TEST(NeedBarDisplayTest, OneBarFollowsItsValueFrameByFrameUpAndDown) {
  // The texts and the picture are written when the whole percent changes:
  // steps within a percent, across a picture step and back down all show.
  const ShowCase steps[] = {
      {57.5f, "57%", 11}, {57.9f, "57%", 11}, {60, "60%", 12}, {60.4f, "60%", 12}, {4.99f, "4%", 0}, {5, "5%", 1},
  };
  // One room for all steps, unlike the test above: each step starts from what the previous one
  // displayed, so a missed refresh leaves the old text or picture behind.
  CareRoom room;
  room.Start(0.0f);
  const std::string name = BarName(kSleep);
  for (const ShowCase& c : steps) {
    SCOPED_TRACE(c.value);
    room.bar(kSleep).progress = c.value;
    room.Frame(0.0f);
    EXPECT_EQ(room.Shown(name + "_Text"), c.text);
    EXPECT_EQ(room.Shown(name + "_Text_Contour_3"), c.text);
    EXPECT_EQ(room.Object(name).Get<platform::Renderer>()->material.mainTexture,
              room.bar(kSleep).progressBar.at(c.picture));
  }
}

TEST(NeedBarDisplayTest, EveryBarHasItsOwnTwentyOnePictures) {
  CareRoom room;
  room.Start(0.0f);
  const char* stems[] = {"milk", "diaper", "fun", "sleep"};
  for (int i = 0; i < MainPrefs::PROGRESS_COUNT; ++i) {
    const auto& pictures = room.bar(i).progressBar;
    // One picture for each step from 0 to 100 percent, both ends included. ASSERT, because front()
    // and back() on an empty list are undefined.
    ASSERT_EQ(pictures.size(), 21u) << i;
    EXPECT_EQ(pictures.front(), std::string("progress_") + stems[i] + "_00");
    EXPECT_EQ(pictures.back(), std::string("progress_") + stems[i] + "_20");
  }
}

TEST(NeedBarDisplayTest, AShortPictureListKeepsTheLastPictureInsteadOfFailing) {
  CareRoom room;
  room.Start(0.0f);
  Progress& bar = room.bar(kMilk);
  // One picture where 21 are normal: 3 percent asks for picture 0, which exists, and 90 percent
  // for picture 18, which does not.
  bar.progressBar = {"only_empty"};
  bar.progress = 3;
  room.Frame(0.0f);
  bar.progress = 90;
  room.Frame(0.0f);
  EXPECT_EQ(room.Object(BarName(kMilk)).Get<platform::Renderer>()->material.mainTexture, "only_empty");
  // The text goes on following the value although the picture cannot.
  EXPECT_EQ(room.Shown(BarName(kMilk) + "_Text"), "90%");
}

}  // namespace
}  // namespace care
