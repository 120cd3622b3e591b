// The soccer table through the runner: a match from the room's tile back to
// the room, as the repository's script plays it, and the scene contract
// that scripts read (names, fields, steering by the pointer and the keys).
#include <string>

#include <gtest/gtest.h>

#include "script_run.h"

namespace sim::testing {
namespace {

// Plays the soccer scene through a Session and checks what scripts can read from it. The session
// keeps its state between calls, so a scene loaded or a pointer pressed in one Run is still there
// for the next Run or Get. The first test plays a whole script and judges its collected answers;
// the second alternates short steps with single reads. Both check the error count at the end,
// which covers the steps before it.
TEST(SoccerScriptsTest, TheScriptPlaysAMatchFromTheRoomsTileAndTheRoomBanksItsCoins) {
  Session session;
  ASSERT_TRUE(session.started());
  const std::vector<platform::Json> lines = session.Run(AssetScript("soccer.sim"));
  EXPECT_EQ(session.errors(), 0);
  // Scene 3 is the soccer table and scene 1 the room.
  EXPECT_EQ(ScenesOf(lines), (std::vector<int>{3, 1}));
  const std::vector<platform::Json> values = GetValues(lines);
  // The values are picked by position, so adding, removing or moving a get in the script shifts
  // the indexes below.
  ASSERT_EQ(values.size(), 8u);
  const int before = std::stoi(values[0].get<std::string>());
  EXPECT_EQ(values[1], false) << "started";
  const int mine = values[2].get<int>(), theirs = values[3].get<int>(), coins = values[4].get<int>();
  EXPECT_GT(mine, 0) << "the player scored";
  EXPECT_GT(theirs, 0) << "and was scored on";
  // A goal is worth 2 coins, or 4 when doubled: 3 goals give 6 or 12, and anything between fails.
  EXPECT_TRUE(coins == 2 * mine || coins == 4 * mine) << coins;
  EXPECT_EQ(values[5], true) << "the options form pauses";
  EXPECT_EQ(values[6], std::to_string(coins));
  EXPECT_EQ(values[7], std::to_string(before + coins)) << "the room shows the coins banked";
  // The label above is text and this is the number behind it; with 100 coins before and 6 won,
  // they must read "106" and 106.
  EXPECT_EQ(session.Get("*.Main.money"), before + coins);
}

TEST(SoccerScriptsTest, TheSceneContractAndSteeringByPointerAndKeys) {
  Session session;
  session.Run("load soccer\nframes 2\ntap \"Button Start\"\nwait 0.6\n");
  EXPECT_EQ(session.Get("Ball.AnimationBall.isPaused"), false);
  // The press is not released here, so the move in the next Run continues the same touch. A larger
  // screen y must put the player higher on the table.
  session.Run("press 300 560\nframes 3\n");
  const double high = session.Get("Player Left.Transform.position.1").get<double>();
  session.Run("move 300 160\nframes 3\nrelease\nframes 1\n");
  const double low = session.Get("Player Left.Transform.position.1").get<double>();
  EXPECT_GT(high, low + 2.0);
  session.Run("key up 10\n");
  // The keys move the player on from where the pointer left it, so the expected height is
  // relative: between 0.85 and 1.15 above the low position.
  EXPECT_NEAR(session.Get("Player Left.Transform.position.1").get<double>(), low + 1.0, 0.15);
  // Only existence is checked, since values such as the score depend on play; renaming an object
  // or field that scripts read fails here with its path.
  for (const char* path : {"Ball.AnimationBall.scoreLeft",
                           "Ball.AnimationBall.scoreRight",
                           "Ball.AnimationBall.money",
                           "Ball.AnimationBall.goooooooal",
                           "Ball.AnimationBall.direction",
                           "Ball.AnimationBall.isPlayerLeftTurn",
                           "Player Right.AnimationPlayerRight.nextY",
                           "Player Left.AnimationPlayerLeft.playerLeft",
                           "Text Score Left.Text3D.text",
                           "Text Score Right.Text3D.text",
                           "Collider Left Goal.Object.name",
                           "Collider Left Up Goal.Object.name",
                           "Collider Left Down Goal.Object.name",
                           "Collider Right Goal.Object.name",
                           "Collider Right Up Goal.Object.name",
                           "Collider Right Down Goal.Object.name",
                           "Collider Right.Object.name",
                           "Main Camera.FormOptions.ball",
                           "Button Options.SoccerClickEffectButtonAction.isClicked",
                           "Goal Banner.AnimationGOOOOAL.newZ"})
    EXPECT_FALSE(session.Get(path).is_null()) << path;
  // Escape must pause the ball, which was running when checked after the start.
  session.Run("key escape\nframes 1\n");
  EXPECT_EQ(session.Get("Ball.AnimationBall.isPaused"), true);
  EXPECT_EQ(session.Get("Form Options/Coin Text.Object.name"), "Coin Text");
  EXPECT_EQ(session.errors(), 0);
}

}  // namespace
}  // namespace sim::testing
