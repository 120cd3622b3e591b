// The jumper through the runner: the whole game from the room's tile back
// to the room, as the repository's script plays it, and the scene contract
// that scripts read (names and fields).
#include <string>

#include <gtest/gtest.h>

#include "script_run.h"

namespace sim::testing {
namespace {

// The values are read by position, in the order in which jumper.sim asks for them. Adding,
// removing or moving a get in that script shifts the indices here; the check for ten values
// catches a changed count but not a changed order.
TEST(JumperScriptsTest, TheScriptPassesAPillarCrashesReplaysLeavesAndTheRoomBanksTheCoins) {
  const std::string script = AssetScript("jumper.sim");
  ASSERT_FALSE(script.empty());
  Session session;
  ASSERT_TRUE(session.started());
  const std::vector<platform::Json> lines = session.Run(script);
  EXPECT_EQ(session.errors(), 0);
  std::vector<int> scenes;
  for (const platform::Json& line : lines)
    if (line.contains("scene")) scenes.push_back(line["scene"]["index"].get<int>());
  EXPECT_EQ(scenes, (std::vector<int>{5, 5, 1})) << "the jumper, its replay, the room";
  const std::vector<platform::Json> values = GetValues(lines);
  ASSERT_EQ(values.size(), 10u);
  // Coins come from a label and so arrive as text, while the score below is a number. With 0 coins
  // before and 3 pillars passed, the room's label must read "3".
  const int before = std::stoi(values[0].get<std::string>());
  EXPECT_EQ(values[1], true) << "started";
  const int passed = values[2].get<int>();
  EXPECT_GT(passed, 0) << "a pillar passed";
  EXPECT_EQ(values[3], true) << "over";
  EXPECT_EQ(values[4], 0.0) << "the ground stops the backdrop";
  // The score after the crash equals the one read in flight, so the crash itself adds nothing.
  EXPECT_EQ(values[5], passed);
  EXPECT_EQ(values[6], std::to_string(passed) + "$");
  EXPECT_EQ(values[7], "High Score:" + std::to_string(passed) + "$") << "the first game sets the best";
  EXPECT_EQ(values[8], false) << "the replay starts at the intro";
  EXPECT_EQ(values[9], std::to_string(before + passed)) << "the room shows the coins of the replayed game";
  // Asks the live session once more after the script has ended in the room, so the field behind
  // the label is checked as well.
  EXPECT_EQ(session.Get("*.Main.money"), before + passed);
}

// Only null fails here: a flag that is false or a score of 0 still counts as present. Renaming an
// object or field in this list breaks scripts that use its path.
TEST(JumperScriptsTest, TheSceneShowsItsNamesAndFields) {
  Session session;
  session.Run("load jumper\nframes 2\n");
  for (const char* path :
       {"GameManager.GameManager.score", "GameManager.GameManager.isGameStart", "GameManager.GameManager.isGameOver",
        "Player.Player.speed", "Player.Player.pos", "ResultScore.Label.text", "ResultBestScore.Label.text",
        "GameScore.Label.text", "BestScore.Label.text", "DamageSprite.Image.color", "RankBoard.Object.name",
        "GameTitle.Object.name", "AreYouReady.Object.name", "GameOver.Object.name", "TapToJump.Object.name",
        "OverButton.Object.name", "StartButton.Button.interactable", "ExitButton.Button.interactable",
        "GlobalVarManager.GlobalVarManager.scoreValue"})
    EXPECT_FALSE(session.Get(path).is_null()) << path;
  EXPECT_EQ(session.errors(), 0);
}

}  // namespace
}  // namespace sim::testing
