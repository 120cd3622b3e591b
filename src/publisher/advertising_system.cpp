/*
 * Maps each ad operation to a fixed host method, with Invoke as the single path to engine.host().
 * It keeps no state, so the operations need no order among themselves, and callers are not told
 * whether a call succeeded.
 */
#include "publisher/advertising_system.h"

namespace publisher {

// The log line is written before the call, so it records that a request was made, not that the
// host accepted it.
void AdvertisingSystem::Invoke(platform::Engine& engine, std::string_view logLine, std::string_view method,
                               const std::vector<std::string>& args) {
  if (!logLine.empty()) engine.log().Debug(std::string(logLine));
  // A refused or failed call is not the game's concern: no ad, no retry.
  (void)engine.host().Call(method, args);
}

void AdvertisingSystem::ADShowKaiPing(platform::Engine& engine) { Invoke(engine, "ADShowKaiPing", "ADShowKaiPing"); }

void AdvertisingSystem::ADShowBanner(platform::Engine& engine) { Invoke(engine, "ADShowBanner", "ADShowBanner"); }

void AdvertisingSystem::ADShowReward(platform::Engine& engine, const std::string& award) {
  // An award of "Reward" logs "ADShowReward:Reward" but sends the host just "Reward"; the prefix
  // is for the log alone.
  Invoke(engine, "ADShowReward:" + award, "ADShowReward", {award});
}

void AdvertisingSystem::ADShowNative(platform::Engine& engine) { Invoke(engine, "ADShowNative", "ADShowNative"); }

void AdvertisingSystem::ADShowNative_IntervalTime(platform::Engine& engine) {
  Invoke(engine, "ADShowNative_IntervalTime", "ADShowNative_IntervalTime");
}

void AdvertisingSystem::ADShowNative_IntervalNumber(platform::Engine& engine) {
  Invoke(engine, "ADShowNative_IntervalNumber", "ADShowNative_IntervalNumber");
}

void AdvertisingSystem::ADShowChaPing(platform::Engine& engine) { Invoke(engine, "ADShowChaPing", "ADShowChaPing"); }

// The empty first argument is what makes Invoke skip the log.
void AdvertisingSystem::ADShowQuit(platform::Engine& engine) { Invoke(engine, "", "ADShowQuit"); }

void AdvertisingSystem::ADShowMoreExciting(platform::Engine& engine) {
  // The log keeps the operation's name, while the host method has no "ADShow" prefix.
  Invoke(engine, "ADShowMoreExciting", "MoreExciting");
}

void AdvertisingSystem::ADShowMobileType(platform::Engine& engine) {
  Invoke(engine, "ADShowMobileType", "ADShowMobileType");
}

void AdvertisingSystem::YinSiZhengCe(platform::Engine& engine) { Invoke(engine, "YinSiZhengCe", "YinSiZhengCe"); }

}  // namespace publisher
