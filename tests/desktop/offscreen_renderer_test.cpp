// The offscreen drawing set-up itself; what it draws is the scene rendering
// tests' matter.
#include "platform/desktop/offscreen_renderer.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/media/camera.h"

namespace platform::desktop {
namespace {

OffscreenSettings SizedAt(int width, int height) {
  OffscreenSettings settings;
  settings.width = width;
  settings.height = height;
  settings.setDriverVariable = true;
  return settings;
}

// A width of 0 is taken as 1 throughout: window, framebuffer and the
// picture drawn, which shows the camera's clear colour; the height is kept.
TEST(OffscreenRenderer, TakesASizeBelowOneAsOne) {
  Status problem;
  // Kept for the process's life: closing the last context unloads the GL
  // driver, whose own allocations the leak checker would then report.
  static OffscreenRenderer* const rig = OffscreenRenderer::Create(SizedAt(0, 2), &problem).release();
  if (!rig) {
    static OffscreenRenderer* const plain = OffscreenRenderer::Create(SizedAt(1, 2), &problem).release();
    if (!plain) GTEST_SKIP() << "no OpenGL context: " << problem.message();
    FAIL() << "a 1 x 2 set-up comes up, a 0 x 2 one does not: " << problem.message();
  }
  EXPECT_EQ(rig->width(), 1);
  EXPECT_EQ(rig->height(), 2);
  EXPECT_EQ(rig->window().drawableSize(), glm::ivec2(1, 2));

  EngineSetup setup;
  setup.screenWidth = 1;
  setup.screenHeight = 2;
  Engine engine(std::move(setup));
  SceneObject& eye = engine.CreateObject("Main Camera");
  eye.SetTag("MainCamera");
  eye.Add<Camera>().backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
  engine.RunFrame(1.0f / 60.0f);
  const Picture shot = rig->Draw(engine);
  ASSERT_EQ(shot.width, 1);
  ASSERT_EQ(shot.height, 2);
  for (int y = 0; y < 2; ++y) EXPECT_EQ(shot.At(0, y), glm::u8vec4(255, 0, 255, 255)) << "row " << y;
}

}  // namespace
}  // namespace platform::desktop
