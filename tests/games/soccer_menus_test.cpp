// The soccer table's menus: the press effect, start, options, the back key,
// resume, and the two ways out that bank the coins once per visit.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "care/care_prefs.h"
#include "soccer_fixture.h"

namespace soccer::testing {
namespace {

using SoccerMenusTest = SoccerFixture;
using care::CarePrefs;

// FindAny also reaches inactive objects, so a hidden one gives false. The name must exist in the
// loaded scene, because the result is used without a null check.
bool Shown(platform::Engine& e, std::string_view name) { return e.FindAny(name)->activeInHierarchy(); }

TEST_F(SoccerMenusTest, APressStartsOnTheDownFrameOnlyAndRunsItsCommandOnceWhenWhole) {
  // "Button Start" rests at 4 x 1.3 and grows back in 0.4 s.
  LoadGame();
  platform::SceneObject& start = *engine->Find(PrefsSoccer::BUTTON_START);
  Press(start.transform().position());
  Frames(1);
  EXPECT_TRUE(button(PrefsSoccer::BUTTON_START).isClicked);
  EXPECT_LT(start.transform().localScale().x, 0.2f);
  Frames(10);  // held: no new press
  // The x scale grows by 4 / 0.4 = 10 per second. If the held pointer counted as a new press in
  // each frame, the scale would start over every time and stay below 0.2.
  EXPECT_GT(start.transform().localScale().x, 1.5f);
  Release();
  Frames(1);
  // A second press while it grows back restarts it from scale 0.
  Press(start.transform().position());
  Frames(1);
  EXPECT_LT(start.transform().localScale().x, 0.2f);
  Release();
  // About 3 of the 4 units are back after 0.3 s, so the command must still wait. The next 0.2 s
  // take the growth past 0.4 s, and the command runs.
  Seconds(0.3f);
  EXPECT_TRUE(ball().isPaused) << "not yet whole";
  Seconds(0.2f);
  EXPECT_FALSE(ball().isPaused);
  EXPECT_FALSE(start.activeSelf());
  EXPECT_TRUE(Shown(*engine, PrefsSoccer::BUTTON_OPTIONS));
}

TEST_F(SoccerMenusTest, AButtonMadeBeforeTheControllerFindsItAndComesBackWhole) {
  LoadGame();
  platform::SceneObject& start = *engine->Find(PrefsSoccer::BUTTON_START);
  SoccerClickEffectButtonAction& press = button(PrefsSoccer::BUTTON_START);
  press.formOptions = {};  // as if made before "Main Camera" had its FormOptions
  // Press is called directly, so the button works with the emptied reference from the first frame
  // of the effect. The controller has to be looked up by the time the command runs.
  press.Press();
  Seconds(0.5f);
  EXPECT_FALSE(ball().isPaused) << "the command found the controller";
  // The start button is hidden, not destroyed, so both references stay valid. Its full scale
  // matters because a later press takes its target from the rest size.
  EXPECT_EQ(start.transform().localScale(), glm::vec3(4.0f, 1.3f, 1.0f)) << "whole, at its rest scale";
  EXPECT_FLOAT_EQ(press.mMaxX, 4.0f);
}

TEST_F(SoccerMenusTest, OptionsAndTheBackKeyPauseResumePlays) {
  struct Case {
    const char* name;
    bool backKey;
    bool started;
    int wantAds;  // native-ad calls for the opening
  };
  // The options button asks for one native ad and the back key for none. The last row opens the
  // form before the game has started.
  const Case cases[] = {
      {"options button", false, true, 1},
      {"back key while playing", true, true, 0},
      {"back key while waiting", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.started) {
      StartGame();
    } else {
      LoadGame();
    }
    ball().money = 6;
    // Called for its side effect: counting empties the record, so calls made while loading and
    // starting do not add to wantAds.
    HostCalls("");
    if (c.backKey) {
      engine->input().FeedKeyDown(platform::Key::Escape);
      Frames(1);
      engine->input().FeedKeyUp(platform::Key::Escape);
      Frames(1);
    } else {
      Tap(PrefsSoccer::BUTTON_OPTIONS);
      // The button's command runs after its press effect, so this path needs time, while the back
      // key acts within the two frames above.
      Seconds(1.5f);
    }
    EXPECT_TRUE(Shown(*engine, PrefsSoccer::FORM_OPTIONS));
    EXPECT_TRUE(ball().isPaused);
    EXPECT_EQ(engine->FindAny(PrefsSoccer::COIN_TEXT)->Get<platform::Text3D>()->text, "6");
    EXPECT_EQ(HostCalls("ADShowNative"), c.wantAds);
    const glm::vec3 at = ball().transform().position();
    Frames(30);
    EXPECT_EQ(ball().transform().position(), at) << "paused";
    Tap(PrefsSoccer::BUTTON_RESUME);
    Seconds(1.0f);
    EXPECT_FALSE(Shown(*engine, PrefsSoccer::FORM_OPTIONS));
    EXPECT_FALSE(ball().isPaused) << "resume plays, even before the start button";
  }
}

// A goal booked after the options form opened (the ball's step before the
// form, its goal zone in the next physics step): the form shows what
// leaving pays.
TEST_F(SoccerMenusTest, TheOptionsFormShowsTheCoinsLeavingPays) {
  StartGame();
  ball().money = 6;
  form().ShowForm();
  Frames(1);
  ball().UpdateScoreStatus(true);
  Frames(1);
  const std::string shown = engine->FindAny(PrefsSoccer::COIN_TEXT)->Get<platform::Text3D>()->text;
  EXPECT_EQ(shown, std::to_string(ball().money));
  engine->prefs().SetInt(care::CarePrefs::PREFS_MONEY, 0);
  button(PrefsSoccer::BUTTON_HOME).ButtonAction();
  Frames(1);
  EXPECT_EQ(std::to_string(engine->prefs().GetInt(care::CarePrefs::PREFS_MONEY)), shown);
}

TEST_F(SoccerMenusTest, RefreshAndHomeBankTheCoinsByTheRuleOnce) {
  struct Case {
    const char* button;
    int money;
    float experience, fun;
    int coins;
    float wantExperience, wantFun;
    int wantCoins, wantScene;
  };
  // Fun grows by the coins and experience by one per five whole coins, each only if it is below
  // 100 beforehand. So 9 coins give 1 experience and 4 give none. With 14 coins, fun goes from 99
  // to 113 while experience stays at 100, and 20 coins take experience from 99 to 103. The coins
  // themselves are added in every row.
  const Case cases[] = {
      {"Button Home", 9, 10.0f, 20.0f, 5, 11.0f, 29.0f, 14, 1},
      {"Button Home", 4, 10.0f, 20.0f, 5, 10.0f, 24.0f, 9, 1},
      {"Button Home", 0, 10.0f, 20.0f, 5, 10.0f, 20.0f, 5, 1},
      {"Button Refresh", 14, 100.0f, 99.0f, 0, 100.0f, 113.0f, 14, 3},
      {"Button Refresh", 20, 99.0f, 100.0f, 1, 103.0f, 100.0f, 21, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.money));
    engine->prefs().DeleteAll();
    StartGame();
    auto& prefs = engine->prefs();
    prefs.SetFloat(CarePrefs::PREFS_EXPIRIANCE_PROGRESS, c.experience);
    prefs.SetFloat(CarePrefs::PREFS_FUN_PROGRESS, c.fun);
    prefs.SetInt(CarePrefs::PREFS_MONEY, c.coins);
    ball().money = c.money;
    // The form is opened directly, and one frame later its buttons can be tapped.
    form().ShowForm();
    Frames(1);
    Tap(c.button);
    Seconds(1.0f);
    EXPECT_EQ(engine->activeSceneIndex(), c.wantScene);
    EXPECT_FLOAT_EQ(prefs.GetFloat(CarePrefs::PREFS_EXPIRIANCE_PROGRESS), c.wantExperience);
    EXPECT_FLOAT_EQ(prefs.GetFloat(CarePrefs::PREFS_FUN_PROGRESS), c.wantFun);
    EXPECT_EQ(prefs.GetInt(CarePrefs::PREFS_MONEY), c.wantCoins);
    if (c.wantScene == 3) {
      // ball() looks the object up again, so this is the ball of the reloaded table. The check is
      // limited to scene 3, where that ball exists.
      EXPECT_EQ(ball().money, 0) << "a fresh game";
      EXPECT_TRUE(ball().isPaused) << "waiting for the start again";
    }
  }
}

TEST_F(SoccerMenusTest, RefreshTwiceOrWithHomeInTheSameFrameBanksOnce) {
  for (const char* second : {"Button Refresh", "Button Home"}) {
    SCOPED_TRACE(second);
    engine->prefs().DeleteAll();
    StartGame();
    ball().money = 10;
    form().ShowForm();
    Frames(1);
    // Both presses are made in code because one pointer cannot tap two buttons within a frame.
    // When both names are the same, the second press restarts the effect of the first.
    button(PrefsSoccer::BUTTON_REFRESH).Press();
    button(second).Press();
    Seconds(1.0f);
    EXPECT_EQ(engine->prefs().GetInt(CarePrefs::PREFS_MONEY), 10);
    EXPECT_EQ(engine->activeSceneIndex(), 3) << "the first way out wins";
    EXPECT_EQ(ball().money, 0);
    // Refresh again in the fresh game: nothing more to bank.
    form().ShowForm();
    Frames(1);
    // The new ball holds no coins, so this visit may bank again but adds 0, and the stored 10
    // stays.
    button(PrefsSoccer::BUTTON_REFRESH).Press();
    Seconds(1.0f);
    EXPECT_EQ(engine->prefs().GetInt(CarePrefs::PREFS_MONEY), 10);
  }
}

}  // namespace
}  // namespace soccer::testing

