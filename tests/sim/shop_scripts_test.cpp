// The shop end to end through the runner: from a fresh store the coin offer
// opens, Yes and the host's "Reward" pay 50 coins, which then buy a bottle;
// an applied look is worn again at the next room start.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "care/main.h"
#include "sim_runner.h"
#include "script_run.h"
#include "sim_test_support.h"

namespace sim {
namespace {

using platform::Json;
using testing::GetValues;
using testing::JsonLines;

// The host method names of every `host-calls` line, joined in order.
std::vector<std::string> HostMethods(const std::vector<Json>& lines) {
  std::vector<std::string> methods;
  for (const Json& line : lines)
    if (line.contains("host-calls"))
      for (const Json& call : line["host-calls"]) methods.push_back(call["method"]);
  return methods;
}

using testing::ScriptRun;

ScriptRun RunScript(const std::string& script) { return testing::RunInProcess(script); }

// A stock stored at the very top of an int loads clamped, and a purchase
// then neither overflows nor takes coins for a bottle that does not fit.
TEST(ShopScriptTest, BuyingOnAStockAtTheTopNeitherOverflowsNorCharges) {
  const ScriptRun run = RunScript(
      "set-pref PREFS_FIRST_STRAT int 1\n"
      "set-pref Level_Pref int 4\n"
      "set-pref Milk_Pref int 2147483647\n"
      "set-pref Money_Pref int 100\n"
      "load 1\n"
      "frames 2\n"
      "host-message Main BuyMilk\n"
      "frames 1\n"
      "get Main.Main.milk\n"
      "get Main.Main.money\n"
      "get Milk_Text.Label.text\n");
  EXPECT_EQ(run.errors, 0);
  ASSERT_EQ(run.values.size(), 3u);
  EXPECT_EQ(run.values[0], care::Main::kFigureMax);
  EXPECT_EQ(run.values[1], 100);
  EXPECT_EQ(run.values[2], std::to_string(care::Main::kFigureMax));
}

TEST(ShopScriptTest, TooFewCoinsOpenTheOfferAndARewardedVideoPaysFifty) {
  const std::string script =
      "load 1\n"
      "frames 2\n"
      "host-calls\n"
      "host-message Main BuyMilk\n"  // a fresh store has no coins
      "frames 1\n"
      "get RewardDialog.Object.activeInHierarchy\n"
      "get Text_Dialog.Label.text\n"
      "tap Button_Yes\n"
      "host-calls\n"
      "host-answer Reward\n"
      "frames 1\n"
      "get Main.Main.money\n"
      "get Money_Text.Label.text\n"
      "get Main.Main.milk\n"
      "host-message Main BuyMilk\n"  // now 50 coins buy one bottle
      "frames 1\n"
      "get Main.Main.money\n"
      "get Milk_Text.Label.text\n"
      "prefs\n";
  ScriptRun run = RunScript(script);
  EXPECT_EQ(run.errors, 0);
  const std::vector<Json> values = GetValues(run.lines);
  ASSERT_EQ(values.size(), 7u);
  EXPECT_EQ(values[0], true);
  EXPECT_EQ(values[1], "是否观看广告增加50金币");
  EXPECT_EQ(values[2], 50);
  EXPECT_EQ(values[3], "50");
  EXPECT_EQ(values[4], 2);
  EXPECT_EQ(values[5], 30);
  EXPECT_EQ(values[6], "3");
  const std::vector<std::string> methods = HostMethods(run.lines);
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "ADShowReward"), 1);
  const Json& prefs = run.lines.back()["prefs"];
  EXPECT_EQ(prefs["Money_Pref"]["value"], 30);
  EXPECT_EQ(prefs["Milk_Pref"]["value"], 3);
}

TEST(ShopScriptTest, AnAppliedLookIsWornAtTheNextRoomStart) {
  const std::string script =
      "load 1\n"
      "frames 2\n"
      "get Baby_Hair.Renderer.mainTexture\n"
      "host-message Main PreviewHair 1\n"
      "host-message Main PreviewSkin 2\n"
      "frames 1\n"
      "get Baby_Hair.Renderer.mainTexture\n"
      "host-message Main ApplyItems\n"  // the last preview, the skin, is stored
      "frames 1\n"
      "load 1\n"
      "frames 2\n"
      "get Baby_Hair.Renderer.mainTexture\n"
      "get Baby_Body.Renderer.color\n"
      "get Tick_Skin.Object.path\n";
  ScriptRun run = RunScript(script);
  EXPECT_EQ(run.errors, 0);
  const std::vector<Json> values = GetValues(run.lines);
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0], "baby_hair_0");
  EXPECT_EQ(values[1], "baby_hair_1");
  EXPECT_EQ(values[2], "baby_hair_0");
  EXPECT_NEAR(values[3][0].get<double>(), 0.54, 1e-6);
  EXPECT_NE(values[4].get<std::string>().find("Item_Skin_2/Tick_Skin"), std::string::npos) << values[4];
}

}  // namespace
}  // namespace sim
