// The shooter through the runner: the whole game from the room's tile back
// to the room, as the repository's script plays it, and the scene contract
// that scripts read (names, fields, steering by the pointer).
#include <string>

#include <gtest/gtest.h>

#include "script_run.h"

namespace sim::testing {
namespace {

TEST(ShooterScriptsTest, TheScriptPlaysAGameFromTheRoomsTileAndTheRoomBanksItsCoins) {
  const std::string script = BundledScript("shooter.sim");
  // An empty script would print no error line and fail only at the scene list, so the test stops
  // here at the cause.
  ASSERT_FALSE(script.empty());
  Session session;
  ASSERT_TRUE(session.started());
  const std::vector<platform::Json> lines = session.Run(script);
  EXPECT_EQ(session.errors(), 0);
  std::vector<int> scenes;
  for (const platform::Json& line : lines)
    if (line.contains("scene")) scenes.push_back(line["scene"]["index"].get<int>());
  // The script enters the game (2) and ends back in the room (1).
  EXPECT_EQ(scenes, (std::vector<int>{2, 1}));
  const std::vector<platform::Json> values = GetValues(lines);
  // Values are matched by position, so a `get` added to or moved in the script shifts every index
  // below; the count also guards the indexing.
  ASSERT_EQ(values.size(), 9u);
  // The room's coin figure is label text, hence stoi; a first figure of 20 and 5 coins won must
  // end as "25".
  const int before = std::stoi(values[0].get<std::string>());
  EXPECT_EQ(values[1], true) << "started";
  EXPECT_EQ(values[2], true) << "over";
  const int score = values[3].get<int>(), coins = values[4].get<int>();
  EXPECT_GT(score, 0);
  EXPECT_EQ(values[5], std::to_string(score));
  EXPECT_EQ(values[6], std::to_string(score)) << "the first game sets the best";
  EXPECT_EQ(values[7], std::to_string(coins) + "$");
  EXPECT_EQ(values[8], std::to_string(before + coins)) << "the room shows the coins banked";
  // This reads the field behind the label, on the game the script left running.
  EXPECT_EQ(session.Get("*.Main.money"), before + coins);
}

// Pointer y grows upwards here, so the press at 600 steers the ship high and the move to 150
// brings it down.
TEST(ShooterScriptsTest, LoadByNameStartByTapAndSteerByPressAndMove) {
  Session session;
  session.Run("load shooter\nframes 2\ntap button_start\nwait 0.5\npress 300 600\nframes 3\n");
  EXPECT_EQ(session.Get("main_camera.GameMode.isStarted"), true);
  EXPECT_EQ(session.Get("ship.PigPlayer.isGamePaused"), false);
  // Read while the press is still held; the second height is read after the release, so the ship
  // must also stay where it was steered.
  const double high = session.Get("ship.Transform.position.1").get<double>();
  session.Run("move 300 150\nframes 3\nrelease\nframes 1\n");
  const double low = session.Get("ship.Transform.position.1").get<double>();
  EXPECT_GT(high, low + 4.0);
  // Exact equality holds because no frame is run between the two reads.
  EXPECT_EQ(session.Get("ship.PigPlayer.shipPositions.1").get<double>(), low);
  // Scripts address these paths by name, so a renamed object or field fails here. Get already
  // reports a missing path and returns null.
  for (const char* path : {"ship.PigPlayer.score", "ship.PigPlayer.money", "ship.PigPlayer.asteroidNumbers",
                           "ship/ship_shield.Object.name", "score.Label.text", "money.Label.text", "pause.Object.name",
                           "main_camera.AsteroidsOrientation.enabled"})
    EXPECT_FALSE(session.Get(path).is_null()) << path;
  // The count includes errors from the Get calls above as well as from both scripts.
  EXPECT_EQ(session.errors(), 0);
}

}  // namespace
}  // namespace sim::testing
