#include "care/pay_out.h"

#include <string_view>

#include "care/care_prefs.h"
#include "care/main.h"
#include "care/store.h"
#include "platform/core/engine.h"

namespace care {

namespace {

// Below this a bar's stored value still takes a pay-out.
constexpr float kPayOutBelow = 100.0f;

// Adds `points` to the float under `key` when it is below 100 (a NaN is not).
void RaiseBelowTop(platform::PreferenceStore& prefs, std::string_view key, int points) {
  const float value = prefs.GetFloat(key);
  if (value < kPayOutBelow) prefs.SetFloat(key, value + static_cast<float>(points));
}

}  // namespace

bool PayOut(platform::Engine& engine, PayOutToken& run, int amount, int coins) {
  if (run.spent_) return false;
  run.spent_ = true;
  auto& prefs = engine.prefs();
  RaiseBelowTop(prefs, CarePrefs::PREFS_EXPIRIANCE_PROGRESS, amount / 5);
  RaiseBelowTop(prefs, CarePrefs::PREFS_FUN_PROGRESS, amount);
  // Coins stay within what the household can show, as every other change of a figure.
  prefs.SetInt(CarePrefs::PREFS_MONEY, Main::AddToFigure(prefs.GetInt(CarePrefs::PREFS_MONEY), coins));
  FlushStore(engine);
  return true;
}

int DailyCoinFactor(const platform::PreferenceStore& prefs, int game) {
  return prefs.GetInt(CarePrefs::PREFS_MONEY_GIFT) == game ? 2 : 1;
}

}  // namespace care
