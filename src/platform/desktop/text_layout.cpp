#include "platform/desktop/text_layout.h"

#include <algorithm>

namespace platform::desktop {

namespace {

// Scripts written without spaces: a line may break before any of their characters.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Fraction of the free space placed before the text: 0 left/top, 0.5 centre, 1 right/bottom.
glm::vec2 AlignShare(TextAlign align) {
  const int i = static_cast<int>(align);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

void Build(FontAtlas& atlas, std::string_view text, int pixelSize, bool bold, float wrapWidth, TextLayout& out) {
  out.quads.clear();
  out.lines.clear();
  out.lines.push_back({0, 0.0f});
  const float ascent = atlas.Ascent(pixelSize);
  float pen = 0.0f;
  float inked = 0.0f;  // pen position after the line's last character that is not a space
  // Where the current line may break: first quad of the next line, pen
  // position there, and width of the current line without its trailing spaces.
  std::size_t breakQuad = 0;
  float breakPen = 0.0f, breakWidth = 0.0f;
  bool canBreak = false;

  const auto newLine = [&](std::size_t firstQuad, float width) {
    out.lines.back().width = width;
    out.lines.push_back({firstQuad, 0.0f});
    canBreak = false;
  };
  const auto markBreak = [&] {
    canBreak = true;
    breakQuad = out.quads.size();
    breakPen = pen;
    breakWidth = inked;
  };

  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = NextCodepoint(text, pos);
    if (c == U'\n') {
      newLine(out.quads.size(), inked);
      pen = inked = 0.0f;
      continue;
    }
    if (c == U'\t') c = U' ';
    if (c < 0x20 || c == 0x7F) continue;
    const Glyph& glyph = atlas.Get(c, pixelSize, bold);
    if (BreaksAnywhere(c) && pen > 0.0f) markBreak();
    if (wrapWidth > 0.0f && c != U' ' && pen > 0.0f && pen + glyph.advance > wrapWidth) {
      if (canBreak) {
        for (std::size_t i = breakQuad; i < out.quads.size(); ++i) {
          out.quads[i].min.x -= breakPen;
          out.quads[i].max.x -= breakPen;
        }
        newLine(breakQuad, breakWidth);
        pen -= breakPen;
        inked = std::max(inked - breakPen, 0.0f);
      } else {
        newLine(out.quads.size(), inked);
        pen = inked = 0.0f;
      }
    }
    if (glyph.size.x > 0 && glyph.size.y > 0) {
      GlyphQuad q;
      q.min = {pen + static_cast<float>(glyph.bearing.x), ascent - static_cast<float>(glyph.bearing.y)};
      q.max = q.min + glm::vec2(glyph.size);
      q.uvMin = glyph.uvMin;
      q.uvMax = glyph.uvMax;
      q.missing = glyph.missing;
      out.quads.push_back(q);
    }
    pen += glyph.advance;
    if (c == U' ')
      markBreak();
    else
      inked = pen;
  }
  out.lines.back().width = inked;
}

}  // namespace

char32_t NextCodepoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int extra = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + static_cast<std::size_t>(extra) >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(pos + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMin[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    ++pos;
    return 0xFFFD;
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return c;
}

void LayoutText(FontAtlas& atlas, std::string_view text, int pixelSize, bool bold, float wrapWidth, glm::vec2 box,
                TextAlign align, TextLayout& out) {
  // A full atlas starts over mid-way, which moves glyphs laid out earlier:
  // lay out once more on the fresh atlas then.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint64_t generation = atlas.generation();
    Build(atlas, text, pixelSize, bold, wrapWidth, out);
    if (atlas.generation() == generation) break;
  }
  const float lineHeight = atlas.LineHeight(pixelSize);
  out.lineCount = static_cast<int>(out.lines.size());
  out.size = {0.0f, lineHeight * static_cast<float>(out.lineCount)};
  for (const auto& line : out.lines) out.size.x = std::max(out.size.x, line.width);

  const glm::vec2 share = AlignShare(align);
  const float top = share.y * (box.y - out.size.y);
  for (std::size_t li = 0; li < out.lines.size(); ++li) {
    const std::size_t end = li + 1 < out.lines.size() ? out.lines[li + 1].firstQuad : out.quads.size();
    const glm::vec2 offset(share.x * (box.x - out.lines[li].width), top + lineHeight * static_cast<float>(li));
    for (std::size_t i = out.lines[li].firstQuad; i < end; ++i) {
      out.quads[i].min += offset;
      out.quads[i].max += offset;
    }
  }
}

}  // namespace platform::desktop
