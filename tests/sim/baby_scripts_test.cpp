// The baby seen through the runner: a touch on the floor sends it there, and
// a feeding runs from the bottle view back to the room view.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script_run.h"
#include "sim_runner.h"

namespace sim {
namespace {

using platform::Json;
using testing::Session;

// A game in the room at a fixed time of day.
SimOptions AtTenThirty() {
  SimOptions options;
  options.clock = "2024-03-01 10:30:00";
  return options;
}

float Distance(const Json& a, const Json& b) {
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float d = a[i].get<float>() - b[i].get<float>();
    sum += d * d;
  }
  return std::sqrt(sum);
}

TEST(BabyScriptTest, ATouchOnTheFloorSendsTheBabyThere) {
  Session game(AtTenThirty());
  ASSERT_TRUE(game.started());
  game.Run("load 1\nframes 1\ntap Form_Daily/Button_Form_Ok\nwait 1.1\n");
  const Json start = game.Get("Baby_Main.Transform.position");
  game.Run("tap-at 900 300\n");
  const Json target = game.Get("Baby_Main.MainBaby.destination");
  EXPECT_GT(Distance(start, target), 0.5f);
  EXPECT_FLOAT_EQ(target[1].get<float>(), start[1].get<float>());  // on the floor
  EXPECT_EQ(game.Get("Circle_Point.CirclePoint.showPoint"), true);
  game.Run("frames 20\n");
  EXPECT_EQ(game.Get("Baby_Main.ClipPlayer.currentClip"), "Movement");
  game.Run("frames 400\n");
  EXPECT_LT(Distance(game.Get("Baby_Main.Transform.position"), target), 1e-4f);
  EXPECT_EQ(game.errors(), 0);
}

TEST(BabyScriptTest, AFeedingShowsTheBottleFillsTheMilkBarAndReturnsToTheRoom) {
  Session game(AtTenThirty());
  ASSERT_TRUE(game.started());
  game.Run("load 1\nframes 1\n");
  const Json before = game.Get("Progress_0.Progress.progress");
  game.Run("host-message Baby_Main StartMilking\nframes 2\n");
  EXPECT_EQ(game.Get("Baby_Main.ClipPlayer.currentClip"), "Milking");
  EXPECT_EQ(game.Get("Milking_Camera.Object.active"), true);
  EXPECT_EQ(game.Get("Scene_Object_1.Object.active"), true);
  EXPECT_EQ(game.Get("Progress_0.Progress.progressMultiply"), true);
  game.Run("frames 240\n");  // 4 s: still drinking
  EXPECT_EQ(game.Get("Baby_Main.MainBaby.isMilking"), true);
  game.Run("frames 90\n");  // past the 5 s of the clip
  EXPECT_EQ(game.Get("Baby_Main.MainBaby.isMilking"), false);
  EXPECT_EQ(game.Get("Milking_Camera.Object.active"), false);
  EXPECT_EQ(game.Get("Scene_Object_1.Object.active"), false);
  // The bars, on the heads-up layer, stay live throughout.
  EXPECT_EQ(game.Get("Care_Bars.Object.activeInHierarchy"), true);
  EXPECT_GT(game.Get("Progress_0.Progress.progress").get<float>(), before.get<float>());
  EXPECT_EQ(game.errors(), 0);
}

TEST(BabyScriptTest, DraggingTheDiaperOntoTheBabyCompletesTheChange) {
  Session game(AtTenThirty());
  ASSERT_TRUE(game.started());
  game.Run("load 1\nframes 1\n");
  const int stock = game.Get("Main.Main.diaper");
  game.Run("host-message Baby_Main StartChangeDiaper\nframes 2\n");
  EXPECT_EQ(game.Get("Diapers_Camera.Object.active"), true);
  game.Run("drag 640 200 640 600 20\n");  // upward: away from the target
  EXPECT_EQ(game.Get("Main.Main.diaper"), stock);
  game.Run("drag 900 600 672 231 20\n");  // from the top of the reach down and left onto the target
  EXPECT_EQ(game.Get("Main.Main.diaper"), stock - 1);
  EXPECT_EQ(game.Get("Diapers_Camera.Object.active"), false);
  EXPECT_EQ(game.Get("Baby_Main.ClipPlayer.currentClip"), "Change_Diapers_Phase_2");
  game.Run("frames 150\n");
  EXPECT_EQ(game.Get("Baby_Main.MainBaby.isChangingDiapers"), false);
  EXPECT_EQ(game.errors(), 0);
}

// The stock checks sit in the actions, so a host message meets them too:
// no milk, no feeding; no diaper, no change (and the stock never goes below 0);
// a feeding started by a message takes its bottle like the button's does.
TEST(BabyScriptTest, HostMessagesMeetTheStockChecks) {
  struct Case {
    const char* command;
    int stock;
    bool starts;
  };
  const Case cases[] = {
      {"StartMilking", 0, false},
      {"StartMilking", 1, true},
      {"StartChangeDiaper", 0, false},
      {"StartChangeDiaper", 1, true},
  };
  for (const Case& c : cases) {
    const bool milk = std::string(c.command) == "StartMilking";
    SCOPED_TRACE(std::string(c.command) + " with " + std::to_string(c.stock));
    const std::string stock = std::to_string(c.stock);
    Session game;
    ASSERT_TRUE(game.started());
    game.Run(
        "set-pref PREFS_FIRST_STRAT int 1\n"
        "set-pref Level_Pref int 1\n"
        "set-pref Milk_Pref int " +
        stock +
        "\n"
        "set-pref Diaper_Pref int " +
        stock +
        "\n"
        "load 1\n"
        "frames 1\n"
        "host-message Baby_Main " +
        c.command +
        "\n"
        "frames 2\n");
    EXPECT_EQ(game.Get(milk ? "Baby_Main.MainBaby.isMilking" : "Baby_Main.MainBaby.isChangingDiapers"), c.starts);
    game.Run(
        "drag 900 600 672 231 20\n"  // from the top of the reach down and left onto the diaper target
        "frames 2\n");
    EXPECT_EQ(game.Get(milk ? "Main.Main.milk" : "Main.Main.diaper"), 0);
    EXPECT_EQ(game.errors(), 0);
  }
}

}  // namespace
}  // namespace sim
