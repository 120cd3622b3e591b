// The room camera: following the baby inside the room's bounds, and the
// swing to the bedtime side and back.
#include "room/baby/camera_movement.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;

class CameraMovementTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    Load([this](platform::Engine& e) {
      baby = &e.CreateObject("Baby_Main");
      camera = &e.CreateObject("Main Camera").Add<CameraMovement>();
    });
  }
  glm::vec3 CameraPosition() { return camera->transform().position(); }
  // Starts a swing toward the bedtime side, as the sleep command does.
  void SendToBed() {
    camera->swapCamera = true;
    camera->cameraDirection = true;
  }

  SceneObject* baby = nullptr;
  CameraMovement* camera = nullptr;
};

TEST_F(CameraMovementTest, FollowsTheBabyFromAFixedHeightWithinTheBounds) {
  struct Case {
    glm::vec3 baby;
    glm::vec3 camera;
  };
  const Case cases[] = {
      {{1.0f, 0.0f, 0.5f}, {1.0f - 3.1f, 3.0f, 0.6f}},  // inside: offset -3.1 in x, +0.1 in z
      {{7.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 0.1f}},         // 3.9 clamped to the largest x
      {{-2.0f, 0.0f, 0.0f}, {-4.5f, 3.0f, 0.1f}},       // -5.1 clamped to the smallest x
      {{0.0f, 5.0f, 2.35f}, {-3.1f, 3.0f, 2.4f}},       // 2.45 clamped; the baby's height is ignored
      {{0.0f, 0.0f, -3.0f}, {-3.1f, 3.0f, -1.5f}},
  };
  for (const Case& c : cases) {
    baby->transform().SetPosition(c.baby);
    Frames(1, 0.02f);
    const glm::vec3 p = CameraPosition();
    EXPECT_FLOAT_EQ(p.x, c.camera.x) << c.baby.x << "," << c.baby.z;
    EXPECT_FLOAT_EQ(p.y, c.camera.y) << c.baby.x << "," << c.baby.z;
    EXPECT_FLOAT_EQ(p.z, c.camera.z) << c.baby.x << "," << c.baby.z;
  }
}

TEST_F(CameraMovementTest, LooksAtTheBaby) {
  baby->transform().SetPosition({1.0f, 0.0f, 0.5f});
  Frames(2, 0.02f);  // the turn uses the previous frame's position
  const glm::vec3 toBaby = glm::normalize(baby->transform().position() - CameraPosition());
  EXPECT_NEAR(glm::dot(camera->transform().forward(), toBaby), 1.0f, 1e-5f);
}

TEST_F(CameraMovementTest, SwingsToTheBedtimeSideAndHoldsThere) {
  baby->transform().SetPosition({-1.0f, 0.0f, 0.0f});
  SendToBed();
  Frames(25, 0.05f);  // 1.25 s: 3.1 - 5 = -1.9
  EXPECT_NEAR(camera->xCorrection, -1.9f, 1e-4f);
  Frames(20, 0.05f);
  EXPECT_FLOAT_EQ(camera->xCorrection, -3.1f);
  EXPECT_TRUE(camera->swapCamera) << "held on the bedtime side";
  EXPECT_FLOAT_EQ(CameraPosition().x, -1.0f + 3.1f) << "now on the baby's +x side";
}

TEST_F(CameraMovementTest, SwingsBackAndStopsAtTheRestingOffset) {
  SendToBed();
  Frames(40, 0.05f);
  camera->cameraDirection = false;  // the baby is back at the wake-up point
  Frames(20, 0.05f);
  EXPECT_TRUE(camera->swapCamera);
  Frames(20, 0.05f);
  EXPECT_FLOAT_EQ(camera->xCorrection, 3.1f);
  EXPECT_FALSE(camera->swapCamera);
}

TEST_F(CameraMovementTest, TurnsBackFromWhereverAnUnfinishedSwingIs) {
  SendToBed();
  Frames(10, 0.05f);  // 3.1 - 2 = 1.1
  camera->cameraDirection = false;
  Frames(1, 0.05f);
  EXPECT_NEAR(camera->xCorrection, 1.3f, 1e-4f);
}

TEST_F(CameraMovementTest, StaysPutOnceTheBabyIsGone) {
  baby->transform().SetPosition({1.0f, 0.0f, 0.5f});
  engine->Remove(*baby);
  Frames(1, 0.02f);  // the removal takes effect at the end of this frame
  const glm::vec3 before = CameraPosition();
  SendToBed();
  Frames(3, 0.02f);
  EXPECT_EQ(CameraPosition(), before);
}

}  // namespace
}  // namespace room
