// The room's buttons end to end through the runner, from the loader on as
// on a device: feeding, bedtime, the coin offer, a game launch and the
// host calls of each platform.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script_run.h"
#include "sim_runner.h"
#include "sim_test_support.h"

namespace sim {
namespace {

using platform::Json;

// From a fresh store into the room, with the day's reward form closed.
constexpr const char* kEnterRoom =
    "tap Loader_Start\n"
    "wait 1.2\n"
    "tap Form_Daily/Button_Form_Ok\n"
    "wait 1.1\n";

using testing::Session;

// A game from a fresh store in the room, the day's reward form closed.
class InRoom : public Session {
 public:
  InRoom() { Run(kEnterRoom); }
};

// Whether a `host-calls` line among `lines` holds a call of `method`.
bool Called(const std::vector<Json>& lines, const std::string& method) {
  for (const Json& line : lines)
    if (line.contains("host-calls"))
      for (const Json& call : line["host-calls"])
        if (call["method"] == method) return true;
  return false;
}

TEST(ButtonScriptTest, TheMilkButtonFeedsTheBabyAndTheRoomCameraReturnsAfterTheClip) {
  InRoom game;
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.Get("Milk_Text.Label.text"), "2");
  const Json before = game.Get("Progress_0.Progress.progress");
  game.Run("tap Button_Milk\nwait 0.4\n");
  EXPECT_EQ(game.Get("Text_Dialog.Label.text"), "想让宝宝喝牛奶吗?");
  game.Run("tap Button_Yes\nframes 1\n");
  EXPECT_EQ(game.Get("Baby_Main.ClipPlayer.currentClip"), "Milking");
  EXPECT_EQ(game.Get("Milk_Text.Label.text"), "1");
  EXPECT_EQ(game.Get("Main.Main.milk"), 1);
  EXPECT_EQ(game.Get("Main Camera.Object.active"), false) << "the drinking view replaces the room camera";
  EXPECT_EQ(game.Get("Milking_Camera.Object.active"), true);
  game.Run("wait 5.5\n");
  EXPECT_GT(game.Get("Progress_0.Progress.progress").get<double>(), before.get<double>()) << "the milk bar fills";
  EXPECT_EQ(game.Get("Main Camera.Object.active"), true);
  EXPECT_EQ(game.Get("Milking_Camera.Object.active"), false);
  EXPECT_EQ(game.errors(), 0);
}

TEST(ButtonScriptTest, TheSleepButtonSendsTheBabyToBedAndSwingsTheCamera) {
  InRoom game;
  ASSERT_TRUE(game.started());
  const Json cameraBefore = game.Get("Main Camera.Transform.position");
  game.Run("tap Button_Sleep\nwait 0.4\n");
  EXPECT_EQ(game.Get("Baby_Main.MainBaby.goSleep"), true);
  EXPECT_EQ(game.Get("Main Camera.CameraMovement.cameraDirection"), true);
  game.Run("wait 10\n");
  EXPECT_NE(game.Get("Main Camera.Transform.position"), cameraBefore) << "the camera swung";
  EXPECT_EQ(game.Get("Baby_Main.MainBaby.isSleeping"), true);
  EXPECT_EQ(game.Get("Baby_Main.Transform.position"), Json::parse("[-4.2, 1.05, 2.3]"))
      << "on the mattress, not beside the bed";
  EXPECT_EQ(game.errors(), 0);
}

TEST(ButtonScriptTest, BuyingMilkWithTooFewCoinsOffersAVideoThatPaysFifty) {
  InRoom game;
  ASSERT_TRUE(game.started());
  game.Run("tap Button_Shop\nwait 0.4\ntap Item_Milk\nwait 1.1\n");
  EXPECT_EQ(game.Get("Text_Dialog.Label.text"), "是否观看广告增加50金币");
  const Json milk = game.Get("Main.Main.milk");
  EXPECT_TRUE(Called(game.Run("tap Button_Yes\nhost-calls\n"), "ADShowReward"));
  game.Run("host-answer Reward\nframes 1\n");
  EXPECT_EQ(game.Get("Main.Main.money"), 50);
  EXPECT_EQ(game.Get("Money_Text.Label.text"), "50");
  EXPECT_EQ(game.Get("Main.Main.milk"), milk) << "the purchase is not retried";
  EXPECT_EQ(game.errors(), 0);
}

TEST(ButtonScriptTest, AGameButtonSavesAndLoadsItsSceneBehindTheLoadingPanelAndTheWayBackLeadsHome) {
  InRoom game;
  ASSERT_TRUE(game.started());
  std::vector<Json> lines = game.Run("tap Button_Fun\nwait 0.4\ntap Game_3\nwait 1.2\nscene\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["scene"]["index"], 3);
  EXPECT_EQ(game.Get("Loading3.Object.activeInHierarchy"), true);
  EXPECT_TRUE(game.Run("prefs\n").at(0)["prefs"].contains("Time_Parse_Year")) << "the baby saved";
  game.Run("wait 1.1\n");
  EXPECT_EQ(game.Get("Loading3.Object.activeInHierarchy"), false) << "hidden 1 s after the load";
  // The soccer table's way back: the options form's home button.
  game.Run("key escape\nframes 1\ntap \"Button Home\"\nwait 0.5\n");
  lines = game.Run("scene\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["scene"]["index"], 1);
  EXPECT_EQ(game.errors(), 0);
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
