// The daily reward: one draw of the game of the day per calendar day, the
// countdown texts, and the reward label that hides itself.
#include "room/shop/daily_reward.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "care/texts.h"
#include "platform/ui/ui.h"
#include "room/main_prefs.h"
#include "room/shop/video_reward.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;
using testing::At;

// Makes an object carrying the Label whose text care::ShownText reads back later. It returns the
// object, not the label, because the component's label lists are filled from object pointers.
SceneObject& LabelObject(platform::Engine& e, const std::string& name, SceneObject* parent = nullptr) {
  SceneObject& o = e.CreateObject(name, parent);
  o.Add<platform::Label>();
  return o;
}

// ---- Texts ----

TEST(DailyRewardTextTest, ZerosPadsSingleDigits) {
  // 24 matters because the countdown shows a full day as 24 hours at midnight; two-digit values
  // pass through unchanged.
  const std::pair<int, const char*> cases[] = {{0, "00"}, {1, "01"}, {9, "09"}, {10, "10"}, {24, "24"}, {60, "60"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(DailyReward::Zeros(value), text) << value;
}

// Runs the component with hand-made labels instead of the whole room, so the texts can be checked
// without the form or the picture. There are two timeUntilEnd labels so that a refresh which wrote
// just the first slot would be noticed.
class DailyCountdownTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    Load([this](platform::Engine& e) {
      daily = &e.CreateObject("Daily").Add<DailyReward>();
      daily->timeUntilEnd = {&LabelObject(e, "Until_0"), &LabelObject(e, "Until_1")};
      daily->dailyTimer = {&LabelObject(e, "Timer_0")};
    });
  }
  std::string UntilEnd(int i = 0) { return care::ShownText(daily->timeUntilEnd[i]); }
  std::string Timer() { return care::ShownText(daily->dailyTimer[0]); }
  DailyReward* daily = nullptr;
};

TEST_F(DailyCountdownTest, ShowsTheTimeLeftUntilMidnight) {
  struct Case {
    int hour, minute;
    const char* untilEnd;
    const char* timer;
  };
  // The time left is counted in whole minutes from 24:00. For 9:05 that is 1440 - 545 = 895
  // minutes, or 14 h 55 min; at 0:00 nothing has passed yet, so the result is 24:00 and not 00:00.
  const Case cases[] = {
      {10, 30, "[ 13:30 ] Until end ...", "13h 30m"}, {11, 39, "[ 12:21 ] Until end ...", "12h 21m"},
      {23, 59, "[ 00:01 ] Until end ...", "00h 01m"}, {0, 0, "[ 24:00 ] Until end ...", "24h 00m"},
      {9, 5, "[ 14:55 ] Until end ...", "14h 55m"},
  };
  for (const Case& c : cases) {
    // The 42 seconds must not change the result: 10:30:42 still gives 13:30, although slightly
    // less than that is left.
    clock->Set(At(2024, 3, 1, c.hour, c.minute, 42));
    // Called directly, so the cases need not wait for the timed refresh.
    daily->CalculateTimeLeft();
    EXPECT_EQ(UntilEnd(0), c.untilEnd) << c.hour << ":" << c.minute;
    EXPECT_EQ(UntilEnd(1), c.untilEnd) << "every label";
    EXPECT_EQ(Timer(), c.timer) << c.hour << ":" << c.minute;
  }
}

TEST_F(DailyCountdownTest, RefreshesOnlyAfterMoreThanTwentySecondsOfGameTime) {
  EXPECT_EQ(Timer(), "13h 30m") << "shown from the scene start";
  clock->Set(At(2024, 3, 1, 10, 35));
  // Whole-second steps add up exactly in floating point, so the sum is 20 and the test hits the
  // limit itself. The clock already says 10:35, but the old text has to stay.
  Frames(20, 1.0f);
  EXPECT_EQ(Timer(), "13h 30m") << "exactly 20 s is not past the refresh";
  Frames(1, 1.0f);
  EXPECT_EQ(Timer(), "13h 25m");
  EXPECT_EQ(UntilEnd(), "[ 13:25 ] Until end ...");
  clock->Set(At(2024, 3, 1, 10, 40));
  // Had the timer carried over the second past the limit, these 20 frames would bring it to 21 and
  // the label would already read 13h 20m.
  Frames(20, 1.0f);
  EXPECT_EQ(Timer(), "13h 25m") << "the timer restarted from 0";
}

// ---- The draw, in the room scene ----

