#pragma once
// Drawing where no window is shown (screenshots, tests, benchmarks): SDL
// video, a hidden window that only holds the OpenGL context, an offscreen
// framebuffer and the scene renderer, made together in one call.
//
// Lifetime: the GL objects live as long as the OffscreenRenderer and need
// its context to be the current one when it draws or goes. Advice for tests
// and benchmarks: keep it for the life of the process (a leaked `new`), as
// closing the last context unloads the GL driver, whose own allocations the
// leak checker would then report.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/status.h"
#include "platform/desktop/frame_capture.h"
#include "platform/desktop/game_area.h"
#include "platform/desktop/picture.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/window.h"

namespace platform::desktop {

struct OffscreenSettings {
  int width = 1280;  // pixels of the framebuffer and of the hidden window; values below 1 are taken as 1
  int height = 720;
  GlRequest gl = GlRequest::CoreThenEs;
  // SDL's video driver: "offscreen" needs no display; empty leaves the
  // choice to SDL (or to SDL_VIDEODRIVER).
  std::string videoDriver = "offscreen";
  // Also sets the process's SDL_VIDEODRIVER to `videoDriver` (unless empty):
  // SDL lets that variable outrank the driver asked for, and code that
  // checks for a display (DisplayAvailable) then sees the same driver.
  bool setDriverVariable = false;
};

class OffscreenRenderer {
 public:
  // Starts video, opens the window, makes the framebuffer and the renderer,
  // in that order. Null with `error` set, naming the step that failed, when
  // any of them cannot be had; what was made is released again.
  static std::unique_ptr<OffscreenRenderer> Create(const OffscreenSettings& settings, Status* error);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // The parts, valid for this object's lifetime.
  SdlVideo& video() const { return *video_; }
  Window& window() const { return *window_; }
  OffscreenTarget& target() const { return *target_; }
  SceneRenderer& renderer() const { return *renderer_; }
  // The framebuffer's size in pixels, both >= 1 (keep engine.screen() at it).
  int width() const { return target_->width(); }
  int height() const { return target_->height(); }

  // Makes its context current, binds the framebuffer (both stay so), renders
  // `engine`'s scene at the framebuffer's size and reads the picture back,
  // row 0 at the top.
  Picture Draw(Engine& engine);
  // The same into the game area `area` of the target (keep engine.screen()
  // at the area's size), the bands around it black.
  Picture Draw(Engine& engine, const GameArea& area);

 private:
  OffscreenRenderer() = default;
  // Declared in start-up order, so they are released in the reverse one.
  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<OffscreenTarget> target_;
  std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace platform::desktop
