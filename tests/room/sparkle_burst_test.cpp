// The sparkle after a diaper change: hidden until a restart, one burst that
// grows and fades, ended by leaving the view.
#include "room/hud/sparkle_burst.h"

#include <gtest/gtest.h>

#include "platform/media/rendering.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;

// The burst and its renderer sit on one object under a holder, so a test can hide the object
// itself or only its parent. Tests step frames of 0.1 s and read the renderer's switch, its alpha
// and the scale.
class SparkleBurstTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    Load([this](platform::Engine& e) {
      holder = &e.CreateObject("Holder");
      SceneObject& o = e.CreateObject("Sparkle", holder);
      renderer = &o.Add<platform::Renderer>();
      // A resting alpha of 0.5, unlike 0 or 1, shows that the burst fades from and returns to the
      // material's own value.
      renderer->material.color.a = 0.5f;
      burst = &o.Add<SparkleBurst>();
      burst->seconds = 1.0f;
      sparkle = &o;
    });
  }
  // No frame runs between the two switches, so the burst shows only once the test steps on.
  void Restart() {
    sparkle->SetActive(false);
    sparkle->SetActive(true);
  }
  SceneObject* holder = nullptr;
  SceneObject* sparkle = nullptr;
  platform::Renderer* renderer = nullptr;
  SparkleBurst* burst = nullptr;
};

TEST_F(SparkleBurstTest, ARestartPlaysOneBurstThatGrowsFadesAndHides) {
  Frames(3, 0.1f);
  EXPECT_FALSE(renderer->enabled()) << "no burst before the first restart";
  Restart();
  Frames(5, 0.1f);
  EXPECT_TRUE(renderer->enabled());
  // Half of the one second leaves half of 0.5.
  EXPECT_NEAR(renderer->material.color.a, 0.25f, 0.03f);
  EXPECT_GT(sparkle->transform().localScale().x, 1.2f);
  Frames(6, 0.1f);
  EXPECT_FALSE(renderer->enabled());
  EXPECT_FLOAT_EQ(renderer->material.color.a, 0.5f) << "back at rest for the next burst";
  EXPECT_FLOAT_EQ(sparkle->transform().localScale().x, 1.0f);
}

TEST_F(SparkleBurstTest, HidingEndsTheBurstAndShowingAgainStartsOne) {
  Frames(1, 0.1f);
  Restart();
  Frames(2, 0.1f);
  holder->SetActive(false);
  Frames(1, 0.1f);
  holder->SetActive(true);
  Frames(1, 0.1f);
  EXPECT_TRUE(renderer->enabled()) << "shown again: a new burst";
  holder->SetActive(false);
  // Checked without a frame in between: hiding the parent has to switch the renderer off at once.
  EXPECT_FALSE(renderer->enabled());
}

}  // namespace
}  // namespace room
