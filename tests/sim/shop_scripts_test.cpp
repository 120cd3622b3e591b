// The shop end to end through the runner: from a fresh store the coin offer
// opens, Yes and the host's "Reward" pay 50 coins, which then buy a bottle;
// an applied look is worn again at the next room start.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "care/main.h"
#include "script_run.h"
#include "sim_runner.h"
#include "sim_test_support.h"

namespace sim {
namespace {

using platform::Json;
using testing::Session;

// The host method names of every `host-calls` line, joined in order.
std::vector<std::string> AllHostMethods(const std::vector<Json>& lines) {
  std::vector<std::string> methods;
  for (const Json& line : lines)
    if (line.contains("host-calls"))
      for (const Json& call : line["host-calls"]) methods.push_back(call["method"]);
  return methods;
}

// A stock stored at the very top of an int loads clamped, and a purchase
// then neither overflows nor takes coins for a bottle that does not fit.
TEST(ShopScriptTest, BuyingOnAStockAtTheTopNeitherOverflowsNorCharges) {
  Session game;
  ASSERT_TRUE(game.started());
  game.Run(
      "set-pref PREFS_FIRST_STRAT int 1\n"
      "set-pref Level_Pref int 4\n"
      "set-pref Milk_Pref int 2147483647\n"
      "set-pref Money_Pref int 100\n"
      "load 1\n"
      "frames 2\n"
      "host-message Main BuyMilk\n"
      "frames 1\n");
  EXPECT_EQ(game.Get("Main.Main.milk"), care::Main::kFigureMax);
  EXPECT_EQ(game.Get("Main.Main.money"), 100);
  EXPECT_EQ(game.Get("Milk_Text.Label.text"), std::to_string(care::Main::kFigureMax));
  EXPECT_EQ(game.errors(), 0);
}

TEST(ShopScriptTest, TooFewCoinsOpenTheOfferAndARewardedVideoPaysFifty) {
  Session game;
  ASSERT_TRUE(game.started());
  game.Run("load 1\nframes 2\nhost-calls\n");
  game.Run("host-message Main BuyMilk\nframes 1\n");  // a fresh store has no coins
  EXPECT_EQ(game.Get("RewardDialog.Object.activeInHierarchy"), true);
  EXPECT_EQ(game.Get("Text_Dialog.Label.text"), "是否观看广告增加50金币");
  const std::vector<std::string> methods = AllHostMethods(game.Run("tap Button_Yes\nhost-calls\n"));
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "ADShowReward"), 1);
  game.Run("host-answer Reward\nframes 1\n");
  EXPECT_EQ(game.Get("Main.Main.money"), 50);
  EXPECT_EQ(game.Get("Money_Text.Label.text"), "50");
  EXPECT_EQ(game.Get("Main.Main.milk"), 2);
  game.Run("host-message Main BuyMilk\nframes 1\n");  // now 50 coins buy one bottle
  EXPECT_EQ(game.Get("Main.Main.money"), 30);
  EXPECT_EQ(game.Get("Milk_Text.Label.text"), "3");
  const Json prefs = game.Run("prefs\n").at(0)["prefs"];
  EXPECT_EQ(prefs["Money_Pref"]["value"], 30);
  EXPECT_EQ(prefs["Milk_Pref"]["value"], 3);
  EXPECT_EQ(game.errors(), 0);
}

TEST(ShopScriptTest, AnAppliedLookIsWornAtTheNextRoomStart) {
  Session game;
  ASSERT_TRUE(game.started());
  game.Run("load 1\nframes 2\n");
  EXPECT_EQ(game.Get("Baby_Hair.Renderer.mainTexture"), "baby_hair_0");
  game.Run("host-message Main PreviewHair 1\nhost-message Main PreviewSkin 2\nframes 1\n");
  EXPECT_EQ(game.Get("Baby_Hair.Renderer.mainTexture"), "baby_hair_1");
  game.Run("host-message Main ApplyItems\nframes 1\n");  // the last preview, the skin, is stored
  game.Run("load 1\nframes 2\n");
  EXPECT_EQ(game.Get("Baby_Hair.Renderer.mainTexture"), "baby_hair_0");
  EXPECT_NEAR(game.Get("Baby_Body.Renderer.color")[0].get<double>(), 0.54, 1e-6);
  const Json tick = game.Get("Tick_Skin.Object.path");
  ASSERT_TRUE(tick.is_string());
  EXPECT_NE(tick.get<std::string>().find("Item_Skin_2/Tick_Skin"), std::string::npos) << tick;
  EXPECT_EQ(game.errors(), 0);
}

}  // namespace
}  // namespace sim
