// The shooter drawn offscreen at 1280 x 720 with the game's pictures: the
// ship, its shield bubble, the pause button and the flying kinds show where
// the camera sees them, and the ship's frames animate.
#include <cstdlib>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "art/game_art.h"
#include "game_rig.h"
#include "games/shooter/pig_player.h"
#include "gl_rig.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "sim_runner.h"

namespace {

using namespace platform;
using namespace platform::desktop;

using namespace desktop_game_testing;

class ShooterRenderingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_ = &GameRig();
    // A machine without OpenGL skips the test, while a game that fails to start is a real failure.
    if (!rig_->ready()) GTEST_SKIP() << "no OpenGL context: " << rig_->problem.message();
    sim::SimOptions options;
    options.assetsRoot = BABYCARE_ASSETS_DIR;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    runner_ = std::make_unique<sim::SimRunner>(options, out_, diagnostics_);
    ASSERT_TRUE(runner_->Start());
    // RunLine's outcome is not looked at line by line; the error count below covers the whole
    // script.
    for (const char* line : {"load shooter", "frames 2", "tap button_start", "wait 0.6"}) runner_->RunLine(line);
    ASSERT_EQ(runner_->errorCount(), 0) << out_.str();
  }
  Engine& engine() { return runner_->engine(); }
  // Of the 17 x 17 pixels around where the camera sees `object` (moved by
  // `offset` pixels), how many change when it is hidden.
  int Shown(SceneObject& object, glm::vec2 offset = {0.0f, 0.0f}) {
    const glm::vec3 p =
        Camera::Main(engine())->WorldToScreenPoint(object.transform().position()) + glm::vec3(offset, 0.0f);
    // No frame is run between the two drawings, so animation or movement cannot add to the
    // difference; hiding the object is the only change.
    const Picture with = rig_->gl->Draw(engine());
    object.SetActive(false);
    const Picture without = rig_->gl->Draw(engine());
    object.SetActive(true);
    int changed = 0;
    for (int y = static_cast<int>(p.y) - 8; y <= static_cast<int>(p.y) + 8; ++y)
      for (int x = static_cast<int>(p.x) - 8; x <= static_cast<int>(p.x) + 8; ++x)
        changed += Distance(with.AtScreen(x, y), without.AtScreen(x, y)) > 20;
    return changed;
  }

  test_support::GlRig* rig_ = nullptr;
  std::ostringstream out_, diagnostics_;
  // Declared after the streams it was given, so it is destroyed before them.
  std::unique_ptr<sim::SimRunner> runner_;
};

TEST_F(ShooterRenderingTest, TheShipItsShieldThePauseButtonAndEveryFlyingKindAreDrawn) {
  auto& player = *engine().Find("ship")->Get<shooter::PigPlayer>();
  player.asteroidNumbers = 0;
  player.ResetShieldTime();
  runner_->RunLine("frames 1");
  EXPECT_GT(Shown(*engine().Find("ship")), 100);
  // The patch covers 50 to 66 pixels above the bubble's centre, to catch its rim instead of the
  // ship in the middle.
  EXPECT_GT(Shown(*engine().Find("ship/ship_shield"), {0.0f, 58.0f}), 60) << "the bubble's rim above the ship";
  EXPECT_GT(Shown(*engine().Find("pause")), 100);
  // The copies stay in the scene, so each goes 1.6 higher than the last, at -2.0, -0.4, 1.2, 2.8
  // and 4.4, to keep them apart.
  float y = -2.0f;
  for (const char* kind : {"asteroid_02", "enemy_ship", "coin", "power_rocket", "power_shield"}) {
    SCOPED_TRACE(kind);
    SceneObject& copy = engine().Copy(*engine().FindAny(kind), {6.0f, y, -0.4f}, glm::quat(1, 0, 0, 0));
    y += 1.6f;
    player.isGamePaused = true;  // keep it where it was put
    runner_->RunLine("frames 1");
    EXPECT_GT(Shown(copy), 100);
  }
}

TEST_F(ShooterRenderingTest, TheShipsFramesAnimate) {
  auto& ship = *engine().Find("ship")->Get<Renderer>();
  // A copy of the name, not a reference, or the comparison below would set the texture against
  // itself.
  const std::string first = ship.material.mainTexture;
  runner_->RunLine("frames 6");
  EXPECT_NE(ship.material.mainTexture, first);
  EXPECT_TRUE(ship.material.mainTexture.starts_with("shooter_ship_"));
}

}  // namespace
