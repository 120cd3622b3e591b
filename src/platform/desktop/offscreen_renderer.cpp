/*
 * Builds a hidden OpenGL set-up and draws an engine's scene into its framebuffer, handing the
 * pixels back as a picture. Create makes the parts in the order they depend on each other: the
 * framebuffer and the renderer both need the window's GL context. Each Draw then makes that
 * context current, binds, renders and reads back, in that order.
 */
#include "platform/desktop/offscreen_renderer.h"

#include <algorithm>
#include <cstdlib>

namespace platform::desktop {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(const OffscreenSettings& settings, Status* error) {
  Status problem;
  // `problem` is captured by reference, so it holds the message of the step that has just failed.
  // Returning early destroys `rig` and with it the parts made so far.
  auto fail = [&](const char* step) {
    if (error) *error = Status::Error(std::string(step) + ": " + problem.message());
    return nullptr;
  };
  const int width = std::max(settings.width, 1), height = std::max(settings.height, 1);
  // Must happen before video starts, when the driver is chosen. The 1 overwrites a value already
  // set, and the change outlives this object.
  if (settings.setDriverVariable && !settings.videoDriver.empty())
    setenv("SDL_VIDEODRIVER", settings.videoDriver.c_str(), 1);

  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<OffscreenRenderer> rig(new OffscreenRenderer());
  if (!(rig->video_ = SdlVideo::Start(settings.videoDriver, &problem))) return fail("starting video");
  WindowSettings window;
  window.width = width;
  window.height = height;
  window.hidden = true;
  window.resizable = false;  // nobody sees it to resize it; its size is the framebuffer's
  window.gl = settings.gl;
  if (!(rig->window_ = Window::Open(window, &problem))) return fail("opening the window");
  if (!(rig->target_ = OffscreenTarget::Create(rig->window_->gl(), width, height, &problem)))
    return fail("making the framebuffer");
  if (!(rig->renderer_ = SceneRenderer::Create(rig->window_->gl(), rig->window_->flavor(), &problem)))
    return fail("making the renderer");
  return rig;
}

OffscreenRenderer::~OffscreenRenderer() = default;

Picture OffscreenRenderer::Draw(Engine& engine) {
  window_->MakeCurrent();  // another set-up may have been made since
  target_->Bind();
  renderer_->Render(engine, target_->width(), target_->height());
  return target_->Read();
}

Picture OffscreenRenderer::Draw(Engine& engine, const GameArea& area) {
  window_->MakeCurrent();
  target_->Bind();
  renderer_->Render(engine, {target_->width(), target_->height()}, area);
  return target_->Read();
}

}  // namespace platform::desktop