class DailyDrawTest : public testing::RoomFixture {
 protected:
  // Opens the room at `now` and runs its scene start.
  void VisitAt(platform::DateTime now) {
    // The clock has to be set before loading, because the scene start compares the date with the
    // stored day. Preferences outlive the load, which is what lets one visit affect the next.
    clock->Set(now);
    LoadRoom();
  }
  // FindAny also reaches inactive objects, so a closed panel is still found; a missing one counts
  // as closed. The hierarchy check matters because a panel can be hidden through its parent.
  bool DailyFormOpen() {
    SceneObject* panel = engine->FindAny("Form_Daily");
    return panel && panel->activeInHierarchy();
  }
  // Dereferenced unchecked, so a room must have been loaded by VisitAt first. Each visit loads the
  // room anew, so fetch the component again instead of keeping the reference.
  DailyReward& Daily() { return *engine->FindFirst<DailyReward>(); }
  std::string Picture() { return Daily().doubleCoinGame->Get<platform::Image>()->sprite; }
  platform::PreferenceStore& Prefs() { return engine->prefs(); }
};

TEST_F(DailyDrawTest, FirstVisitDrawsStoresAndOpensTheForm) {
  VisitAt(At(2024, 3, 1, 10, 30));
  EXPECT_TRUE(DailyFormOpen());
  EXPECT_EQ(Prefs().GetString(MainPrefs::PREFS_DAILY_DATE), "2024-03-01 00:00:00");
  const int game = Prefs().GetInt(MainPrefs::PREFS_MONEY_GIFT);
  ASSERT_GE(game, DailyReward::GAME_PENGUIN);
  ASSERT_LE(game, DailyReward::GAME_PING_PONG);
  // The stored game number doubles as the index into the picture list, so the order of the
  // pictures must match the GAME_ constants.
  EXPECT_EQ(Picture(), Daily().doubleCoinGameTexture[game]);
  EXPECT_EQ(care::ShownText(Daily().dailyMoneyGift[0]), "0");
  EXPECT_EQ(Prefs().GetInt(MainPrefs::PREFS_MONEY_REWARD_AMOUT), 0);
  EXPECT_EQ(Prefs().GetInt(MainPrefs::PREFS_MONEY), 0) << "the gift adds no coins";
}

TEST_F(DailyDrawTest, DrawsOncePerCalendarDay) {
  struct Visit {
    platform::DateTime at;
    bool formOpens;
    const char* storedDay;
  };
  // The rows depend on their order, as each visit is judged against the day the previous one
  // stored. The last row goes back from March 2 to February 28 and still draws: a different day is
  // enough, it need not be a later one.
  const Visit visits[] = {
      {At(2024, 3, 1, 10, 30), true, "2024-03-01 00:00:00"},
      {At(2024, 3, 1, 23, 59, 59), false, "2024-03-01 00:00:00"},  // same day: no new draw
      {At(2024, 3, 2, 0, 0, 1), true, "2024-03-02 00:00:00"},      // just past midnight
      {At(2024, 3, 2, 8, 0), false, "2024-03-02 00:00:00"},
      {At(2024, 2, 28, 9, 0), true, "2024-02-28 00:00:00"},        // a clock set back to another day
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.at.Format());
    // A value no draw gives: it survives exactly the visits that do not draw.
    Prefs().SetInt(MainPrefs::PREFS_MONEY_GIFT, 1);
    Prefs().SetInt(MainPrefs::PREFS_MONEY_REWARD_AMOUT, 0);
    VisitAt(v.at);
    EXPECT_EQ(DailyFormOpen(), v.formOpens);
    EXPECT_EQ(Prefs().GetString(MainPrefs::PREFS_DAILY_DATE), v.storedDay);
    if (!v.formOpens) {
      EXPECT_EQ(Prefs().GetInt(MainPrefs::PREFS_MONEY_GIFT), DailyReward::GAME_PIG);
      EXPECT_EQ(Picture(), "daily_game_pig") << "the stored game's picture is restored";
    }
  }
}

TEST_F(DailyDrawTest, SameDayVisitRestoresTheStoredGiftFigure) {
  VisitAt(At(2024, 3, 1, 9, 0));
  // Written between two visits of one day. A first visit of the day leaves this amount at 0, so a
  // 35 on the label can come just from the stored value.
  Prefs().SetInt(MainPrefs::PREFS_MONEY_REWARD_AMOUT, 35);
  VisitAt(At(2024, 3, 1, 9, 30));
  EXPECT_EQ(care::ShownText(Daily().dailyMoneyGift[0]), "35");
}

