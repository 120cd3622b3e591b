// The shooter's menu buttons and scenery: the press effect, the ways out
// (pay-out once and the room; replay pays nothing and keeps the record), a
// stray start button, and the random backdrop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "care/care_prefs.h"
#include "games/shooter/asteroids_scenery.h"
#include "games/shooter/asteroids_values.h"
#include "publisher/ad_empty.h"
#include "shooter_fixture.h"

namespace shooter::testing {
namespace {

using MenusTest = ShooterFixture;
using care::CarePrefs;

// The rest size is changed before InitScene, so the button has 2 to regain on x and 1 on y. Both
// axes grow by 0.5 per 0.05 s frame: after two frames both stand at 1, which is whole for y but
// half for x. The command waits for the slower axis: x is 1.5 after the third frame and 2 after
// the fourth.
TEST_F(MenusTest, APressGrowsBackAxisByAxisAndRunsItsCommandWhenWhole) {
  LoadGame();
  platform::SceneObject& start = *engine->Find("button_start");
  start.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
  auto& button = *start.Get<AsteroidsButtons>();
  button.InitScene();
  button.Click();
  EXPECT_EQ(start.transform().localScale(), glm::vec3(0.0f, 0.0f, 1.0f));
  Frames(2, 0.05f);
  EXPECT_FLOAT_EQ(start.transform().localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(start.transform().localScale().x, 1.0f);
  Frames(1, 0.05f);
  EXPECT_FALSE(mode().isStarted);
  Frames(1, 0.05f);
  EXPECT_TRUE(mode().isStarted) << "whole after 0.2 s";
}

TEST_F(MenusTest, LeavingPaysTheGameOutOnceAndReplayPaysNothing) {
  struct Case {
    const char* button;
    bool over;  // leave from the game-over form, else from the pause form
    int wantScene;
    float wantExperience, wantFun;
    int wantMoney;
  };
  // The 12 coins of the game are added to money (10 + 12 = 22) and to fun (50 + 12 = 62), and
  // experience gains one point per five whole coins (99.5 + 2 = 101.5), so neither progress value
  // is cut at 100. The replay row keeps the starting values.
  const Case cases[] = {
      {"button_exit", true, 1, 101.5f, 62.0f, 22},
      {"button_pause_exit", false, 1, 101.5f, 62.0f, 22},
      {"button_reply", true, 2, 99.5f, 50.0f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    StartGame();
    auto& prefs = engine->prefs();
    prefs.SetFloat(CarePrefs::PREFS_EXPIRIANCE_PROGRESS, 99.5f);
    prefs.SetFloat(CarePrefs::PREFS_FUN_PROGRESS, 50.0f);
    prefs.SetInt(CarePrefs::PREFS_MONEY, 10);
    player().UpdateMoneyGUI(6);  // 12 coins on the shooter's day
    player().UpdateScoreGUI(30);
    if (c.over) {
      player().CollideAndDestroy();
    } else {
      // Setting the flag is enough to ask for the pause form. The two frames below bring up
      // whichever form was asked for, so that its button is there to be tapped.
      mode().isFormPauseShowed = true;
    }
    Frames(2);
    Tap(c.button);
    Frames(40);  // the press grows back, the command runs, the next scene starts
    EXPECT_EQ(engine->activeSceneIndex(), c.wantScene);
    EXPECT_FLOAT_EQ(prefs.GetFloat(CarePrefs::PREFS_EXPIRIANCE_PROGRESS), c.wantExperience);
    EXPECT_FLOAT_EQ(prefs.GetFloat(CarePrefs::PREFS_FUN_PROGRESS), c.wantFun);
    EXPECT_EQ(prefs.GetInt(CarePrefs::PREFS_MONEY), c.wantMoney);
    if (c.over) {
      EXPECT_EQ(prefs.GetInt(AsteroidsValues::PREF_HIGH_SCORE), 30) << "the record stays";
    }
    if (c.wantScene == 2) {
      EXPECT_EQ(player().money, 0) << "replay drops the coins of the finished game";
    }
    // Another 90 frames in the new scene would bring out a second payment that came late.
    Frames(90);
    EXPECT_EQ(prefs.GetInt(CarePrefs::PREFS_MONEY), c.wantMoney) << "paid once";
  }
}

// Both ways back to the room in one frame (the pause form's and the
// game-over form's): the run is paid once.
TEST_F(MenusTest, TwoLeaveCommandsInOneFramePayOnce) {
  StartGame();
  auto& prefs = engine->prefs();
  prefs.SetInt(CarePrefs::PREFS_MONEY, 10);
  player().UpdateMoneyGUI(3);  // 6 coins on the shooter's day
  player().CollideAndDestroy();
  Frames(2);
  auto* exit = engine->Find("button_exit")->Get<AsteroidsButtons>();
  auto* pauseExit = engine->FindAny("button_pause_exit")->Get<AsteroidsButtons>();
  exit->ButtonAction();
  pauseExit->ButtonAction();
  Frames(2);
  EXPECT_EQ(prefs.GetInt(CarePrefs::PREFS_MONEY), 16);
  EXPECT_FLOAT_EQ(prefs.GetFloat(CarePrefs::PREFS_FUN_PROGRESS), 6.0f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(CarePrefs::PREFS_EXPIRIANCE_PROGRESS), 1.0f);
}

// The game-over exit is covered by the facade's panel while the room loads.
TEST_F(MenusTest, TheGameOverExitLoadsTheRoomBehindLoading1) {
  StartGame();
  player().CollideAndDestroy();
  Frames(2);
  auto* ads = publisher::AdEmpty::Instance(*engine);
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(ads->Loading1);
  Tap("button_exit");
  // Stepping frame by frame stops at the first frame outside scene 2, so the panel is checked
  // right at the switch. The bound of 60 keeps a load that never comes from hanging the test.
  for (int i = 0; i < 60 && engine->activeSceneIndex() == 2; ++i) Frames(1);
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  EXPECT_TRUE(ads->Loading1->activeSelf()) << "up while the room loads";
  Seconds(1.1f);
  EXPECT_FALSE(ads->Loading1->activeSelf());
}

// ButtonAction is called directly, which skips the press effect. With no parent to take away, the
// command removes the button alone, and form_start, no longer its parent, stays in the scene.
TEST_F(MenusTest, AStartButtonWithoutAParentTakesItselfAway) {
  LoadGame();
  platform::SceneObject& start = *engine->Find("button_start");
  start.SetParent(nullptr);
  start.Get<AsteroidsButtons>()->ButtonAction();
  Frames(1);
  EXPECT_TRUE(mode().isStarted);
  EXPECT_EQ(engine->Find("button_start"), nullptr);
  EXPECT_NE(engine->Find("form_start"), nullptr);
}

TEST_F(MenusTest, TheBackdropVariesFromVisitToVisitOnlyWithSeveralPictures) {
  for (const std::size_t pictures : {std::size_t{3}, std::size_t{1}}) {
    SCOPED_TRACE(pictures);
    std::set<std::string> seen;
    for (int visit = 0; visit < 12; ++visit) {
      LoadGame();
      platform::SceneObject& back = *engine->Find("background");
      auto& changer = *back.Get<AsteroidsBackgroundChanger>();
      // The list is resized after the load, so the pick is made again by hand. Twelve visits give
      // three pictures ample chance to differ, while a single one must repeat.
      changer.textures.resize(pictures);
      changer.OnSceneStart();
      seen.insert(back.Get<platform::Renderer>()->material.mainTexture);
    }
    EXPECT_EQ(seen.size() > 1, pictures > 1);
  }
}

}  // namespace
}  // namespace shooter::testing
