// A mini-game sent to the background mid-play (another app, a hidden page)
// is found held on return: the three games with a pause form show it, as
// after the back key; the jumper, which has none, stands still until the
// next tap.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script_run.h"

namespace sim::testing {
namespace {

struct PausedGame {
  const char* scene;
  const char* start;                   // the start button's tap
  std::vector<const char*> heldPaths;  // true while the game is held
};

TEST(AppPauseScriptsTest, AGameSentAwayMidPlayIsHeldOnReturn) {
  const PausedGame games[] = {
      {"shooter", "tap button_start", {"main_camera.GameMode.isFormPauseShowed", "form_pause.Object.active"}},
      {"soccer", "tap \"Button Start\"", {"Form Options.Object.active", "Ball.AnimationBall.isPaused"}},
      {"minefield", "tap Button_Start", {"Main Camera.LandminesMain.gamePaused", "Form_Pause.Object.active"}},
      {"jumper", "tap StartButton", {"GameManager.GameManager.heldAfterPause"}},
  };
  for (const PausedGame& game : games) {
    SCOPED_TRACE(game.scene);
    Session session;
    ASSERT_TRUE(session.started());
    session.Run(std::string("load ") + game.scene + "\nwait 1.5\n" + game.start + "\nwait 0.5\n");
    for (const char* path : game.heldPaths) EXPECT_EQ(session.Get(path), false) << path << " while it plays";
    session.Run("pause\nresume\nwait 0.5\n");
    for (const char* path : game.heldPaths) EXPECT_EQ(session.Get(path), true) << path << " after the return";
    EXPECT_EQ(session.errors(), 0);
  }
}

TEST(AppPauseScriptsTest, TheJumperStandsStillAfterAReturnUntilTheNextTapGivesTimeBack) {
  Session session;
  session.Run("load jumper\nwait 1.5\ntap StartButton\nwait 0.3\npause\nresume\n");
  const platform::Json where = session.Get("Player.Transform.position");
  const platform::Json travelled = session.Get("Player.Player.pos");
  session.Run("wait 2\n");
  EXPECT_EQ(session.Get("Player.Transform.position"), where) << "the flyer hangs where it was";
  EXPECT_EQ(session.Get("Player.Player.pos"), travelled);
  EXPECT_EQ(session.Get("GameManager.GameManager.isGameOver"), false);
  session.Run("tap-at 640 420\nframes 2\n");
  EXPECT_EQ(session.Get("GameManager.GameManager.heldAfterPause"), false);
  session.Run("wait 0.3\n");
  EXPECT_NE(session.Get("Player.Transform.position"), where) << "the tap lets it fly on";
  // A pause before the flight or after the crash holds nothing.
  Session intro;
  intro.Run("load jumper\nwait 1.5\npause\nresume\nwait 0.2\n");
  EXPECT_EQ(intro.Get("GameManager.GameManager.heldAfterPause"), false);
  EXPECT_EQ(session.errors() + intro.errors(), 0);
}

}  // namespace
}  // namespace sim::testing
