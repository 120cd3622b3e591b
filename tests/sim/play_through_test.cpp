// A new player's first visit, played as a script through the runner: from
// the loader into the room, a rename, a feeding, a diaper change, a bedtime,
// a look change, and the back key closing what is open before it quits.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "sim_runner.h"
#include "sim_test_support.h"

namespace sim {
namespace {

using platform::Json;

TEST(PlayThroughTest, ANewPlayerPlaysTheRoomFromTheLoaderAndBack) {
  SimOptions options;
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  std::ostringstream out, diagnostics;
  SimRunner runner(options, out, diagnostics);
  ASSERT_TRUE(runner.Start());
  std::istringstream script(
      "tap Loader_Start\n"
      "wait 1.5\n"
      "key back\n"  // the day's reward form: the back key closes it
      "get Forms.Object.activeInHierarchy\n"
      // A rename.
      "tap Icon_Name\n"
      "wait 1.2\n"
      "keyboard Mimi\n"
      "frames 2\n"
      "get Name_Text.Label.text\n"
      // A feeding: the milk button, Yes, the drinking view, back in the room.
      "tap Button_Milk\n"
      "wait 0.5\n"
      "tap Button_Yes\n"
      "wait 1.0\n"
      "get Milking_Camera.Object.active\n"
      "wait 6.0\n"
      "get \"Main Camera.Object.active\"\n"
      // A change: the diaper dragged from beside the baby onto the target.
      "tap Button_Diaper\n"
      "wait 0.5\n"
      "tap Button_Yes\n"
      "wait 1.0\n"
      "drag 800 200 572 308 20\n"
      "wait 3.0\n"  // the last change clip plays out
      "get Main.Main.diaper\n"
      "get \"Main Camera.Object.active\"\n"
      // Bedtime and awake again.
      "tap Button_Sleep\n"
      "wait 20.0\n"
      "get Baby_Main.MainBaby.isSleeping\n"
      "tap Button_Sleep\n"
      "wait 20.0\n"
      "get Baby_Main.MainBaby.canMove\n"
      // A look change, kept.
      "tap Button_Shop\n"
      "wait 1.2\n"
      "tap Item_Hair_1\n"
      "wait 1.2\n"
      "tap Preview_Button_Ok\n"
      "wait 1.2\n"
      "prefs\n"
      // The back key closes the open form, then quits.
      "tap Button_Fun\n"
      "wait 1.2\n"
      "key back\n"
      "get Forms.Object.activeInHierarchy\n");
  runner.RunScript(script);
  EXPECT_EQ(runner.errorCount(), 0) << out.str();
  const std::vector<Json> lines = testing::JsonLines(out.str());
  const std::vector<Json> values = testing::GetValues(lines);
  ASSERT_EQ(values.size(), 9u) << out.str();
  EXPECT_EQ(values[0], false) << "the reward form closed";
  EXPECT_EQ(values[1], "Mimi");
  EXPECT_EQ(values[2], true) << "drinking";
  EXPECT_EQ(values[3], true) << "back in the room";
  EXPECT_EQ(values[4], 1) << "one of the two first diapers used";
  EXPECT_EQ(values[5], true);
  EXPECT_EQ(values[6], true) << "asleep";
  EXPECT_EQ(values[7], true) << "up again";
  Json prefs;
  for (const Json& line : lines)
    if (line.contains("prefs")) prefs = line["prefs"];
  EXPECT_EQ(prefs["Hair_Pref"]["value"], 1) << "the new look is kept";
  EXPECT_EQ(values[8], false) << "the games form closed";
  EXPECT_FALSE(runner.engine().quitRequested());
  std::istringstream last("frames 1\nkey back\n");  // a frame lets the last release through
  runner.RunScript(last);
  EXPECT_TRUE(runner.engine().quitRequested()) << "from the bare room the back key quits";
}

}  // namespace
}  // namespace sim
