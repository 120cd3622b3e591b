// Placement math: Euler conventions, parent chains, look-at and own-axis moves.
#include "platform/core/engine.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Compares each axis with an absolute tolerance. A failure is reported at these lines and not at
// the caller's.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TransformTest, EulerTurnsForwardIntoTheExpectedAxis) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;
  };
  // Angles are in degrees and forward is +Z, so a yaw of 90 turns +Z into +X and a pitch of 90
  // turns it into -Y.
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}},   // yaw right
      {{0, -90, 0}, {-1, 0, 0}},
      {{90, 0, 0}, {0, -1, 0}},  // pitch down
      {{0, 180, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) ExpectNear(Euler(c.euler) * glm::vec3(0, 0, 1), c.forward);
}

TEST(TransformTest, EulerAnglesRoundTripInTheZeroTo360Range) {
  const glm::vec3 angles[] = {{10, 20, 30}, {350, 270, 5}, {0, 0, 0}, {45, 135, 300}};
  for (glm::vec3 a : angles) {
    const glm::vec3 back = EulerAngles(Euler(a));
    // Different angles can describe the same rotation, so the test compares what both do to a
    // vector and not the angles. The vector's three unequal parts make swapped axes show.
    ExpectNear(Euler(back) * glm::vec3(1, 2, 3), Euler(a) * glm::vec3(1, 2, 3));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  ExpectNear(EulerAngles(Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
}

TEST(TransformTest, WorldPlacementFollowsTheParentChain) {
  Engine engine;
  SceneObject& parent = engine.CreateObject("parent");
  SceneObject& child = engine.CreateObject("child", &parent);
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved by (10,
  // 0, 0) to (12, 0, 0).
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});

  child.transform().SetPosition({10, 4, 0});
  // The same steps backwards: less the parent's position it is (0, 4, 0), the yaw leaves y alone,
  // and halving gives (0, 2, 0).
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
  // Leaving the parent keeps the world placement. If the local position stayed (0, 2, 0), the
  // child would jump there.
  child.SetParent(nullptr);
  ExpectNear(child.transform().position(), {10, 4, 0});
}

TEST(TransformTest, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
  Engine engine;
  SceneObject& camera = engine.CreateObject("camera");
  camera.transform().SetPosition({0, 5, -10});
  camera.transform().LookAt({0, 0, 0});
  ExpectNear(camera.transform().forward(), glm::normalize(glm::vec3(0, -5, 10)));
  EXPECT_GT(camera.transform().up().y, 0.0f);
  // A level right axis means that the camera has not rolled.
  EXPECT_NEAR(camera.transform().right().y, 0.0f, 1e-5f);
  const glm::quat before = camera.transform().rotation();
  // The direction to its own position has zero length and cannot be normalised, so the rotation
  // must stay exactly as it was.
  camera.transform().LookAt(camera.transform().position());
  EXPECT_EQ(camera.transform().rotation(), before) << "looking at itself changes nothing";
}

TEST(TransformTest, TranslateAndRotateUseTheObjectsOwnAxes) {
  Engine engine;
  SceneObject& ship = engine.CreateObject("ship");
  ship.transform().SetRotation(Euler(0, 90, 0));
  // After the yaw of 90 the ship's own +Z is world +X, so this moves it to (3, 0, 0). The
  // world-space move below adds to z instead.
  ship.transform().Translate({0, 0, 3});
  ExpectNear(ship.transform().position(), {3, 0, 0});
  ship.transform().Translate({0, 0, 3}, Space::World);
  ExpectNear(ship.transform().position(), {3, 0, 3});
  // Adds to the yaw already there: 90 + 90 = 180, which faces -Z.
  ship.transform().Rotate({0, 90, 0});
  ExpectNear(ship.transform().forward(), {0, 0, -1});
}

}  // namespace
}  // namespace platform
