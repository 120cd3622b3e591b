#include "care/pay_out.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "care/care_prefs.h"
#include "care/store.h"
#include "platform/engine.h"

namespace care {

namespace {

// Below this a bar's stored value still takes a pay-out.
constexpr float kPayOutBelow = 100.0f;

// Adds `points` to the float under `key` when it is below 100 (a NaN is not).
void RaiseBelowTop(platform::PreferenceStore& prefs, std::string_view key, int points) {
  const float value = prefs.GetFloat(key);
  if (value < kPayOutBelow) prefs.SetFloat(key, value + static_cast<float>(points));
}

int SaturatedSum(int a, int b) {
  const std::int64_t sum = std::int64_t{a} + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

void PayOut(platform::Engine& engine, int amount, int coins) {
  auto& prefs = engine.prefs();
  RaiseBelowTop(prefs, CarePrefs::PREFS_EXPIRIANCE_PROGRESS, amount / 5);
  RaiseBelowTop(prefs, CarePrefs::PREFS_FUN_PROGRESS, amount);
  prefs.SetInt(CarePrefs::PREFS_MONEY, SaturatedSum(prefs.GetInt(CarePrefs::PREFS_MONEY), coins));
  FlushStore(engine);
}

int DailyCoinFactor(const platform::PreferenceStore& prefs, int game) {
  return prefs.GetInt(CarePrefs::PREFS_MONEY_GIFT) == game ? 2 : 1;
}

}  // namespace care
