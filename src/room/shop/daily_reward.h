#pragma once
// DailyReward: the game of the day and the daily-reward form.
//
// When the scene starts it refreshes the countdown, then checks the day: the
// day text is today at midnight in the device's date-and-time format
// ("2024-03-01 00:00:00"). The first room visit of a new day (no stored
// day counts as new; so does a clock set back to another day) stores the
// day, draws the game of the day (penguin 1/8, pig 1/8, ping-pong 6/8),
// stores it and opens the daily form; later visits of the same day only
// restore the labels and the picture. The daily coin gift is 0.
//
// Countdown: hours = 24 - hour of day and minutes = 60 - minute, each at
// least two digits ("[ 14:30 ] Until end ..." and "14h 30m" at 10:30).
// Refreshed at scene start and whenever more than 20 s of game time have
// passed since the last refresh.
//
// Keys: "Daily_Date" (string), "Money_Gift" (int, 0..2), "Money_Reward_Amout" (int).
#include <string>
#include <string_view>
#include <vector>

#include "care/care_prefs.h"
#include "care/main.h"
#include "care/texts.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "room/forms/forms.h"

namespace room {

class DailyReward : public platform::ComponentOf<DailyReward> {
 public:
  static constexpr std::string_view kTypeName = "DailyReward";

  // The three values of the game of the day (stored under "Money_Gift"),
  // the care core's, which the mini-games read.
  static constexpr int GAME_PENGUIN = care::CarePrefs::GAME_PENGUIN;
  static constexpr int GAME_PIG = care::CarePrefs::GAME_PIG;
  static constexpr int GAME_PING_PONG = care::CarePrefs::GAME_PING_PONG;
  static constexpr int maxHour = 24;
  static constexpr int maxMin = 60;
  // Game seconds between countdown refreshes (a refresh comes after more than this).
  static constexpr float kRefreshSeconds = 20.0f;
  // Slots each label list holds when the component is made; the scene may
  // give any number (empty slots are skipped).
  static constexpr int kDefaultLabelSlots = 5;

  DailyReward();

  // ---- Scene data (empty entries are skipped) ----
  // The object whose Renderer material (or Image) shows the game of the day.
  platform::Ref<platform::SceneObject> doubleCoinGame;
  std::vector<care::TextRef> dailyMoneyGift;  // labels of the daily coin gift
  std::vector<care::TextRef> timeUntilEnd;    // countdown, long form
  // Named textures by game of the day (GAME_PENGUIN, GAME_PIG, GAME_PING_PONG).
  std::vector<std::string> doubleCoinGameTexture;
  // The room's form switcher and household stats; when not set, taken from
  // the object "Main" when the scene starts.
  platform::Ref<Forms> forms;
  platform::Ref<care::Main> main;
  std::vector<care::TextRef> dailyTimer;  // countdown, short form
  float dailyTiming = 0.0f;               // game seconds since the last refresh

  // ---- Operations ----
  // Same day as the stored one: restore labels and picture; else store the
  // day (flushed), refresh the countdown, draw, and open the daily form.
  void CheckForDailyReward();
  // The draw of a new day: refresh the money labels, gift 0 (stored and
  // shown), then a game of the day by SetDailyGame.
  void RandomRewardCount();
  // Shows the picture of game `dailyGameIndex` and stores the index
  // (flushed). An index with no picture leaves the picture as it is.
  void SetDailyGame(int dailyGameIndex);
  // Writes `money` in decimal into every dailyMoneyGift label.
  void ShowMoneyCount(int money);
  // Writes the time left until midnight by the device clock, in hours and
  // minutes (24h 00m at 00:00, 00h 01m at 23:59), into timeUntilEnd and dailyTimer.
  void CalculateTimeLeft();
  void ShowDailyTimerInfo(int hour, int min);
  // One frame of the refresh timer.
  void DailyTimerUpdate();

  // ---- Text ----
  // `value` in decimal, with a leading "0" when it is 9 or less ("09", "10").
  static std::string Zeros(int value);
  // hour + "h " + minutes + "m".
  static std::string DailyTimer(const std::string& hour, const std::string& minutes);
  // "[ " + hour + ":" + minutes + " ] Until end ...".
  static std::string UntilEnd(const std::string& hour, const std::string& minutes);
  // The day text of the device's current date.
  std::string TodayText() const;

  void OnSceneStart() override;  // CalculateTimeLeft(), CheckForDailyReward()
  void OnFrame() override;       // DailyTimerUpdate()
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room
