#pragma once
// Lays out UTF-8 text into glyph quads of a FontAtlas, for labels (in a
// rectangle) and 3D text (around a point).
#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/desktop/font_atlas.h"
#include "platform/ui/ui.h"

namespace platform::desktop {

// One glyph's rectangle and its part of the atlas. Positions are pixels
// from the top-left corner of the layout box, y growing downward.
struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  bool missing = false;  // drawn as the missing-glyph box
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  glm::vec2 size{0.0f};  // widest line, and line height x line count
  int lineCount = 0;

  // Working space, kept to spare allocations.
  struct Line {
    std::size_t firstQuad = 0;
    float width = 0.0f;
  };
  std::vector<Line> lines;
};

// Lays out `text` at `pixelSize` (see FontAtlas) and aligns it in a box of
// `box` pixels (width, height) by `align`: UpperLeft puts it in the box's
// top-left corner, MiddleCenter centres it, and so on. A zero box aligns the
// text around the box's origin instead (MiddleCenter: centred on it).
// "\n" breaks lines; with wrapWidth > 0 a line also breaks before a word, or
// before any CJK character, that would pass wrapWidth (a single word wider
// than that breaks where it overflows). Bytes that are not UTF-8 show as
// U+FFFD; other control characters are skipped. Reuses `out`'s buffers.
void LayoutText(FontAtlas& atlas, std::string_view text, int pixelSize, bool bold, float wrapWidth, glm::vec2 box,
                TextAlign align, TextLayout& out);

// The next code point of `text` from byte `pos`, which it advances; U+FFFD
// for a byte that does not start valid UTF-8 (one byte is consumed then).
char32_t NextCodepoint(std::string_view text, std::size_t& pos);

}  // namespace platform::desktop