namespace soccer::testing {
namespace {

// The draw order of a translucent part: a sprite's or a text's.
int DrawOrder(const platform::SceneObject& o) {
  if (const auto* r = o.Get<platform::Renderer>()) return r->sortingOrder;
  if (const auto* t = o.Get<platform::Text3D>()) return t->sortingOrder;
  return INT_MIN;
}
bool Drawn(const platform::SceneObject& o) { return DrawOrder(o) != INT_MIN; }
bool Under(const platform::SceneObject& o, const platform::SceneObject& root) {
  for (const platform::SceneObject* up = &o; up; up = up->parent())
    if (up == &root) return true;
  return false;
}

// The back key opens the options form before the first start, while
// "Button Start" still shows on the table: the form's panel must draw over
// everything on the table, and its own buttons and texts over the panel.
TEST_F(SoccerMenusTest, TheOptionsFormDrawsOverTheTableAndTheStartButton) {
  LoadGame();
  engine->input().FeedKeyDown(platform::Key::Escape);
  Frames(1);
  engine->input().FeedKeyUp(platform::Key::Escape);
  Frames(1);
  const platform::SceneObject* form = engine->Find(PrefsSoccer::FORM_OPTIONS);
  ASSERT_NE(form, nullptr) << "the back key opened the form";
  ASSERT_NE(engine->Find(PrefsSoccer::BUTTON_START), nullptr) << "the start button still shows";
  const platform::SceneObject* panel = engine->Find("Form Options Panel");
  ASSERT_NE(panel, nullptr);
  int onForm = 0;
  for (const auto& o : engine->objects()) {
    if (o->isTemplate() || !o->activeInHierarchy() || !Drawn(*o) || o.get() == panel) continue;
    SCOPED_TRACE(o->name());
    if (Under(*o, *form)) {
      ++onForm;
      EXPECT_GT(DrawOrder(*o), DrawOrder(*panel)) << "lies on the panel";
    } else {
      EXPECT_LT(DrawOrder(*o), DrawOrder(*panel)) << "is covered by the panel";
    }
  }
  EXPECT_GE(onForm, 8) << "title, coins, three buttons and their captions";
  // Each of the form's buttons draws its caption over its sprite.
  for (std::string_view name : {PrefsSoccer::BUTTON_RESUME, PrefsSoccer::BUTTON_REFRESH, PrefsSoccer::BUTTON_HOME}) {
    const platform::SceneObject* button = engine->Find(name);
    ASSERT_NE(button, nullptr) << name;
    const platform::SceneObject* caption = engine->Find(std::string(name) + "_caption");
    ASSERT_NE(caption, nullptr) << name;
    EXPECT_GT(DrawOrder(*caption), DrawOrder(*button)) << name;
  }
}

}  // namespace
}  // namespace soccer::testing
