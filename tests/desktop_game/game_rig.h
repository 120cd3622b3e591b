#pragma once
// What the drawn-game tests share: the window they draw in, a colour
// distance, and one offscreen GL rig with the game's pictures and morphs,
// made once for the whole program.
#include <cstdlib>

#include <glm/gtc/type_precision.hpp>

#include "art/game_art.h"
#include "gl_rig.h"
#include "platform/desktop/scene_renderer.h"

namespace desktop_game_testing {

inline constexpr int kWidth = 1280, kHeight = 720;

// The sum of two colours' channel differences, 0..765.
inline int Distance(glm::u8vec4 a, glm::u8vec4 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Drawing with the game's pictures and morphs, kWidth x kHeight.
inline test_support::GlRig& GameRig() {
  static test_support::GlRig& rig =
      test_support::LastingGlRig(kWidth, kHeight, platform::desktop::GlRequest::CoreThenEs,
                                 [](platform::desktop::SceneRenderer& r) { return art::InstallGameArt(r); });
  return rig;
}

}  // namespace desktop_game_testing