TEST_F(DailyDrawTest, GamesComeUpOneEighthOneEighthSixEighths) {
  VisitAt(At(2024, 3, 1, 10, 30));
  std::array<int, 3> counts{};
  // The expected counts are 1000, 1000 and 6000, with standard deviations of about 30 and 39. A
  // seven-way draw would give about 1143 for each rare game, beyond the 120 allowed.
  constexpr int kDraws = 8000;
  for (int i = 0; i < kDraws; ++i) {
    // Draws again although today's draw is already stored; the once-a-day check is not part of
    // this call. The result is read back through the preference.
    Daily().RandomRewardCount();
    const int game = Prefs().GetInt(MainPrefs::PREFS_MONEY_GIFT);
    // These bounds also protect the array index below, so they must be assertions that stop the
    // test.
    ASSERT_GE(game, 0);
    ASSERT_LE(game, 2);
    ++counts[game];
  }
  // About four standard deviations: an eight-way draw read as seven-way falls outside.
  EXPECT_NEAR(counts[DailyReward::GAME_PENGUIN], kDraws / 8, 120);
  EXPECT_NEAR(counts[DailyReward::GAME_PIG], kDraws / 8, 120);
  EXPECT_NEAR(counts[DailyReward::GAME_PING_PONG], kDraws * 6 / 8, 160);
}

TEST_F(DailyDrawTest, AStoredGameWithoutAPictureKeepsThePicture) {
  VisitAt(At(2024, 3, 1, 10, 30));
  // 7 lies outside the picture list. The visit at 10:30 has already stored the day, so the next
  // one restores this number instead of drawing over it.
  Prefs().SetInt(MainPrefs::PREFS_MONEY_GIFT, 7);
  VisitAt(At(2024, 3, 1, 11, 0));
  EXPECT_EQ(Picture(), "daily_game_ping_pong") << "the scene's own picture";
  EXPECT_EQ(Prefs().GetInt(MainPrefs::PREFS_MONEY_GIFT), 7);
  EXPECT_FALSE(DailyFormOpen());
}

// A component placed without scene data holds empty label slots: the day is
// still drawn and stored, and refreshes write nowhere.
class BareDailyRewardTest : public testing::RoomFixture {};

TEST_F(BareDailyRewardTest, EmptySlotsAreSkippedAndTheDayIsStillDrawn) {
  DailyReward* daily = nullptr;
  // The scene start runs inside Load, so the draw checked below has already happened when it
  // returns.
  Load([&daily](platform::Engine& e) { daily = &e.CreateObject("Daily").Add<DailyReward>(); });
  ASSERT_NE(daily, nullptr);
  for (const auto* list : {&daily->dailyMoneyGift, &daily->timeUntilEnd, &daily->dailyTimer}) {
    EXPECT_EQ(list->size(), static_cast<std::size_t>(DailyReward::kDefaultLabelSlots));
    for (const care::TextRef& label : *list) EXPECT_FALSE(label);
  }
  EXPECT_EQ(engine->prefs().GetString(MainPrefs::PREFS_DAILY_DATE), "2024-03-01 00:00:00");
  const int game = engine->prefs().GetInt(MainPrefs::PREFS_MONEY_GIFT);
  EXPECT_GE(game, DailyReward::GAME_PENGUIN);
  EXPECT_LE(game, DailyReward::GAME_PING_PONG);
  // 21 seconds pass the 20-second limit, so a refresh really does run over the empty slots.
  Frames(21, 1.0f);  // a countdown refresh with nowhere to write
  daily->SetDailyGame(DailyReward::GAME_PIG);
  EXPECT_EQ(engine->prefs().GetInt(MainPrefs::PREFS_MONEY_GIFT), DailyReward::GAME_PIG);
}

// ---- The self-hiding reward label ----

class VideoRewardTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    // The label is created as a child before the component is added, and hintReward is not
    // assigned here: the component has to find it itself.
    Load([this](platform::Engine& e) {
      hint = &e.CreateObject("Video_Reward");
      LabelObject(e, "Video_Reward_Text", hint);
      reward = &hint->Add<VideoReward>();
    });
  }
  SceneObject* hint = nullptr;
  VideoReward* reward = nullptr;
};

TEST_F(VideoRewardTest, EachActivationShowsTheLabelForThreeSeconds) {
  // The second round shows that the count starts over on activation. With the old 3.5 seconds
  // kept, the label would vanish in its first frame.
  for (int activation = 0; activation < 2; ++activation) {
    hint->SetActive(true);
    // Six steps of 0.5 make exactly 3.0; the seventh makes 3.5 and hides the label.
    Frames(6, 0.5f);
    EXPECT_TRUE(hint->activeSelf()) << "exactly 3 s is not past the limit";
    Frames(1, 0.5f);
    EXPECT_FALSE(hint->activeSelf());
  }
}

TEST_F(VideoRewardTest, WritesTheCountIntoItsChildLabel) {
  reward->UpdateRewardInfo(50);
  EXPECT_EQ(care::ShownText(reward->hintReward), "50");
  EXPECT_EQ(reward->hintReward->name(), "Video_Reward_Text");
}

}  // namespace
}  // namespace room
