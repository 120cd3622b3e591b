// The soccer ball: serves, bounces and the seventh-collision tilt, goals by
// every zone and the coin factor of the day, the goal banner, frame-rate
// independent flight, and a ball that never gets lost on the real table.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "care/care_prefs.h"
#include "platform/physics/shapes3d.h"
#include "soccer_fixture.h"

namespace soccer::testing {
namespace {

using SoccerBallTest = SoccerFixture;
using care::CarePrefs;

// Tests the ball in two ways: by calling NewGame, Bounce and EnterZone directly and reading its
// fields, and by running simulated frames and watching where it goes. LoadGame leaves the ball
// paused at the serve point, while StartGame also taps the start button and waits until the pause
// ends, so tests of flight begin with the latter. Looped cases set up the table or the serve
// again, so that one case does not feed the next. Positions and directions are compared component
// by component within a tolerance.
void ExpectNear(glm::vec3 got, glm::vec3 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST_F(SoccerBallTest, TheGameWaitsForStartWithTheBallAtTheServePoint) {
  LoadGame();
  Frames(30);
  EXPECT_TRUE(ball().isPaused) << "the ball's pause comes after the form's start";
  ExpectNear(ball().transform().position(), AnimationBall::kServeAt);
  EXPECT_TRUE(engine->Find(PrefsSoccer::BUTTON_START)->activeInHierarchy());
  EXPECT_FALSE(engine->FindAny(PrefsSoccer::BUTTON_OPTIONS)->activeInHierarchy()) << "hidden until the start";
}

TEST_F(SoccerBallTest, ServesComeFromTheCentreInTheFourPatternsUniformly) {
  // The four serve directions as unit vectors, rounded to four decimals; the match below therefore
  // allows a distance of 1e-3.
  const glm::vec3 units[] = {
      {-0.9196f, -0.3930f, 0}, {-0.7409f, 0.6716f, 0}, {0.7071f, 0.7071f, 0}, {0.7071f, -0.7071f, 0}};
  LoadGame();
  int seen[4] = {};
  for (int i = 0; i < 400; ++i) {
    // The count, the turn and the position are spoiled before each serve, so the checks after
    // NewGame prove a reset and not values left from the serve before.
    ball().hitCount = 3;
    ball().isPlayerLeftTurn = false;
    ball().transform().SetPosition({5.0f, 2.0f, -0.4f});
    ball().NewGame();
    ExpectNear(ball().transform().position(), {0.2249f, 0.9744f, 0.0f});
    EXPECT_EQ(ball().hitCount, 0);
    EXPECT_TRUE(ball().isPlayerLeftTurn);
    int match = -1;
    for (int p = 0; p < 4; ++p)
      if (glm::length(ball().direction - units[p]) < 1e-3f) match = p;
    ASSERT_GE(match, 0) << "an unknown serve direction";
    ++seen[match];
  }
  // 400 even serves give about 100 per pattern with a spread of roughly 9, so 70 leaves a margin
  // of more than three spreads.
  for (int p = 0; p < 4; ++p) EXPECT_GT(seen[p], 70) << "pattern " << p + 1;
}

TEST_F(SoccerBallTest, BouncesReflectAndTheSeventhCollisionSinceATouchIsTilted) {
  struct Case {
    const char* name;
    const char* first;  // the first collision: a paddle or a wall
    // With the first collision these make six, so the bounce after the loop is the seventh.
    int pureWalls;      // wall bounces after it that are pure reflections
    // Positive after a serve or the player's touch, negative after the computer's; NewGame gives
    // the turn to the player, which is why the first two cases agree.
    float tilt;         // added to the normal's x on the next one
  };
  const Case cases[] = {
      {"after a serve", "Wall Up", 5, 0.2f},  // the first wall is collision 1: 2..6 pure, 7 tilted
      {"after the player's touch", "Player Left", 5, 0.2f},
      {"after the computer's touch", "Player Right", 5, -0.2f},
  };
  LoadGame();
  const glm::vec3 up{0, 1, 0}, down{0, -1, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ball().NewGame();
    ball().direction = {0.6f, 0.8f, 0.0f};
    // The first collision only starts the count. Its outcome is read back rather than checked, and
    // the later bounces are measured from it.
    ball().Bounce(c.first, std::string(c.first) == "Wall Up" ? down : glm::vec3(-1, 0, 0));
    glm::vec3 d = ball().direction;
    for (int i = 0; i < c.pureWalls; ++i) {
      // The normal must face against the ball's vertical travel, as a real wall's would: down
      // while it rises, up while it falls.
      const glm::vec3 n = d.y > 0 ? down : up;
      ball().Bounce("Wall Up", n);
      ExpectNear(ball().direction, {d.x, -d.y, 0.0f});
      d = ball().direction;
    }
    // After a serve the ball arrives here with d = (0.6, 0.8) and n = (0.2, -1). Their dot product
    // is -0.68, so the result is (0.872, -0.56), about 1.036 long. The tilted normal is longer
    // than 1, and that is what changes the length.
    const glm::vec3 n = (d.y > 0 ? down : up) + glm::vec3(c.tilt, 0, 0);
    ball().Bounce("Wall Up", d.y > 0 ? down : up);
    ExpectNear(ball().direction, d - 2.0f * glm::dot(d, n) * n);
    EXPECT_GT(std::abs(glm::length(ball().direction) - 1.0f), 0.01f) << "the tilted bounce is not normalised";
    // The tilted bounce also starts the count again, so the next tilt is seven collisions away.
    EXPECT_EQ(ball().hitCount, 0);
  }
  // No frame runs after the touches, so the kick flags raised by the two paddle cases are still
  // up.
  EXPECT_TRUE(left().hit);
  EXPECT_TRUE(right().hit);
}

TEST_F(SoccerBallTest, EachGoalZoneBooksItsSideAndTheCoinsFollowTheGameOfTheDay) {
  struct Case {
    const char* zone;
    // Only a stored 2 doubles the pay, from 2 coins to 4; with 0, 1 or nothing stored a goal pays
    // 2. A goal for the computer pays nothing, even with a 2.
    int gift;  // stored "Money_Gift"; -1: none stored
    int wantLeft, wantRight, wantMoney;
  };
  const Case cases[] = {
      {"Collider Right Goal", -1, 1, 0, 2},
      {"Collider Right Up Goal", 0, 1, 0, 2},
      {"Collider Right Down Goal", 2, 1, 0, 4},
      {"Collider Right Goal", 1, 1, 0, 2},
      {"Collider Left Goal", 2, 0, 1, 0},
      {"Collider Left Up Goal", -1, 0, 1, 0},
      {"Collider Left Down Goal", -1, 0, 1, 0},
      {"Collider Right", 2, 0, 0, 0},
      {"Pitch", -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " gift " + std::to_string(c.gift));
    // The preferences outlive a reload of the table, so a gift from the case before would
    // otherwise count in this one. The new gift is stored before the table starts.
    engine->prefs().DeleteAll();
    if (c.gift >= 0) engine->prefs().SetInt(CarePrefs::PREFS_MONEY_GIFT, c.gift);
    StartGame();
    Frames(10);
    ball().EnterZone(c.zone);
    const bool goal = c.wantLeft + c.wantRight > 0;
    EXPECT_EQ(ball().scoreLeft, c.wantLeft);
    EXPECT_EQ(ball().scoreRight, c.wantRight);
    EXPECT_EQ(ball().money, c.wantMoney);
    EXPECT_EQ(ball().goooooooal, goal);
    // Checked for goals only: without one the ball is still in flight.
    if (goal) ExpectNear(ball().transform().position(), AnimationBall::kServeAt);
    // When no goal is expected, wantRight is 0, so the left label is read and must still show "0".
    auto* label = engine->Find(c.wantRight ? PrefsSoccer::TEXT_SCORE_RIGHT : PrefsSoccer::TEXT_SCORE_LEFT);
    EXPECT_EQ(label->Get<platform::Text3D>()->text, goal ? "1" : "0");
    EXPECT_EQ(engine->prefs().GetInt(CarePrefs::PREFS_MONEY, 0), 0) << "nothing is stored before leaving";
  }
}

TEST_F(SoccerBallTest, TwoZonesInOneStepAreOneGoalAndNoGoalDuringTheBanner) {
  StartGame();
  ball().EnterZone(PrefsSoccer::COLLIDER_RIGHT_GOAL);
  // No frame passes between the two calls, as when a ball overlaps two zones in one physics step.
  // The goal flag raised by the first has to turn the second away.
  ball().EnterZone(PrefsSoccer::COLLIDER_RIGHT_UP_GOAL);
  EXPECT_EQ(ball().scoreLeft, 1);
  EXPECT_EQ(ball().money, 2);
  Seconds(1.0f);
  ball().EnterZone(PrefsSoccer::COLLIDER_LEFT_GOAL);
  EXPECT_EQ(ball().scoreRight, 0) << "the banner still runs";
}

TEST_F(SoccerBallTest, TheBannerFliesInHoldsAndReleasesTheServeEvenWhilePaused) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    StartGame();
    ball().EnterZone(PrefsSoccer::COLLIDER_RIGHT_GOAL);
    // The open form pauses the ball, but the banner has to keep its own time, or the serve would
    // never be released.
    if (paused) form().ShowForm();
    platform::SceneObject& banner = *engine->Find(kGoalBanner);
    auto& anim = *banner.Get<AnimationGOOOOAL>();
    Frames(1);
    EXPECT_TRUE(banner.Get<platform::Renderer>()->enabled());
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(banner.transform().position().z, AnimationGOOOOAL::MAX_Z);
    ExpectNear(ball().transform().position(), AnimationBall::kServeAt);  // frozen while the banner runs
    // Together with the steps before, this makes about 2.0 s with the banner still up; 0.2 s later
    // it must be gone. The two checks pin its end between them.
    Seconds(1.4f);
    EXPECT_TRUE(ball().goooooooal);
    Seconds(0.2f);
    EXPECT_FALSE(ball().goooooooal) << "the banner ends";
    EXPECT_TRUE(banner.activeSelf()) << "only its picture is hidden";
    EXPECT_FALSE(banner.Get<platform::Renderer>()->enabled());
    // The depth is back at its start, so the next goal can fly the banner in again.
    EXPECT_FLOAT_EQ(anim.newZ, 0.0f);
    // A second goal celebrates again.
    if (paused) form().HideForm();
    ball().EnterZone(PrefsSoccer::COLLIDER_LEFT_GOAL);
    EXPECT_EQ(ball().scoreRight, 1);
    Seconds(2.2f);
    EXPECT_FALSE(ball().goooooooal);
  }
}

TEST_F(SoccerBallTest, FlightCoversTheSameDistancePerSecondAtAnyFrameRate) {
  for (float fps : {60.0f, 144.0f, 30.0f}) {
    SCOPED_TRACE(fps);
    StartGame();
    ball().direction = {0.0f, 1.0f, 0.0f};
    ball().transform().SetPosition({0.0f, 0.0f, -0.4f});
    // At 144 fps 14.4 is cut to 14 frames, so the expected height uses frames / fps and not a flat
    // 0.1 s: 0.22 * 60 * 14 / 144 = 1.283, against 1.32 at 60 and 30 fps.
    const int frames = static_cast<int>(fps / 10.0f);  // about 0.1 s: no wall reached
    Frames(frames, 1.0f / fps);
    EXPECT_NEAR(ball().transform().position().y, 0.22f * 60.0f * frames / fps, 1e-3f) << "0.22 per 60th of a second";
    EXPECT_FLOAT_EQ(ball().transform().position().z, AnimationBall::kDepth);
  }
}

TEST_F(SoccerBallTest, ABallOffTheTableIsServedAgainWithoutAGoal) {
  StartGame();
  ball().transform().SetPosition({0.0f, 30.0f, -0.4f});
  Frames(1);
  // The wide tolerance leaves room for one step of 0.22, should the served ball already move in
  // this frame.
  ExpectNear(ball().transform().position(), AnimationBall::kServeAt, 0.3f);
  EXPECT_EQ(ball().lostBalls(), 1);
  EXPECT_EQ(ball().scoreLeft + ball().scoreRight, 0);
}

// A ball whose wall contact went unreported (a corner hit, two contacts in
// one step) is inside the wall heading on outward: it comes back off the
// face instead of sinking through the wall.
TEST_F(SoccerBallTest, ABallPastAWallFaceBouncesOffIt) {
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side);
    StartGame();
    // No contact reaches the ball: only its position tells.
    engine->Find(PrefsSoccer::BALL)->Get<platform::SphereShape>()->SetEnabled(false);
    const float face = side < 0.0f ? kTableBottom : kTableTop;
    // Places the ball 0.1 beyond the face, on the outer side of either wall, with a direction that
    // leads further out.
    ball().transform().SetPosition({-2.0f, face + side * 0.1f, -0.4f});
    ball().direction = glm::normalize(glm::vec3{0.5f, side, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(ball().transform().position().y, face);
    // Multiplying by side lets one check serve both walls: a negative product means the ball heads
    // inward.
    EXPECT_LT(ball().direction.y * side, 0.0f) << "heading back onto the table";
    Frames(5);
    EXPECT_LT(std::abs(ball().transform().position().y - face), 2.0f);
    // Zero shows that the ball came back by a bounce and not by a new serve.
    EXPECT_EQ(ball().lostBalls(), 0);
  }
}

TEST_F(SoccerBallTest, OnTheRealTableTheBallIsNeverLostAndGoalsAreScored) {
  // Long unattended play at several frame rates: walls and paddles hold it,
  // every goal comes through a zone.
  for (float fps : {60.0f, 144.0f, 24.0f}) {
    SCOPED_TRACE(fps);
    StartGame();
    int flashes = 0;
    // 120 seconds of game time at each rate, which is 7200 frames at 60 fps and 2880 at 24.
    for (int i = 0; i < static_cast<int>(120 * fps); ++i) {
      Frames(1, 1.0f / fps);
      const glm::vec3 at = ball().transform().position();
      // The ball may pass the goal line by up to 3, since the goals lie at the ends, but the walls
      // by only 0.5. The asserts stop at the first bad frame instead of reporting thousands.
      ASSERT_LT(std::abs(at.x), kGoalX + 3.0f);
      ASSERT_GT(at.y, kTableBottom - 0.5f);
      ASSERT_LT(at.y, kTableTop + 0.5f);
      // Counts the frames in which a flash is present, not the flashes themselves.
      if (engine->Find("Ball Hit(Clone)")) ++flashes;
    }
    EXPECT_EQ(ball().lostBalls(), 0);
    EXPECT_GT(ball().scoreLeft + ball().scoreRight, 3);
    EXPECT_GT(flashes, 0) << "bounces make hit flashes";
  }
}

}  // namespace
}  // namespace soccer::testing
