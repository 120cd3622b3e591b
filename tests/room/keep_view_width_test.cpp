// The room camera on narrow landscape windows: the view widens so the bars
// and buttons it holds stay on screen, and comes back when the window does.
#include "room/scene/keep_view_width.h"

#include <cmath>

#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "platform/media/camera.h"
#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {

float HorizontalHalfTan(float verticalFov, float aspect) { return std::tan(glm::radians(verticalFov) / 2.0f) * aspect; }

TEST(KeepViewWidthTest, NarrowLandscapeScreensKeepTheDesignsHorizontalView) {
  KeepViewWidth keep;
  struct Case {
    int width, height;
    bool widened;
  };
  const Case cases[] = {{1280, 720, false}, {2560, 1080, false}, {1024, 768, true}, {800, 800, true},
                        {720, 1280, false}, {0, 720, false}};
  const float design = HorizontalHalfTan(60.0f, 16.0f / 9.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    const float fov = keep.FieldOfViewFor(c.width, c.height);
    if (!c.widened) {
      EXPECT_FLOAT_EQ(fov, 60.0f);
      continue;
    }
    EXPECT_GT(fov, 60.0f);
    EXPECT_NEAR(HorizontalHalfTan(fov, static_cast<float>(c.width) / c.height), design, 1e-4f);
  }
}

class RoomViewTest : public testing::RoomFixture {};

TEST_F(RoomViewTest, TheRoomCameraWidensOnANarrowWindowAndReturnsToItsOwnView) {
  LoadRoom(1.0f / 60.0f);
  auto* camera = engine->Find(room::MainPrefs::GAMEOBJECT_MAIN_CAMERA)->Get<platform::Camera>();
  camera->fieldOfView = 62.0f;  // as another fitting might have left it
  engine->screen().SetSize(1024, 768);
  Frames(1, 1.0f / 60.0f);
  EXPECT_GT(camera->fieldOfView, 70.0f);
  // The far right button of the room stays inside the view.
  const glm::vec3 at = camera->WorldToScreenPoint(engine->FindAny("Button_Daily")->transform().position());
  EXPECT_GT(at.x, 0.0f);
  EXPECT_LT(at.x, 1024.0f);
  engine->screen().SetSize(1280, 720);
  Frames(1, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 62.0f);
}

}  // namespace
}  // namespace room
