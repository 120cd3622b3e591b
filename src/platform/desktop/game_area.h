#pragma once
// The game area: the part of a window the game is drawn in when the window
// has another shape than the game's design. The largest rectangle of the
// design's aspect fits centred in the window; the bands left over (above
// and below, or at the sides) stay black. The engine's screen is the game
// area: its size, and pointer positions measured from its bottom-left corner.
#include <glm/vec2.hpp>

namespace platform::desktop {

struct GameArea {
  glm::ivec2 origin{0, 0};     // bottom-left corner in drawable pixels (y up)
  glm::ivec2 size{1280, 720};  // pixels, both >= 1
};

// The game area for a drawable of `drawable` pixels and a design of
// `aspect` (width / height, > 0; not finite or not positive: the whole drawable).
GameArea FitGameArea(glm::ivec2 drawable, float aspect);

}  // namespace platform::desktop
