// The bridge to the host's ad service: one host method per operation, its
// log line, the one string argument, and failures that change nothing.
#include "publisher/advertising_system.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace publisher {
namespace {

using platform::Engine;
using platform::HostCall;

// One row of the bridge's contract. The operation name labels failures, call runs it on an engine,
// and the other two fields hold the exact log lines and the single host call expected from it. The
// tests below walk the same rows with a host that accepts the call, one that refuses it and one
// that does nothing.
struct BridgeCase {
  const char* operation;
  std::function<void(Engine&)> call;
  std::vector<std::string> logLines;
  HostCall hostCall;
};

std::vector<BridgeCase> BridgeCases() {
  using A = AdvertisingSystem;
  // Three rows leave the common pattern. ADShowReward takes a string, hence the lambda, and logs
  // it after a colon; ADShowQuit logs nothing; ADShowMoreExciting calls a host method named
  // MoreExciting.
  return {
      {"ADShowKaiPing", A::ADShowKaiPing, {"ADShowKaiPing"}, {"ADShowKaiPing", {}}},
      {"ADShowBanner", A::ADShowBanner, {"ADShowBanner"}, {"ADShowBanner", {}}},
      {"ADShowReward", [](Engine& e) { A::ADShowReward(e, "Reward"); }, {"ADShowReward:Reward"},
       {"ADShowReward", {"Reward"}}},
      {"ADShowNative", A::ADShowNative, {"ADShowNative"}, {"ADShowNative", {}}},
      {"ADShowNative_IntervalTime", A::ADShowNative_IntervalTime, {"ADShowNative_IntervalTime"},
       {"ADShowNative_IntervalTime", {}}},
      {"ADShowNative_IntervalNumber", A::ADShowNative_IntervalNumber, {"ADShowNative_IntervalNumber"},
       {"ADShowNative_IntervalNumber", {}}},
      {"ADShowChaPing", A::ADShowChaPing, {"ADShowChaPing"}, {"ADShowChaPing", {}}},
      {"ADShowQuit", A::ADShowQuit, {}, {"ADShowQuit", {}}},
      {"ADShowMoreExciting", A::ADShowMoreExciting, {"ADShowMoreExciting"}, {"MoreExciting", {}}},
      {"ADShowMobileType", A::ADShowMobileType, {"ADShowMobileType"}, {"ADShowMobileType", {}}},
      {"YinSiZhengCe", A::YinSiZhengCe, {"YinSiZhengCe"}, {"YinSiZhengCe", {}}},
  };
}

// The engine takes ownership of the host, so a test that wants to read the recorded calls must
// keep a raw pointer before handing it over.
std::unique_ptr<Engine> EngineWith(std::unique_ptr<platform::HostBridge> host) {
  platform::EngineSetup setup;
  setup.host = std::move(host);
  return std::make_unique<Engine>(std::move(setup));
}

TEST(AdvertisingSystemTest, EachOperationLogsItsLineAndCallsItsOwnHostMethod) {
  for (const BridgeCase& c : BridgeCases()) {
    auto recording = std::make_unique<platform::RecordingHost>();
    // Taken before the move below and valid as long as the engine lives.
    platform::RecordingHost* host = recording.get();
    auto engine = EngineWith(std::move(recording));
    c.call(*engine);
    EXPECT_EQ(engine->log().TakeLines(), c.logLines) << c.operation;
    EXPECT_EQ(host->TakeCalls(), std::vector<HostCall>{c.hostCall}) << c.operation;
  }
}

TEST(AdvertisingSystemTest, ARefusingOrMissingHostChangesNothingButTheLog) {
  for (const BridgeCase& c : BridgeCases()) {
    auto failing = std::make_unique<platform::RecordingHost>();
    // Refuses just the method that this row calls.
    failing->FailMethod(c.hostCall.method);
    std::unique_ptr<Engine> engines[] = {EngineWith(std::move(failing)),
                                         EngineWith(std::make_unique<platform::NullHost>())};
    for (auto& engine : engines) {
      c.call(*engine);
      c.call(*engine);  // no retry, no state: the second call is like the first
      // The log line is expected even when the host refuses, and it comes once per call.
      std::vector<std::string> twice = c.logLines;
      twice.insert(twice.end(), c.logLines.begin(), c.logLines.end());
      EXPECT_EQ(engine->log().TakeLines(), twice) << c.operation;
    }
  }
}

TEST(AdvertisingSystemTest, TheListOfHostMethodsHoldsFourteenDistinctNamesCoveringTheOperations) {
  // The set drops duplicates, so a size of 14 proves that the names differ. The rows cover eleven
  // of them; the banner and native ad buttons of the facade use the other three.
  const std::set<std::string_view> names(AdvertisingSystem::kHostMethods.begin(),
                                         AdvertisingSystem::kHostMethods.end());
  EXPECT_EQ(names.size(), 14u);
  for (const BridgeCase& c : BridgeCases()) EXPECT_TRUE(names.count(c.hostCall.method)) << c.hostCall.method;
}

}  // namespace
}  // namespace publisher
