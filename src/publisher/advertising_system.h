#pragma once
// AdvertisingSystem: the bridge to the host application's ad service.
//
// Every operation writes its log line (none for ADShowQuit) and invokes one
// host method by name through engine.host(). The host's result is ignored:
// a host without the method, or one that fails, changes nothing and is not
// retried, so without an ad service the game simply shows no ads. Only
// "ADShowReward" carries an argument (one string); the game always passes
// "Reward".
//
// The host's vocabulary: KaiPing is the splash ad, ChaPing the interstitial,
// Native the native ad, Banner the banner, Reward the rewarded video, Quit
// the exit ad, YinSiZhengCe the privacy-policy page; MoreExciting and
// MobileType are host-defined requests.
//
// Game code asks the facade (AdEmpty, which applies the platform rules)
// rather than this bridge.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace publisher {

class AdvertisingSystem {
 public:
  AdvertisingSystem() = delete;

  // Every host method name the game invokes: the eleven operations below
  // and the facade's three banner and native buttons.
  static constexpr std::array<std::string_view, 14> kHostMethods = {
      "ADShowKaiPing",    "ADShowBanner",
      "ADShowReward",     "ADShowNative",
      "ADShowNative_IntervalTime", "ADShowNative_IntervalNumber",
      "ADShowChaPing",    "ADShowQuit",
      "MoreExciting",     "ADShowMobileType",
      "YinSiZhengCe",     "DisableShowBanner",
      "EnableShowBanner", "DestroyNativeAd",
  };

  static void ADShowKaiPing(platform::Engine& engine);      // splash ad
  static void ADShowBanner(platform::Engine& engine);       // banner
  // Rewarded video; logs "ADShowReward:" followed by `award`. The host answers
  // with the engine message ReceiveRewardFromAndroid to the facade's object.
  static void ADShowReward(platform::Engine& engine, const std::string& award);
  static void ADShowNative(platform::Engine& engine);       // native ad
  static void ADShowNative_IntervalTime(platform::Engine& engine);
  static void ADShowNative_IntervalNumber(platform::Engine& engine);
  static void ADShowChaPing(platform::Engine& engine);      // interstitial
  static void ADShowQuit(platform::Engine& engine);         // exit ad; writes no log line
  static void ADShowMoreExciting(platform::Engine& engine); // invokes the host method "MoreExciting"
  static void ADShowMobileType(platform::Engine& engine);
  static void YinSiZhengCe(platform::Engine& engine);       // privacy-policy page

  // The common path: logs `logLine` (none when empty), invokes `method` with
  // `args` and swallows the host's result.
  static void Invoke(platform::Engine& engine, std::string_view logLine, std::string_view method,
                     const std::vector<std::string>& args = {});
};

}  // namespace publisher
