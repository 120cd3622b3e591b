// Cameras: the mapping between world points and pixels, the matrices a
// renderer uses, and which camera is the main one.
#include "platform/media/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"

namespace platform {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  // Tagged MainCamera unless told otherwise. The angles are in degrees, and the camera looks along
  // +z when they are all zero.
  Camera& MakeCamera(glm::vec3 position, glm::vec3 euler, std::string tag = "MainCamera") {
    SceneObject& o = engine.CreateObject("camera");
    o.SetTag(std::move(tag));
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    return o.Add<Camera>();
  }
  // Projects p onto the ray and measures what is left, which is right only for a direction of
  // length 1. The distance along the ray is not clamped, so a point behind the origin can also
  // give 0; the caller has to test for that separately.
  static float DistanceToRay(const Ray& ray, glm::vec3 p) {
    const float along = glm::dot(p - ray.origin, ray.direction);
    return glm::distance(ray.GetPoint(along), p);
  }

  // A fixed 1280 x 720 screen, set by a lambda called on the spot. The pixel figures in the tests
  // below depend on it.
  Engine engine{[] {
    EngineSetup setup;
    setup.screenWidth = 1280;
    setup.screenHeight = 720;
    return setup;
  }()};
};

TEST_F(CameraTest, PixelOfAWorldPointLeadsBackToThePoint) {
  struct Case {
    const char* name;
    bool orthographic;
    glm::vec3 position, euler;
    ViewportRect viewport;
    // The viewport is x, y, width and height as fractions of the screen. The offscreen point lies
    // 30 to the side at depth 5, where about 5.1 is visible, so pixels outside the screen must map
    // back as well.
    glm::vec3 point;
  } cases[] = {
      {"perspective, straight", false, {0, 0, 0}, {0, 0, 0}, {}, {1, -2, 7}},
      {"perspective, turned", false, {3, 2, -4}, {20, 135, 10}, {}, {-1, 0.5f, -9}},
      {"perspective, viewport", false, {0, 1, -10}, {5, -30, 0}, {0.25f, 0.1f, 0.5f, 0.6f}, {-4, 3, 2}},
      {"perspective, offscreen", false, {0, 0, 0}, {0, 0, 0}, {}, {30, 0, 5}},
      {"orthographic, straight", true, {0, 0, 0}, {0, 0, 0}, {}, {2, -1, 3}},
      {"orthographic, turned", true, {1, 8, 0}, {90, 0, 0}, {0.5f, 0, 0.5f, 1}, {2, 0, -3}},
  };
  for (const Case& c : cases) {
    Camera& camera = MakeCamera(c.position, c.euler);
    camera.orthographic = c.orthographic;
    camera.viewport = c.viewport;
    const glm::vec3 screen = camera.WorldToScreenPoint(c.point);
    // The ray needs x and y alone and passes through the point. ScreenToWorldPoint further down
    // also uses z, the depth, and so gives back the point itself.
    const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << c.name;
    EXPECT_NEAR(DistanceToRay(ray, c.point), 0.0f, 1e-3f) << c.name;
    EXPECT_GT(glm::dot(c.point - ray.origin, ray.direction), 0.0f) << c.name;  // in front, not behind
    const glm::vec3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, c.point), 0.0f, 1e-3f) << c.name;
    // The removal and a frame of no length clear this camera away before the next case makes its
    // own.
    engine.Remove(camera.object());
    engine.RunFrame(0.0f);
  }
}

TEST_F(CameraTest, PixelsFollowTheFieldOfViewAndTheBottomLeftOrigin) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  // Half the height seen at distance d: 10 * tan(30 degrees) is about 5.77. A point that high is
  // on the top edge, and 16/9 of it to the side is on the right edge.
  const float d = 10.0f, half = d * std::tan(glm::radians(30.0f));  // fieldOfView 60
  const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, d});
  EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
  // The z of a screen point is the distance in front of the camera in world units, not a depth
  // between 0 and 1. It is negative behind the camera.
  EXPECT_NEAR(centre.z, d, 1e-5f);
  const glm::vec3 topRight = camera.WorldToScreenPoint({half * 1280.0f / 720.0f, half, d});
  EXPECT_NEAR(topRight.x, 1280.0f, 1e-2f);
  EXPECT_NEAR(topRight.y, 720.0f, 1e-2f);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -d}).z, 0.0f);  // behind

  camera.viewport = {0.5f, 0.0f, 0.5f, 1.0f};  // right half: aspect 640 / 720
  EXPECT_NEAR(camera.aspect(), 640.0f / 720.0f, 1e-6f);
  // The right half starts at pixel 640 and is 640 wide, so its middle is at 640 + 320 = 960.
  EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, d}).x, 960.0f, 1e-3f);

  camera.viewport = {2.0f, 0.0f, 0.0f, -1.0f};  // nothing left on screen: one pixel
  const glm::vec4 rect = camera.pixelRect();
  // z and w of the rectangle are its width and height.
  EXPECT_EQ(rect.z, 1.0f);
  EXPECT_EQ(rect.w, 1.0f);
}

TEST_F(CameraTest, ClipCoordinatesOfTheMatricesMatchThePixels) {
  for (bool orthographic : {false, true}) {
    Camera& camera = MakeCamera({2, 3, -5}, {15, 40, 0});
    camera.orthographic = orthographic;
    const glm::vec3 point(4, 1, 6);
    const glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(point, 1.0f);
    // Dividing by w gives coordinates from -1 to 1 across the view, which the next checks stretch
    // to pixels: 0 becomes 640 of 1280. An orthographic projection has w = 1, so the division
    // changes nothing there.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const glm::vec3 screen = camera.WorldToScreenPoint(point);
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * 1280.0f, screen.x, 1e-2f) << orthographic;
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * 720.0f, screen.y, 1e-2f) << orthographic;
    EXPECT_GT(ndc.z, -1.0f);  // between the near and far planes
    EXPECT_LT(ndc.z, 1.0f);
  }
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
  // Without a suitable camera the answer is null, so callers have to allow for it.
  EXPECT_EQ(Camera::Main(engine), nullptr);
  MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
  Camera& hidden = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& disabled = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
  hidden.object().SetActive(false);
  disabled.SetEnabled(false);
  // The untagged, the inactive and the disabled camera were all made earlier, and each is passed
  // over for a different reason.
  EXPECT_EQ(Camera::Main(engine), &second);
  hidden.object().SetActive(true);
  // The hidden camera takes over again once active, because it was made before the second. The
  // choice follows the current state and is not kept from the call before.
  EXPECT_EQ(Camera::Main(engine), &hidden);
}

}  // namespace
}  // namespace platform
