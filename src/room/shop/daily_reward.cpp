/*
 * Compares the device's date with the stored one, then either restores the stored gift and game or
 * draws new ones. Both paths end in SetDailyGame, which changes the picture and writes the index,
 * so a restore writes the store too. The countdown runs apart from this: frame times add up and,
 * past the refresh interval, the time left is worked out again from the device clock. OnFrame
 * drives the countdown alone and does not check the day.
 */
#include "room/shop/daily_reward.h"

#include "care/store.h"
#include "platform/core/engine.h"
#include "platform/media/rendering.h"
#include "platform/ui/ui.h"
#include "room/main_prefs.h"

namespace room {

// The texture list reaches up to GAME_PING_PONG, so a game's number is directly its index in the
// list.
DailyReward::DailyReward()
    : dailyMoneyGift(kDefaultLabelSlots),
      timeUntilEnd(kDefaultLabelSlots),
      doubleCoinGameTexture(GAME_PING_PONG + 1),
      dailyTimer(kDefaultLabelSlots) {}

void DailyReward::CheckForDailyReward() {
  platform::PreferenceStore& prefs = engine().prefs();
  const std::string today = TodayText();
  if (today == prefs.GetString(MainPrefs::PREFS_DAILY_DATE)) {
    ShowMoneyCount(prefs.GetInt(MainPrefs::PREFS_MONEY_REWARD_AMOUT));
    SetDailyGame(prefs.GetInt(MainPrefs::PREFS_MONEY_GIFT));
    return;
  }
  // Stored and flushed before the draw, so a restart on the same day takes the branch above and
  // does not draw again.
  prefs.SetString(MainPrefs::PREFS_DAILY_DATE, today);
  care::FlushStore(engine());
  CalculateTimeLeft();
  RandomRewardCount();
  if (Forms* f = forms.get()) engine().log().IfFailed(f->ShowForm(MainPrefs::FORM_DAILY), "showing the daily reward");
}

void DailyReward::RandomRewardCount() {
  // The gift is 0 coins: the money stays as it is, only its labels refresh.
  if (care::Main* m = main.get()) m->UpdateMoneyInfo();
  // Not flushed here, because SetDailyGame flushes the store at the end of the draw.
  engine().prefs().SetInt(MainPrefs::PREFS_MONEY_REWARD_AMOUT, 0);
  ShowMoneyCount(0);
  const int r = engine().random().Range(0, 8);
  const int game = r == 0 ? GAME_PENGUIN : r == 1 ? GAME_PIG : GAME_PING_PONG;
  SetDailyGame(game);
}

void DailyReward::SetDailyGame(int dailyGameIndex) {
  platform::SceneObject* picture = doubleCoinGame.get();
  if (picture && dailyGameIndex >= 0 && dailyGameIndex < static_cast<int>(doubleCoinGameTexture.size())) {
    const std::string& texture = doubleCoinGameTexture[static_cast<std::size_t>(dailyGameIndex)];
    // Renderers and Images both get the texture, so the picture may be a solid or an interface
    // object.
    for (platform::Renderer* r : picture->GetAll<platform::Renderer>()) r->material.mainTexture = texture;
    for (platform::Image* i : picture->GetAll<platform::Image>()) i->sprite = texture;
  }
  engine().prefs().SetInt(MainPrefs::PREFS_MONEY_GIFT, dailyGameIndex);
  care::FlushStore(engine());
}

void DailyReward::ShowMoneyCount(int money) { care::SetShownText(dailyMoneyGift, std::to_string(money)); }

void DailyReward::CalculateTimeLeft() {
  const platform::DateTime now = engine().clock().Now();
  // Whole minutes left until midnight, a started minute counting as left:
  // 24 - hour and 60 - minute would show an hour too many (13:21 at 11:39
  // read 13h 21m instead of 12h 21m).
  const int left = maxHour * maxMin - (now.hour * maxMin + now.minute);
  // At 22:15 left is 1440 - 1335 = 105, which splits into 1 hour and 45 minutes.
  const int hour = left / maxMin;
  const int min = left % maxMin;
  care::SetShownText(timeUntilEnd, UntilEnd(Zeros(hour), Zeros(min)));
  ShowDailyTimerInfo(hour, min);
}

void DailyReward::ShowDailyTimerInfo(int hour, int min) {
  care::SetShownText(dailyTimer, DailyTimer(Zeros(hour), Zeros(min)));
}

void DailyReward::DailyTimerUpdate() {
  dailyTiming += engine().time().frameTime();
  if (dailyTiming > kRefreshSeconds) {
    // The overshoot is dropped: a count of 20.3 goes back to 0, not to 0.3.
    dailyTiming = 0.0f;
    CalculateTimeLeft();
  }
}

std::string DailyReward::Zeros(int value) {
  return value > 9 ? std::to_string(value) : "0" + std::to_string(value);
}

std::string DailyReward::DailyTimer(const std::string& hour, const std::string& minutes) {
  return hour + "h " + minutes + "m";
}

std::string DailyReward::UntilEnd(const std::string& hour, const std::string& minutes) {
  return "[ " + hour + ":" + minutes + " ] Until end ...";
}

// Cut to midnight so the text changes only with the date, which lets CheckForDailyReward test for
// a new day by comparing strings.
std::string DailyReward::TodayText() const { return engine().clock().Now().AtMidnight().Format(); }

// Missing references are filled first, because the check may open a form through forms and refresh
// the money labels through main.
void DailyReward::OnSceneStart() {
  if (platform::SceneObject* controller = engine().Find(MainPrefs::GAMEOBJECT_MAIN)) {
    if (!forms) forms = platform::Ref<Forms>(controller->Get<Forms>());
    if (!main) main = platform::Ref<care::Main>(controller->Get<care::Main>());
  }
  CalculateTimeLeft();
  CheckForDailyReward();
}

void DailyReward::OnFrame() { DailyTimerUpdate(); }

void DailyReward::VisitFields(platform::FieldVisitor& v) {
  v.Field("doubleCoinGame", doubleCoinGame);
  v.Field("dailyMoneyGift", dailyMoneyGift);
  v.Field("timeUntilEnd", timeUntilEnd);
  v.Field("doubleCoinGameTexture", doubleCoinGameTexture);
  v.Field("maxHour", maxHour);
  v.Field("maxMin", maxMin);
  v.Field("forms", forms);
  v.Field("main", main);
  v.Field("dailyTimer", dailyTimer);
  v.Field("dailyTiming", dailyTiming);
}

}  // namespace room
