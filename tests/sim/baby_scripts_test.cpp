// The baby seen through the runner: a touch on the floor sends it there, and
// a feeding runs from the bottle view back to the room view.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script_run.h"
#include "sim_runner.h"

namespace sim {
namespace {

using platform::Json;


using testing::ScriptRun;

ScriptRun RunScript(const std::string& script) {
  SimOptions options;
  options.clock = "2024-03-01 10:30:00";
  return testing::RunInProcess(script, options);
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
  ScriptRun run = RunScript(
      "load 1\n"
      "frames 1\n"
      "tap Form_Daily/Button_Form_Ok\n"
      "wait 1.1\n"
      "get Baby_Main.Transform.position\n"
      "tap-at 900 300\n"
      "get Baby_Main.MainBaby.destination\n"
      "get Circle_Point.CirclePoint.showPoint\n"
      "frames 20\n"
      "get Baby_Main.ClipPlayer.currentClip\n"
      "frames 400\n"
      "get Baby_Main.Transform.position\n");
  EXPECT_EQ(run.errors, 0);
  ASSERT_EQ(run.values.size(), 5u);
  const Json& start = run.values[0];
  const Json& target = run.values[1];
  EXPECT_GT(Distance(start, target), 0.5f);
  EXPECT_FLOAT_EQ(target[1].get<float>(), start[1].get<float>());  // on the floor
  EXPECT_EQ(run.values[2], true);
  EXPECT_EQ(run.values[3], "Movement");
  EXPECT_LT(Distance(run.values[4], target), 1e-4f);
}

TEST(BabyScriptTest, AFeedingShowsTheBottleFillsTheMilkBarAndReturnsToTheRoom) {
  ScriptRun run = RunScript(
      "load 1\n"
      "frames 1\n"
      "get Progress_0.Progress.progress\n"
      "host-message Baby_Main StartMilking\n"
      "frames 2\n"
      "get Baby_Main.ClipPlayer.currentClip\n"
      "get Milking_Camera.Object.active\n"
      "get Scene_Object_1.Object.active\n"
      "get Progress_0.Progress.progressMultiply\n"
      "frames 240\n"  // 4 s: still drinking
      "get Baby_Main.MainBaby.isMilking\n"
      "frames 90\n"  // past the 5 s of the clip
      "get Baby_Main.MainBaby.isMilking\n"
      "get Milking_Camera.Object.active\n"
      "get Scene_Object_1.Object.active\n"
      "get Care_Bars.Object.activeInHierarchy\n"
      "get Progress_0.Progress.progress\n");
  EXPECT_EQ(run.errors, 0);
  ASSERT_EQ(run.values.size(), 11u);
  EXPECT_EQ(run.values[1], "Milking");
  EXPECT_EQ(run.values[2], true);
  EXPECT_EQ(run.values[3], true);
  EXPECT_EQ(run.values[4], true);
  EXPECT_EQ(run.values[5], true);
  EXPECT_EQ(run.values[6], false);
  EXPECT_EQ(run.values[7], false);
  EXPECT_EQ(run.values[8], false);
  EXPECT_EQ(run.values[9], true);  // the bars, on the heads-up layer, stay live throughout
  EXPECT_GT(run.values[10].get<float>(), run.values[0].get<float>());
}

TEST(BabyScriptTest, DraggingTheDiaperOntoTheBabyCompletesTheChange) {
  ScriptRun run = RunScript(
      "load 1\n"
      "frames 1\n"
      "get Main.Main.diaper\n"
      "host-message Baby_Main StartChangeDiaper\n"
      "frames 2\n"
      "get Diapers_Camera.Object.active\n"
      "drag 640 200 640 600 20\n"  // upward: away from the target
      "get Main.Main.diaper\n"
      "drag 900 600 672 231 20\n"  // from the top of the reach down and left onto the target
      "get Main.Main.diaper\n"
      "get Diapers_Camera.Object.active\n"
      "get Baby_Main.ClipPlayer.currentClip\n"
      "frames 150\n"
      "get Baby_Main.MainBaby.isChangingDiapers\n");
  EXPECT_EQ(run.errors, 0);
  ASSERT_EQ(run.values.size(), 7u);
  const int stock = run.values[0];
  EXPECT_EQ(run.values[1], true);
  EXPECT_EQ(run.values[2], stock);
  EXPECT_EQ(run.values[3], stock - 1);
  EXPECT_EQ(run.values[4], false);
  EXPECT_EQ(run.values[5], "Change_Diapers_Phase_2");
  EXPECT_EQ(run.values[6], false);
}

}  // namespace
}  // namespace sim
