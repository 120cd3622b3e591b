// The publisher layer end to end through the runner: from a fresh store the
// run starts in the loader, its entry opens the room behind Loading1, ad
// requests reach the host by the platform's rules, and a rewarded video ends
// with the host's answer or without one.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "script_run.h"
#include "sim_runner.h"
#include "sim_test_support.h"

namespace sim {
namespace {

using platform::Json;
using testing::GetValues;
using testing::JsonLines;
using testing::ProgramRun;
using testing::RunProgram;

// Output lines that carry `key`, in order.
std::vector<Json> Lines(const std::vector<Json>& lines, const char* key) {
  std::vector<Json> out;
  for (const Json& line : lines)
    if (line.contains(key)) out.push_back(line[key]);
  return out;
}

// The method names of each `host-calls` line.
std::vector<std::vector<std::string>> HostMethods(const std::vector<Json>& lines) {
  std::vector<std::vector<std::string>> out;
  for (const Json& calls : Lines(lines, "host-calls")) {
    std::vector<std::string> methods;
    for (const Json& call : calls) methods.push_back(call["method"]);
    out.push_back(methods);
  }
  return out;
}

using testing::Session;

// After the entry: the room with Loading1 up, still up at 0.9 s, gone by 1.1 s.
constexpr const char* kArrival =
    "scene\n"
    "get Loading1.Object.activeInHierarchy\n"
    "wait 0.9\n"
    "get Loading1.Object.activeInHierarchy\n"
    "wait 0.2\n"
    "get Loading1.Object.activeInHierarchy\n";

TEST(PublisherScriptTest, TheLoaderEntryReachesTheRoomBehindLoading1) {
  struct Case {
    const char* entry;
    std::string script;  // empty: press and release at the start control's centre
  };
  const Case cases[] = {
      {"host message", "host-message Load MainScene\nframes 1\n"},
      {"tap", "tap Loader_Start\n"},
      {"press and release", ""},
  };
  for (const Case& c : cases) {
    Session session;
    ASSERT_TRUE(session.started());
    std::string entry = c.script;
    if (entry.empty()) {
      platform::Engine& engine = session.runner().engine();
      const auto centre = engine.Use<platform::UiSystem>().ScreenCenterOf(*engine.FindAny("Loader_Start"));
      ASSERT_TRUE(centre.has_value());
      entry = "press " + std::to_string(centre->x) + " " + std::to_string(centre->y) +
              "\nframes 1\nrelease\nframes 1\n";
    }
    const std::vector<Json> lines = session.Run("scene\nprefs\n" + entry + kArrival);
    EXPECT_EQ(session.errors(), 0) << c.entry;
    const std::vector<Json> scenes = Lines(lines, "scene");
    ASSERT_EQ(scenes.size(), 2u) << c.entry;
    EXPECT_EQ(scenes[0], Json::parse(R"({"index": 0, "name": "Loader"})")) << c.entry;
    EXPECT_EQ(scenes[1], Json::parse(R"({"index": 1, "name": "Main"})")) << c.entry;
    EXPECT_EQ(Lines(lines, "prefs").at(0), Json::object()) << "the store is fresh";
    EXPECT_EQ(GetValues(lines), (std::vector<Json>{true, true, false})) << c.entry;
  }
}

TEST(PublisherScriptTest, HostCallsFollowThePlatformRules) {
  // In the room: the native rule unforced and forced, the interstitial rule,
  // then the loop dialog (a native ad) declined (the interstitial rule).
  const std::string script =
      "host-message Load MainScene\n"
      "wait 1.1\n"  // Loading1 takes every press while it is up
      "host-calls\n"
      "host-message AdEmpty ADShowNative\n"
      "host-message AdEmpty ADShowNative true\n"
      "host-message AdEmpty ADShowChaPing\n"
      "frames 1\n"
      "host-calls\n"
      "host-message AdEmpty ShowLoopDialog\n"
      "frames 1\n"
      "tap LoopDialog/Button_No\n"
      "host-calls\n";
  struct Case {
    const char* arguments;
    std::vector<std::string> requests;
    std::vector<std::string> loop;
  };
  const Case cases[] = {
      {"--platform VIVO", {"ADShowNative", "ADShowChaPing"}, {"ADShowNative", "ADShowChaPing"}},
      {"--platform MI", {"ADShowNative", "ADShowNative", "ADShowChaPing"}, {"ADShowNative", "ADShowChaPing"}},
      {"--platform OPPO", {"ADShowNative", "ADShowNative"}, {"ADShowNative", "ADShowNative"}},
      {"", {"ADShowNative", "ADShowChaPing"}, {"ADShowNative", "ADShowChaPing"}},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(c.arguments, script);
    EXPECT_EQ(run.exitCode, 0) << c.arguments;
    const auto calls = HostMethods(run.lines);
    ASSERT_EQ(calls.size(), 3u) << c.arguments;
    EXPECT_EQ(calls[1], c.requests) << c.arguments;
    EXPECT_EQ(calls[2], c.loop) << c.arguments;
  }
}

TEST(PublisherScriptTest, ARewardedVideoEndsWithTheAnswerOrAfterThirtySecondsWithout) {
  Session session;
  ASSERT_TRUE(session.started());
  const std::vector<Json> lines = session.Run(
      "tap Loader_Start\n"
      "wait 1.1\n"
      "host-calls\n"
      "host-message AdEmpty ShowLoopDialog\n"
      "frames 1\n"
      "tap LoopDialog/Button_Yes\n"
      "host-calls\n"
      "get AdEmpty.AdEmpty.waitingForAnswer\n"
      "host-answer Reward\n"
      "frames 1\n"
      "get AdEmpty.AdEmpty.waitingForAnswer\n"
      "host-message AdEmpty ShowLoopDialog\n"
      "frames 1\n"
      "tap LoopDialog/Button_Yes\n"
      "wait 29\n"
      "get AdEmpty.AdEmpty.waitingForAnswer\n"
      "wait 1.5\n"
      "get AdEmpty.AdEmpty.waitingForAnswer\n"
      "host-answer Reward\n"
      "frames 1\n");
  EXPECT_EQ(session.errors(), 0);
  const std::vector<Json> calls = Lines(lines, "host-calls");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], Json::parse(R"([{"method": "ADShowNative", "args": []},
                                      {"method": "ADShowReward", "args": ["Reward"]}])"));
  EXPECT_EQ(GetValues(lines), (std::vector<Json>{true, false, true, false}));
  EXPECT_EQ(session.runner().engine().time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace sim
