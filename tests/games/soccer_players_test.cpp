// The soccer paddles: the player's follows the held pointer (not over the
// options button or the computer's half) and the arrow keys at any frame
// rate; the computer's accumulating rule, its clamp and its stand during the
// banner; both kick animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "soccer_fixture.h"

namespace soccer::testing {
namespace {

using SoccerPlayersTest = SoccerFixture;

// Each case runs a game of its own. The cases that must leave the paddle alone expect 1.05, the
// height the paddle is given before the press, so an unwanted move in either direction shows.
TEST_F(SoccerPlayersTest, TheHeldPointerMovesThePaddleToItsHeightWithinTheLimits) {
  struct Case {
    const char* name;
    glm::vec3 at;  // world point pressed
    float wantY;
  };
  const Case cases[] = {
      {"on the table", {-4.0f, 2.0f, 1.0f}, 2.0f},
      {"above the limit", {-4.0f, 4.3f, 1.0f}, AnimationPlayerLeft::MAX_Y},
      {"below the limit", {-4.0f, -2.3f, 1.0f}, AnimationPlayerLeft::MIN_Y},
      {"on the computer's half", {8.0f, 2.5f, 1.0f}, 1.05f},
      {"on the options button", {9.0f, 6.4f, -3.0f}, 1.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame();
    left().transform().SetPosition({-kPaddleX, 1.05f, -0.4f});
    Press(c.at);
    Frames(3);  // every frame of the hold
    // The press has been held for three frames by now, so a limit that held for the first frame
    // and slipped later would be caught too.
    EXPECT_NEAR(left().transform().position().y, c.wantY, 0.02f);
    EXPECT_FLOAT_EQ(left().transform().position().x, -kPaddleX);
    // The release and one more frame end this hold before the next case starts its game, so no
    // press is carried over.
    Release();
    Frames(1);
  }
}

TEST_F(SoccerPlayersTest, ArrowKeysStepAtAnyFrameRateAndMayOvershootALimitByOneStep) {
  for (float fps : {60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    StartGame();
    left().transform().SetPosition({-kPaddleX, 0.0f, -0.4f});
    engine->input().FeedKeyDown(platform::Key::Up);
    // A tenth of a second cut to whole frames: 6 at 60 fps, but 14 rather than 14.4 at 144 fps.
    // The wanted height is therefore worked out from the frame count: 0.1 * 60 * 14 / 144 is about
    // 0.583, against 0.6 at 60 fps.
    const int frames = static_cast<int>(fps / 10.0f);
    Frames(frames, 1.0f / fps);
    EXPECT_NEAR(left().transform().position().y, 0.1f * 60.0f * frames / fps, 1e-3f) << "0.1 per 60th of a second";
    // At 6 units a second this is far more travel than the table has, so the paddle must have
    // stopped at its limit. The limit may be passed by one step, at most 0.1 at these two rates.
    Seconds(3.0f, 1.0f / fps);
    const float y = left().transform().position().y;
    EXPECT_GE(y, AnimationPlayerLeft::MAX_Y);
    EXPECT_LE(y, AnimationPlayerLeft::MAX_Y + 0.1f);
    engine->input().FeedKeyUp(platform::Key::Up);
    Frames(1);
  }
}

TEST_F(SoccerPlayersTest, TheComputerAccumulatesTheBallHeightWithinTheLimits) {
  struct Case {
    const char* name;
    float ballY, startY;
    bool playerTurn, paused, goal;
    float wantY;
  };
  // The first two wanted heights fit start + 1.55 * ball height: 0 + 0.775 and 1 - 0.31. The sign
  // of the ball's own height sets the direction, not whether the ball is above or below the
  // paddle.
  const Case cases[] = {
      {"ball above: up", 0.5f, 0.0f, true, false, false, 0.775f},
      {"ball below: down", -0.2f, 1.0f, true, false, false, 0.69f},
      {"clamped high", 3.0f, 3.0f, true, false, false, AnimationPlayerLeft::MAX_Y},
      {"clamped low", -2.0f, -1.0f, true, false, false, AnimationPlayerLeft::MIN_Y},
      {"computer's touch: stays", 0.5f, 0.3f, false, false, false, 0.3f},
      {"paused: stays", 0.5f, 0.3f, true, true, false, 0.3f},
      {"banner: stands at 1", 3.0f, -1.0f, true, false, true, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame();
    AnimationBall& b = ball();
    b.transform().SetPosition({0.0f, c.ballY, -0.4f});
    // A ball without direction keeps the height of the case, whichever of ball and paddle is
    // updated first in the frame.
    b.direction = {0.0f, 0.0f, 0.0f};
    b.isPlayerLeftTurn = c.playerTurn;
    b.isPaused = c.paused;
    b.goooooooal = c.goal;
    // The computer's height is held in nextY as well as in the transform. Both are set so that
    // they agree at the start, and both are checked after the frame.
    right().nextY = c.startY;
    right().transform().SetPosition({kPaddleX, c.startY, -0.4f});
    // Exactly one frame, because the rule adds to nextY and a second frame would add again.
    Frames(1);
    EXPECT_NEAR(right().nextY, c.wantY, 1e-4f);
    EXPECT_NEAR(right().transform().position().y, c.wantY, 1e-4f);
    EXPECT_FLOAT_EQ(right().transform().position().x, kPaddleX);
  }
}

// A frame of a thousand million seconds during both kicks and a hit flash:
// the kicks end, the flash goes, no picture index leaves its list.
TEST_F(SoccerPlayersTest, AHugeFrameEndsKicksAndFlashes) {
  StartGame();
  left().hit = true;
  right().hit = true;
  Spawn("Ball Hit", {0.0f, 0.0f, -0.4f});
  Frames(1, 1.0e9f);
  Frames(1);
  EXPECT_FALSE(left().hit);
  EXPECT_FALSE(right().hit);
  EXPECT_EQ(CopiesOf("Ball Hit"), 0);
}

TEST_F(SoccerPlayersTest, KickAnimationsEndOnTheirOwnLastPicture) {
  // At 22 pictures per second and 10 ms frames: the player's cycle ends on
  // reaching index 4 (never shown), the computer's after showing it.
  StartGame();
  ball().isPaused = false;
  ball().goooooooal = true;  // the ball stands still
  left().hit = right().hit = true;
  std::vector<std::string> shownLeft, shownRight;
  // Picture 4 is reached after about 0.18 s and left after about 0.23 s, so 40 frames of 10 ms are
  // enough. The cap ends the loop even if a hit flag never drops.
  for (int i = 0; i < 40 && (left().hit || right().hit); ++i) {
    Frames(1, 0.01f);
    shownLeft.push_back(engine->Find(PrefsSoccer::PLAYER_LEFT)->Get<platform::Renderer>()->material.mainTexture);
    shownRight.push_back(engine->Find(PrefsSoccer::PLAYER_RIGHT)->Get<platform::Renderer>()->material.mainTexture);
  }
  auto has = [](const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  EXPECT_FALSE(has(shownLeft, "soccer_kick_left_4"));
  EXPECT_TRUE(has(shownLeft, "soccer_kick_left_3"));
  EXPECT_TRUE(has(shownRight, "soccer_kick_right_4"));
  // The last entries come from the frame in which the later of the two kicks ended, so by then
  // both paddles must be back on picture 0.
  EXPECT_EQ(shownLeft.back(), "soccer_kick_left_0");
  EXPECT_EQ(shownRight.back(), "soccer_kick_right_0");
  EXPECT_FALSE(left().hit);
  EXPECT_FALSE(right().hit);
}

}  // namespace
}  // namespace soccer::testing
