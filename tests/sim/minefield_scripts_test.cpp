// The minefield through the runner: a game from the room's tile back to the
// room, as the repository's script plays it, and the scene contract that
// scripts read (names, fields, the push of a click).
#include <string>

#include <gtest/gtest.h>

#include "script_run.h"

namespace sim::testing {
namespace {

TEST(MinefieldScriptsTest, TheScriptCollectsBurstsAndTheRoomBanksTheCoinsAndTheScore) {
  Session session;
  ASSERT_TRUE(session.started());
  const std::vector<platform::Json> lines = session.Run(AssetScript("minefield.sim"));
  EXPECT_EQ(session.errors(), 0);
  EXPECT_EQ(ScenesOf(lines), (std::vector<int>{4, 1}));
  const std::vector<platform::Json> values = GetValues(lines);
  ASSERT_EQ(values.size(), 10u);
  const int before = std::stoi(values[0].get<std::string>());
  EXPECT_EQ(values[1], true) << "the first visit waits on the start form";
  EXPECT_EQ(values[2], false) << "playing";
  const int coins = values[3].get<int>();
  EXPECT_GT(coins, 0) << "a coin collected";
  EXPECT_EQ(values[4], true) << "burst on a mine";
  EXPECT_EQ(values[5], 2 * coins);
  EXPECT_EQ(values[6], std::to_string(coins));
  EXPECT_EQ(values[7], std::to_string(2 * coins));
  EXPECT_EQ(values[8], std::to_string(2 * coins)) << "the first game sets the best";
  EXPECT_EQ(values[9], std::to_string(before + coins)) << "the room shows the coins banked";
  EXPECT_EQ(session.Get("*.Main.money"), before + coins);
}

TEST(MinefieldScriptsTest, LoadByNameStartByTapAndPushByAClick) {
  Session session;
  session.Run("load minefield\nframes 2\ntap Button_Start\nwait 0.5\n");
  EXPECT_EQ(session.Get("Main Camera.LandminesMain.gamePaused"), false);
  const double y = session.Get("Balloon.Transform.position.1").get<double>();
  // A click below the balloon pushes it up (62 pixels a unit on the field at 1280x720).
  const double cameraY = session.Get("Main Camera.Transform.position.1").get<double>();
  const int below = static_cast<int>(360 + 62.35 * (y - 1.0 - cameraY));
  session.Run("tap-at 640 " + std::to_string(below) + "\nframes 1\n");
  EXPECT_GT(session.Get("Balloon.RigidBody.velocity.1").get<double>(), 1.0);
  for (const char* path : {"Main Camera.LandminesMain.coins", "Main Camera.LandminesMain.score",
                           "Main Camera.GUIFixer.callOnce", "WallCollider_Down.Object.name", "Button_Pause.Object.name",
                           "SpawnSystem.SpawnSystem.density", "Balloon.Baloon.bustTime"})
    EXPECT_FALSE(session.Get(path).is_null()) << path;
  EXPECT_EQ(session.errors(), 0);
}

}  // namespace
}  // namespace sim::testing
