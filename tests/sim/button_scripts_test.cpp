// The room's buttons end to end through the runner, from the loader on as
// on a device: feeding, bedtime, the coin offer, a game launch and the
// host calls of each platform.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim_runner.h"
#include "script_run.h"
#include "sim_test_support.h"

namespace sim {
namespace {

using platform::Json;
using testing::GetValues;
using testing::JsonLines;

// From a fresh store into the room, with the day's reward form closed.
constexpr const char* kEnterRoom =
    "tap Loader_Start\n"
    "wait 1.2\n"
    "tap Form_Daily/Button_Form_Ok\n"
    "wait 1.1\n";

using testing::ScriptRun;

ScriptRun RunInRoom(const std::string& script) { return testing::RunInProcess(std::string(kEnterRoom) + script); }

TEST(ButtonScriptTest, TheMilkButtonFeedsTheBabyAndTheRoomCameraReturnsAfterTheClip) {
  const ScriptRun run = RunInRoom(
      "get Milk_Text.Label.text\n"
      "get Progress_0.Progress.progress\n"
      "tap Button_Milk\n"
      "wait 0.4\n"
      "get Text_Dialog.Label.text\n"
      "tap Button_Yes\n"
      "frames 1\n"
      "get Baby_Main.ClipPlayer.currentClip\n"
      "get Milk_Text.Label.text\n"
      "get Main.Main.milk\n"
      "get \"Main Camera.Object.active\"\n"
      "get Milking_Camera.Object.active\n"
      "wait 5.5\n"
      "get Progress_0.Progress.progress\n"
      "get \"Main Camera.Object.active\"\n"
      "get Milking_Camera.Object.active\n");
  EXPECT_EQ(run.errors, 0);
  ASSERT_EQ(run.values.size(), 11u);
  EXPECT_EQ(run.values[0], "2");
  EXPECT_EQ(run.values[2], "想让宝宝喝牛奶吗?");
  EXPECT_EQ(run.values[3], "Milking");
  EXPECT_EQ(run.values[4], "1");
  EXPECT_EQ(run.values[5], 1);
  EXPECT_EQ(run.values[6], false) << "the drinking view replaces the room camera";
  EXPECT_EQ(run.values[7], true);
  EXPECT_GT(run.values[8].get<double>(), run.values[1].get<double>()) << "the milk bar fills";
  EXPECT_EQ(run.values[9], true);
  EXPECT_EQ(run.values[10], false);
}

TEST(ButtonScriptTest, TheSleepButtonSendsTheBabyToBedAndSwingsTheCamera) {
  const ScriptRun run = RunInRoom(
      "get \"Main Camera.Transform.position\"\n"
      "tap Button_Sleep\n"
      "wait 0.4\n"
      "get Baby_Main.MainBaby.goSleep\n"
      "get \"Main Camera.CameraMovement.cameraDirection\"\n"
      "wait 10\n"
      "get \"Main Camera.Transform.position\"\n"
      "get Baby_Main.MainBaby.isSleeping\n"
      "get Baby_Main.Transform.position\n");
  EXPECT_EQ(run.errors, 0);
  ASSERT_EQ(run.values.size(), 6u);
  EXPECT_EQ(run.values[5], Json::parse("[-4.2, 1.05, 2.3]")) << "on the mattress, not beside the bed";
  EXPECT_EQ(run.values[1], true);
  EXPECT_EQ(run.values[2], true);
  EXPECT_NE(run.values[3], run.values[0]) << "the camera swung";
  EXPECT_EQ(run.values[4], true);
}

TEST(ButtonScriptTest, BuyingMilkWithTooFewCoinsOffersAVideoThatPaysFifty) {
  const ScriptRun run = RunInRoom(
      "tap Button_Shop\n"
      "wait 0.4\n"
      "tap Item_Milk\n"
      "wait 1.1\n"
      "get Text_Dialog.Label.text\n"
      "get Main.Main.milk\n"
      "tap Button_Yes\n"
      "host-calls\n"
      "host-answer Reward\n"
      "frames 1\n"
      "get Main.Main.money\n"
      "get Money_Text.Label.text\n"
      "get Main.Main.milk\n");
  EXPECT_EQ(run.errors, 0);
  ASSERT_EQ(run.values.size(), 5u);
  EXPECT_EQ(run.values[0], "是否观看广告增加50金币");
  EXPECT_EQ(run.values[2], 50);
  EXPECT_EQ(run.values[3], "50");
  EXPECT_EQ(run.values[4], run.values[1]) << "the purchase is not retried";
  bool videoAsked = false;
  for (const Json& line : run.lines)
    if (line.contains("host-calls"))
      for (const Json& call : line["host-calls"]) videoAsked |= call["method"] == "ADShowReward";
  EXPECT_TRUE(videoAsked);
}

TEST(ButtonScriptTest, AGameButtonSavesAndLoadsItsSceneBehindTheLoadingPanelAndTheWayBackLeadsHome) {
  const ScriptRun run = RunInRoom(
      "tap Button_Fun\n"
      "wait 0.4\n"
      "tap Game_3\n"
      "wait 1.2\n"
      "scene\n"
      "get Loading3.Object.activeInHierarchy\n"
      "prefs\n"
      "wait 1.1\n"
      "get Loading3.Object.activeInHierarchy\n"
      "tap Back_To_Room\n"
      "frames 2\n"
      "get Loading1.Object.activeInHierarchy\n"
      "scene\n");
  EXPECT_EQ(run.errors, 0);
  ASSERT_EQ(run.values.size(), 3u);
  EXPECT_EQ(run.values[0], true);
  EXPECT_EQ(run.values[1], false) << "hidden 1 s after the load";
  EXPECT_EQ(run.values[2], true) << "the way back is covered too";
  std::vector<int> scenes;
  for (const Json& line : run.lines) {
    if (line.contains("scene")) scenes.push_back(line["scene"]["index"]);
    if (line.contains("prefs")) {
      EXPECT_TRUE(line["prefs"].contains("Time_Parse_Year")) << "the baby saved";
    }
  }
  EXPECT_EQ(scenes, (std::vector<int>{3, 1}));
}

// The program itself with --platform: the native-ad rule of each button.
TEST(ButtonScriptTest, HostCallsFollowThePlatformRules) {
  const std::string script = std::string(kEnterRoom) +
                             "host-calls\n"
                             "tap Button_Fun\n"
                             "wait 0.4\n"
                             "tap Form_Games/Button_Form_Ok\n"
                             "wait 1.1\n"
                             "host-calls\n"
                             "tap Button_Milk\n"
                             "wait 0.4\n"
                             "tap Button_No\n"
                             "tap Button_Shop\n"
                             "wait 0.4\n"
                             "host-calls\n";
  struct Case {
    const char* platform;
    std::vector<int> natives;  // per host-calls line
  };
  // The daily form's close and the games button ask on MI only; the
  // confirmation dialog and the shop ask on every platform.
  const Case cases[] = {{"VIVO", {0, 0, 2}}, {"MI", {1, 2, 2}}, {"OPPO", {0, 0, 2}}};
  for (const Case& c : cases) {
    const testing::ProgramRun run = testing::RunProgram(std::string("--platform ") + c.platform, script);
    EXPECT_EQ(run.exitCode, 0) << c.platform;
    std::vector<int> natives;
    for (const Json& line : run.lines) {
      if (!line.contains("host-calls")) continue;
      int n = 0;
      for (const Json& call : line["host-calls"]) {
        EXPECT_EQ(call["method"], "ADShowNative") << c.platform;
        n += 1;
      }
      natives.push_back(n);
    }
    EXPECT_EQ(natives, c.natives) << c.platform;
  }
}

}  // namespace
}  // namespace sim
