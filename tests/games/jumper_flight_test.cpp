// The jumper's moving parts: the jump rule, the tilt, the pillars' scoring
// and removal, the backdrop's wrap and its frame-rate independent speed-up.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "games/jumper/scroll.h"
#include "jumper_fixture.h"
#include "platform/core/transform.h"

namespace jumper::testing {
namespace {

using JumperFlightTest = JumperFixture;

// Angle about z in (-180, 180].
float TiltOf(const platform::SceneObject& o) {
  float z = o.transform().eulerAngles().z;
  // 340 degrees reads as -20, which lets the tests compare with signed angles; exactly 180 stays
  // as it is.
  return z > 180.0f ? z - 360.0f : z;
}

TEST_F(JumperFlightTest, AJumpStopsTheFlyerAndPushesItUpOnlyUpToY8) {
  const struct {
    float y;
    bool rises;
  } cases[] = {{2.0f, true}, {8.0f, true}, {8.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    StartHovering();
    // StartHovering switched gravity off; the jump is judged with it on, as in play.
    body().gravityScale = 1.0f;
    player().transform().SetPosition({kPlayerX, c.y, 0.0f});
    body().SetVelocity({0.0f, -7.0f});
    player().OnJump();
    Frames(1, 0.02f);  // one physics step
    const float vy = body().velocity().y;
    if (c.rises) {
      EXPECT_GT(vy, 4.0f);
    } else {
      EXPECT_LE(vy, 0.0f);  // the fall stopped, only gravity's step remains
      EXPECT_GT(vy, -0.5f);
    }
    EXPECT_FALSE(manager().isGameOver);
  }
}

TEST_F(JumperFlightTest, TheFlyerTiltsWithItsVerticalSpeedAndDivesBelowYMinus2) {
  // Above y = -2 the angle is twice the vertical speed, so -10 gives -20; below it the dive is a
  // fixed -60 whether the flyer rises or falls.
  const struct {
    float y, vy, angle;
  } cases[] = {
      {0.0f, 5.0f, 10.0f}, {0.0f, -10.0f, -20.0f}, {-1.9f, 3.0f, 6.0f}, {-2.5f, 8.0f, -60.0f}, {-2.5f, -1.0f, -60.0f}};
  StartHovering();
  for (const auto& c : cases) {
    // The sum is only a label; it differs from row to row.
    SCOPED_TRACE(c.y + c.vy);
    player().transform().SetPosition({kPlayerX, c.y, 0.0f});
    body().SetVelocity({0.0f, c.vy});
    // Called directly, so that no physics step changes the position or speed just set.
    player().OnFrame();
    EXPECT_NEAR(TiltOf(player().object()), c.angle, 0.01f);
  }
}

TEST_F(JumperFlightTest, APillarScoresOncePastMinus3AndGoesPastMinus5) {
  // At the default 2 units/s from x = 5: scored after 4 s, removed after 5 s.
  const struct {
    float seconds;
    int scored, pillars;
  } cases[] = {{3.9f, 0, 1}, {4.1f, 1, 1}, {4.9f, 1, 1}, {5.1f, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    StartHovering();
    // The routine must add no pillar of its own, or the count below would include it.
    manager().spawnTime = 100.0f;
    manager().StopRoutine("SpawnPillar");
    PillarAt(5.0f);
    Seconds(c.seconds);
    EXPECT_EQ(manager().score, c.scored * manager().daily);
    EXPECT_EQ(LiveCount("Pillars(Clone)"), c.pillars);
  }
}

TEST_F(JumperFlightTest, APillarStandsStillAndScoresNoMoreOnceTheGameEnds) {
  StartHovering();
  manager().StopRoutine("SpawnPillar");
  // Three frames at 2 units/s move it by 0.1, from -2.95 to -3.05, just past the scoring line.
  Pillar& pillar = PillarAt(-2.95f);
  Frames(3);
  ASSERT_TRUE(pillar.ok);
  const int once = manager().daily;
  ASSERT_EQ(manager().score, once);
  manager().StopGame();  // between -3 and -5
  const float x = pillar.transform().position().x;
  // Long enough for a moving pillar to cover 4 units and be removed past -5.
  Seconds(2.0f);
  EXPECT_EQ(manager().score, once);
  EXPECT_EQ(pillar.transform().position().x, x);
  EXPECT_EQ(LiveCount("Pillars(Clone)"), 1);
}

// A pillar that passes in the crash frame (its score step after the hit)
// counts nothing: the result board, the stored best and the pay-out agree.
TEST_F(JumperFlightTest, APillarPassingInTheCrashFrameCountsNothing) {
  StartHovering();
  manager().StopRoutine("SpawnPillar");
  Pillar& pillar = PillarAt(0.0f);
  manager().score = 4;
  manager().StopGame();
  pillar.SetOk();
  EXPECT_EQ(manager().score, 4);
  EXPECT_EQ(engine->Find("ResultScore")->GetInChildren<platform::Label>()->text, "4$");
  EXPECT_EQ(engine->prefs().GetInt("Score"), 4);
}

TEST_F(JumperFlightTest, ThePillarRoutineMakesOneEvery4sAtAHeightBetweenMinus7AndMinus1) {
  StartHovering();
  body().SetKinematic(true);  // out of the pillars' way, wherever their gaps are
  Seconds(3.9f);
  EXPECT_EQ(LiveCount("Pillars(Clone)"), 0);
  // The second pillar, made at 8 s, would go only at 13 s, so it and the one from 12 s remain.
  Seconds(8.2f);                              // 12.1 s: at 4, 8 and 12
  EXPECT_EQ(LiveCount("Pillars(Clone)"), 2);  // the first is gone after 5 s
  for (const auto& o : engine->objects()) {
    if (o->name() != "Pillars(Clone)" || o->isBeingRemoved()) continue;
    EXPECT_GE(o->transform().position().y, -7.0f);
    EXPECT_LE(o->transform().position().y, -1.0f);
  }
}

TEST_F(JumperFlightTest, HittingAPillarThenTheGroundEndsTheGameOnceAndTheBackdropStopsOnlyOnTheGround) {
  StartHovering();
  manager().StopRoutine("SpawnPillar");
  Frames(30);
  const float speed = player().speed;
  ASSERT_GT(speed, 0.0f);
  // The hits are fed by hand, so the flyer needn't reach a real pillar or the ground; the name is
  // all that differs between the two events.
  platform::TriggerEvent pillarHit;
  pillarHit.otherName = "pillar";
  player().OnTriggerEnter2D(pillarHit);
  EXPECT_TRUE(manager().isGameOver);
  EXPECT_GE(player().speed, speed);  // keeps scrolling while it falls
  EXPECT_FALSE(body().isKinematic());
  // Read before the next frame, because the hit moves the camera at once and the shake then
  // settles.
  const auto shake = engine->Find("Main Camera")->transform().position().x;
  EXPECT_NEAR(shake, 0.2f, 1e-4f);
  Frames(30);  // the shake settles
  platform::TriggerEvent groundHit;
  groundHit.otherName = "Ground";
  player().OnTriggerEnter2D(groundHit);
  EXPECT_EQ(player().speed, 0.0f);
  EXPECT_EQ(player().direction, 0);
  EXPECT_TRUE(body().isKinematic());
  EXPECT_NEAR(engine->Find("Main Camera")->transform().position().x, 0.0f, 1e-4f) << "no second shake";
}

TEST_F(JumperFlightTest, TheBackdropWrapsEvery32Units) {
  // x is minus the remainder of pos * speed by 32: 20 * 2 = 40 leaves 8, giving -8. A negative
  // position wraps too, -1 becoming 31 and so -31, which keeps x above -32 and at most 0.
  const struct {
    float pos, speed, x;
  } cases[] = {{40.0f, 1.0f, -8.0f}, {0.0f, 1.0f, 0.0f},    {31.5f, 1.0f, -31.5f}, {32.0f, 1.0f, 0.0f},
               {10.0f, 0.5f, -5.0f}, {-1.0f, 1.0f, -31.0f}, {20.0f, 2.0f, -8.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Scroll::LayerX(c.pos, c.speed), c.x) << c.pos << " x " << c.speed;
}

// However far the flyer has notionally travelled (a huge frame), a layer
// stays within one period; a distance beyond floats leaves it at 0.
TEST_F(JumperFlightTest, TheBackdropStaysWithinAPeriodForAnyDistance) {
  for (float pos : {3.0e9f, -3.0e9f, 1.0e30f, -1.0e30f}) {
    const float x = Scroll::LayerX(pos, 1.0f);
    EXPECT_LE(x, 0.0f) << pos;
    EXPECT_GT(x, -32.0f) << pos;
  }
  EXPECT_EQ(Scroll::LayerX(std::numeric_limits<float>::infinity(), 1.0f), 0.0f);
}

// A frame of a thousand million seconds in a running game: the flyer's
// picture beat and the backdrop take it, and the game goes on.
TEST_F(JumperFlightTest, AHugeFrameIsSafe) {
  LoadGame();
  manager().StartGame();
  Frames(1, 1.0e9f);
  Frames(3);
  for (const auto& o : engine->objects())
    if (auto* layer = o->Get<Scroll>()) EXPECT_GT(layer->transform().position().x, -32.0f - 1e-3f);
  EXPECT_TRUE(manager().isGameStart);
}

TEST_F(JumperFlightTest, TheIntroSpeedsUpAlikeAtAnyFrameRate) {
  for (float fps : {30.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    LoadGame();
    Seconds(1.0f, 1.0f / fps);
    // The speed grows by 0.6 a second. The slack covers the extra frame that LoadGame runs and the
    // size of a step at 30 frames per second.
    EXPECT_NEAR(player().speed, 0.6f, 0.04f);  // 1 after 100 frames at 60 per second
    Seconds(1.0f, 1.0f / fps);
    // Unlimited growth would have reached 1.2 by now; the speed is capped at exactly 1.
    EXPECT_FLOAT_EQ(player().speed, 1.0f);
    EXPECT_TRUE(body().isKinematic()) << "hovers through the intro";
  }
}

}  // namespace
}  // namespace jumper::testing
