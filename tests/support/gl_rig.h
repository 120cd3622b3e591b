#pragma once
// The drawing tests' OpenGL set-up: SDL's offscreen video driver (no display
// needed), a hidden window holding the context, a framebuffer and the scene
// renderer, made once and then prepared (morphs, the game's art).
//
// Lifetime: a rig is never deleted. Closing the last context unloads the GL
// driver, whose own allocations the leak checker would then report; so keep
// the reference in a function-local static and let the process end it.
#include <functional>
#include <memory>

#include "platform/core/status.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/desktop/scene_renderer.h"

namespace test_support {

struct GlRig {
  // Null when no context can be had.
  std::unique_ptr<platform::desktop::OffscreenRenderer> gl;
  // Why the rig is not ready: then the tests are skipped.
  platform::Status problem;
  bool ready() const { return gl && problem; }
};

// A rig drawing `width` x `height` pixels with `flavour`'s GL, then
// `prepare` run on its renderer; a failed step is kept in `problem`.
inline GlRig& LastingGlRig(int width, int height,
                           platform::desktop::GlRequest flavour = platform::desktop::GlRequest::CoreThenEs,
                           const std::function<platform::Status(platform::desktop::SceneRenderer&)>& prepare = {}) {
  auto* rig = new GlRig();
  platform::desktop::OffscreenSettings settings;
  settings.width = width;
  settings.height = height;
  settings.gl = flavour;
  settings.setDriverVariable = true;  // no X or Wayland needed
  rig->gl = platform::desktop::OffscreenRenderer::Create(settings, &rig->problem);
  if (rig->gl && prepare) rig->problem = prepare(rig->gl->renderer());
  return *rig;
}

}  // namespace test_support
