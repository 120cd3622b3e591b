/*
 * Fits the design's aspect into the drawable by keeping one side whole and shrinking the other.
 */
#include "platform/desktop/game_area.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace platform::desktop {

GameArea FitGameArea(glm::ivec2 drawable, float aspect) {
  const glm::ivec2 whole = glm::max(drawable, glm::ivec2(1));
  if (!std::isfinite(aspect) || !(aspect > 0.0f)) return {{0, 0}, whole};
  const float wide = static_cast<float>(whole.x) / static_cast<float>(whole.y);
  glm::ivec2 size = whole;
  if (wide > aspect)
    size.x = std::max(1, static_cast<int>(std::lround(static_cast<float>(whole.y) * aspect)));
  else
    size.y = std::max(1, static_cast<int>(std::lround(static_cast<float>(whole.x) / aspect)));
  // Half the leftover goes on each side: 1000x500 at aspect 1 gives size 500x500 at origin (250,
  // 0).
  return {(whole - size) / 2, size};
}

}  // namespace platform::desktop
