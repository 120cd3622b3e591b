// The shooter's ship and mode controller: steering and its clamp, pausing,
// the shield, the wave schedule, what harms the ship, game over, the best
// score and the coin factor of the day.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "care/care_prefs.h"
#include "games/shooter/asteroids_values.h"
#include "platform/physics/shapes3d.h"
#include "shooter_fixture.h"

namespace shooter::testing {
namespace {

using ShipTest = ShooterFixture;

// Shots leave from the touched height even while the ship stands at its limit.
TEST_F(ShipTest, HoldingThePointerSteersWithinTheLimitsAndShotsStartAtTheTouch) {
  // The wanted heights show the steering range of a fresh game, -4 to 6. A touch at 2 or -3 is
  // followed exactly, while 7 stops the ship at 6 and -5.2 stops it at -4.
  struct Case {
    float touchY, wantShipY;
  };
  for (const Case c : {Case{2.0f, 2.0f}, Case{-3.0f, -3.0f}, Case{7.0f, 6.0f}, Case{-5.2f, -4.0f}}) {
    SCOPED_TRACE(c.touchY);
    StartGame();
    Press({-3.0f, c.touchY, 0.0f});
    Frames(3);
    EXPECT_NEAR(engine->Find("ship")->transform().position().y, c.wantShipY, 1e-3f);
    // shipPositions.y keeps the touched height before clamping. With the touch at 7 the ship
    // stands at 6 while this stays 7, and the shots are expected at 7.
    EXPECT_NEAR(player().shipPositions.y, c.touchY, 1e-3f);
    // The pointer stays down long enough for a shot to leave during the touch.
    Seconds(0.9f);
    Release();
    Frames(1);
    // One matching bullet is enough, because shots fired before the ship was steered may still be
    // flying at another height.
    bool fromTouch = false;
    for (const auto& o : engine->objects())
      if (o->name() == "ship_bullet(Clone)" && std::abs(o->transform().position().y - c.touchY) < 1e-3f)
        fromTouch = true;
    EXPECT_TRUE(fromTouch);
  }
}

TEST_F(ShipTest, APointerOnThePauseButtonDoesNotSteerAndItsReleasePauses) {
  StartGame();
  const float before = engine->Find("ship")->transform().position().y;
  // The pause button acts on release, so the pointer can rest on it for five frames while the ship
  // must keep its height.
  Press(engine->Find("pause")->transform().position());
  Frames(5);
  EXPECT_FLOAT_EQ(engine->Find("ship")->transform().position().y, before);
  // Drops the calls recorded so far, so that the count below covers just the release and the pause
  // it causes.
  host->TakeCalls();
  Release();
  Frames(2);
  EXPECT_TRUE(player().isGamePaused);
  EXPECT_NE(engine->Find("form_pause"), nullptr);
  // Counting also uses up the recorded calls: the same call is expected 0 times further down, with
  // no TakeCalls in between.
  EXPECT_EQ(HostCalls("ADShowNative"), 1);

  Tap("button_resume");
  // A pressed button first grows back and then runs its command, so the resume needs a number of
  // frames.
  Frames(30);
  EXPECT_FALSE(player().isGamePaused);
  EXPECT_EQ(engine->Find("form_pause"), nullptr);

  // Key down and key up are fed in separate frames, so the game sees the key held for one frame.
  engine->input().FeedKeyDown(platform::Key::Escape);
  Frames(1);
  engine->input().FeedKeyUp(platform::Key::Escape);
  Frames(1);
  EXPECT_TRUE(player().isGamePaused);
  EXPECT_EQ(HostCalls("ADShowNative"), 0) << "neither the resume (native ads only on MI) nor the back key asks";
}

// A pause asked for while waiting shows no form; the start button clears it.
TEST_F(ShipTest, APauseBeforeTheStartShowsNothingAndTheStartClearsIt) {
  // LoadGame leaves the scene waiting at its start form, whereas StartGame would already have
  // pressed the start button. The request is kept in the flag although no form appears.
  LoadGame();
  Tap("pause");
  Frames(2);
  EXPECT_TRUE(mode().isFormPauseShowed);
  EXPECT_EQ(engine->Find("form_pause"), nullptr);
  Tap("button_start");
  Frames(30);
  EXPECT_FALSE(mode().isFormPauseShowed);
  EXPECT_FALSE(player().isGamePaused);
  EXPECT_EQ(engine->Find("form_start"), nullptr);
}

TEST_F(ShipTest, TheShieldLastsSevenSecondsAndASecondPowerRestartsThem) {
  StartGame();
  PigPlayer& p = player();
  p.asteroidNumbers = 0;  // no waves: nothing may end the game meanwhile
  p.ResetShieldTime();
  Seconds(5.0f);
  EXPECT_NE(engine->Find("ship/ship_shield"), nullptr);
  // The second power comes 5 s into the first. After 6.9 s more, 11.9 s in all, the shield is
  // still up, so the first seven seconds no longer count. At 7.1 s after the restart it is gone,
  // so the times are not added up to 14 s either.
  p.ResetShieldTime();
  Seconds(6.9f);
  EXPECT_TRUE(p.shipShieldON);
  EXPECT_NE(engine->Find("ship/ship_shield"), nullptr);
  Seconds(0.2f);
  EXPECT_FALSE(p.shipShieldON);
  EXPECT_EQ(engine->Find("ship/ship_shield"), nullptr);
}

// The wave step runs seven times per frame with the same frame time.
TEST_F(ShipTest, WavesComeSevenTimesFasterThanTheClockAndALongFrameCanBringTwo) {
  struct Case {
    float dt;
    int frames, wantWaves;
  };
  // The first running frame already brings a wave, and the second falls between frames 101 and
  // 106. One frame of 3.5 s moves the schedule by 7 x 3.5 = 24.5 s and two frames of 1 s by 14 s;
  // both give two waves.
  for (const Case c : {Case{kDt, 1, 1}, Case{kDt, 100, 1}, Case{kDt, 106, 2}, Case{3.5f, 1, 2}, Case{1.0f, 2, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.dt << " x " << c.frames);
    StartGame();
    // Equal limits pin the ship to one height.
    player().movementMinY = player().movementMaxY = 50.0f;  // out of every copy's way
    player().ourBullet = {};                                // and shooting none
    for (const auto& o : engine->objects())
      if (o->name() == "ship_bullet(Clone)") engine->Remove(*o);
    Frames(c.frames, c.dt);
    int asteroids = 0;
    // A wave brings one asteroid of any of the four kinds, so the copies of the four are added up.
    for (int i = 1; i <= 4; ++i) asteroids += CopiesOf("asteroid_0" + std::to_string(i));
    EXPECT_EQ(asteroids, c.wantWaves);
    EXPECT_EQ(CopiesOf("enemy_ship"), c.wantWaves);
    EXPECT_EQ(CopiesOf("coin"), c.wantWaves);
  }
}

TEST_F(ShipTest, OnlyEnemyBulletsAndTheFourAsteroidsHarmTheShipAndOnlyWithoutShield) {
  struct Case {
    const char* other;
    bool shield, wantOver;
  };
  // Names are compared whole, with the "(Clone)" suffix of a spawned copy: "asteroid_01" without
  // it does no harm, and neither does "asteroid_05(Clone)".
  const Case cases[] = {
      {"enemy_bullet(Clone)", false, true},  {"asteroid_01(Clone)", false, true}, {"asteroid_04(Clone)", false, true},
      {"enemy_bullet(Clone)", true, false},  {"asteroid_02(Clone)", true, false}, {"asteroid_05(Clone)", false, false},
      {"asteroid_01", false, false},         {"enemy_ship(Clone)", false, false}, {"coin(Clone)", false, false},
      {"power_shield(Clone)", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.other << (c.shield ? " shielded" : ""));
    StartGame();
    player().shipShieldON = c.shield;
    platform::TriggerEvent hit;
    // The handler is called directly with nothing but a name, so no collider or position plays a
    // part.
    hit.otherName = c.other;
    player().OnTriggerEnter(hit);
    Frames(1);
    EXPECT_EQ(mode().isFormGameOverShowed, c.wantOver);
    EXPECT_EQ(engine->Find("form_game_over") != nullptr, c.wantOver);
  }
}

// Two harmful hits in one physics step end the game once.
TEST_F(ShipTest, TwoAsteroidsOnTheShipInOneStepEndTheGameOnce) {
  StartGame();
  player().asteroidNumbers = 0;
  // Without this, a new shot could destroy an asteroid before it reaches the ship.
  player().ourBullet = {};
  Frames(20);  // the first bullet has left the ship
  player().UpdateScoreGUI(4);
  const glm::vec3 at = engine->Find("ship")->transform().position();
  Spawn("asteroid_01", at);
  Spawn("asteroid_03", at);
  host->TakeCalls();
  Frames(2);
  EXPECT_TRUE(mode().isFormGameOverShowed);
  EXPECT_TRUE(player().isGamePaused);
  EXPECT_EQ(CopiesOf("ship_explosion"), 1);
  EXPECT_EQ(HostCalls("ADShowChaPing"), 1) << "the game-over form asks for one interstitial";
  // The ship is hidden by its renderer and stays in the scene, so player() still works after the
  // end.
  EXPECT_FALSE(engine->Find("ship")->Get<platform::Renderer>()->enabled());
  EXPECT_EQ(CopiesOf("asteroid_01"), 1) << "the object that hit the ship is not removed";
  EXPECT_EQ(engine->Find("form_game_over/game_over_score")->Get<platform::Text3D>()->text, "4");
}

// The fatal hit and shots on a coin and an asteroid in one physics step:
// whatever comes after the end counts nothing, so the game-over form, the
// stored best and the coins paid agree.
TEST_F(ShipTest, NothingCountsAfterTheFatalHit) {
  StartGame();
  player().asteroidNumbers = 0;
  player().ourBullet = {};
  Frames(20);
  const glm::vec3 at = engine->Find("ship")->transform().position();
  Spawn("coin", {6.0f, 1.0f, -1.2f});
  Spawn("asteroid_02", {4.0f, -1.0f, -0.4f});
  // The targets get a frame of their own first, so that the fatal asteroid and both shots arrive
  // together in the next step.
  Frames(1);
  Spawn("asteroid_01", at);
  Spawn("ship_bullet", {6.0f, 1.2f, 0.0f});
  Spawn("ship_bullet", {4.0f, -0.8f, 0.0f});
  Frames(2);
  ASSERT_TRUE(player().destroyed());
  const auto text = [&](const char* path) { return engine->Find(path)->Get<platform::Text3D>()->text; };
  // The expected values are read from the player, not fixed, because the order of contacts within
  // the step is open. A shot handled before the fatal hit counts, one after it does not, and the
  // form and the store must match either way.
  EXPECT_EQ(text("form_game_over/game_over_score"), std::to_string(player().score));
  EXPECT_EQ(text("form_game_over/game_over_cons_value"), std::to_string(player().money) + "$");
  EXPECT_EQ(engine->prefs().GetInt("asteroid_high_score"), player().score);
  const int score = player().score, money = player().money;
  player().UpdateScoreGUI(7);
  player().UpdateMoneyGUI(1);
  EXPECT_EQ(player().score, score) << "a hit after the end";
  EXPECT_EQ(player().money, money);
}

TEST_F(ShipTest, TheBestScoreIsStoredAndFlushedOnlyWhenBeaten) {
  struct Case {
    std::optional<int> stored;
    int score, wantBest;
    bool wantFlush;
  };
  // A record must be beaten, not equalled: 10 against 10 writes nothing. With nothing stored the
  // best reads as 0, so a score of 0 does not flush.
  for (const Case c : {Case{std::nullopt, 10, 10, true}, Case{3, 10, 10, true}, Case{10, 10, 10, false},
                       Case{20, 10, 20, false}, Case{std::nullopt, 0, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << c.stored.value_or(-1) << " vs " << c.score);
    StartGame();
    // Stored after StartGame, which empties the store.
    if (c.stored) engine->prefs().SetInt(AsteroidsValues::PREF_HIGH_SCORE, *c.stored);
    player().score = c.score;
    const int flushes = store->FlushCount();
    player().CollideAndDestroy();
    // No frame runs after the end, so CollideAndDestroy itself must have written the text and the
    // store. FindAny also reaches a form that is not shown yet.
    EXPECT_EQ(engine->FindAny("form_game_over/game_over_high_score")->Get<platform::Text3D>()->text,
              std::to_string(c.wantBest));
    EXPECT_EQ(engine->prefs().GetInt(AsteroidsValues::PREF_HIGH_SCORE), c.wantBest);
    EXPECT_EQ(store->FlushCount() > flushes, c.wantFlush);
  }
}

// With no "Money_Gift" stored yet the shooter is the game of the day.
TEST_F(ShipTest, CoinsAreDoubledOnTheShootersDay) {
  struct Case {
    std::optional<int> gift;
    int wantFactor;
  };
  for (const Case c : {Case{std::nullopt, 2}, Case{care::CarePrefs::GAME_PENGUIN, 2},
                       Case{care::CarePrefs::GAME_PIG, 1}, Case{care::CarePrefs::GAME_PING_PONG, 1}}) {
    SCOPED_TRACE(c.gift.value_or(-1));
    // StartGame would delete the gift again, so the test stores it and then loads the scene
    // itself. Coins can be added without starting the game: 3 become 6, shown as "6$", on the
    // shooter's day.
    engine->prefs().DeleteAll();
    if (c.gift) engine->prefs().SetInt(care::CarePrefs::PREFS_MONEY_GIFT, *c.gift);
    LoadGame();
    player().UpdateMoneyGUI(3);
    EXPECT_EQ(player().money, 3 * c.wantFactor);
    EXPECT_EQ(engine->Find("money")->Get<platform::Label>()->text, std::to_string(3 * c.wantFactor) + "$");
  }
}

}  // namespace
}  // namespace shooter::testing
