/*
 * Finds the painter for a texture name in an ordered table of patterns and falls back to a
 * generated tile. FindPictureFamily and PaintFromFamilies share Matches and stop at the first hit,
 * so a specific pattern has to stand before a broader prefix that also covers it.
 */
#include "platform/desktop/picture_catalogue.h"

#include <algorithm>
#include <string>

#include "platform/desktop/picture_painter.h"

namespace platform::desktop {

namespace {

using glm::vec2;
using glm::vec4;

// Pattern "tile_*" with name "tile_sun" leaves "sun" in `rest`, and "tile_" alone matches with an
// empty rest. `rest` is a view into `name`, valid only as long as that text, and is not written
// when a prefix fails to match.
bool Matches(std::string_view pattern, std::string_view name, std::string_view* rest) {
  if (!pattern.empty() && pattern.back() == '*') {
    const std::string_view prefix = pattern.substr(0, pattern.size() - 1);
    if (name.size() < prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
    *rest = name.substr(prefix.size());
    return true;
  }
  *rest = {};
  return pattern == name;
}

}  // namespace

int TrailingNumber(std::string_view text) {
  const std::size_t cut = text.rfind('_');
  // Without a '_' the whole text is tried, so "12" gives 12, while "sun_" leaves no digits and
  // gives -1.
  const std::string_view digits = cut == std::string_view::npos ? text : text.substr(cut + 1);
  // Six digits keep the value at 999999 or less, well within int.
  if (digits.empty() || digits.size() > 6) return -1;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

const PictureFamily* FindPictureFamily(std::span<const PictureFamily> families, std::string_view name) {
  std::string_view rest;
  for (const PictureFamily& family : families)
    if (Matches(family.pattern, name, &rest)) return &family;
  return nullptr;
}

Picture PlaceholderPicture(std::string_view name) {
  const vec4 ink = Rgb(0x3A3046);
  PicturePainter p(128, 128);
  const std::uint32_t h = NameHash(name);
  // Three bytes of the hash each set one channel between 0.75 and 0.95, which keeps the tile light
  // enough for the dark ink.
  const vec4 back = vec4(0.75f + 0.2f * static_cast<float>(h & 0xFF) / 255.0f,
                         0.75f + 0.2f * static_cast<float>((h >> 8) & 0xFF) / 255.0f,
                         0.75f + 0.2f * static_cast<float>((h >> 16) & 0xFF) / 255.0f, 1.0f);
  p.Fill(back);
  // Slanted stripes 16 apart. They start at -8 because each moves 128 sideways: the first runs
  // from (-128, 128) to (0, 0), the last from (112, 128) to (240, 0).
  for (int i = -8; i < 8; ++i)
    p.Line({16.0f * static_cast<float>(i), 128}, {16.0f * static_cast<float>(i) + 128, 0}, 4, Shade(back, 0.92f));
  p.RoundRectOutline({1, 1}, {127, 127}, 6, 4, ink);
  // One line per "_"-separated part, scaled to fit the tile.
  std::string text(name.empty() ? std::string_view("?") : name);
  std::replace(text.begin(), text.end(), '_', '\n');
  const vec2 size = PicturePainter::TextSize(text);
  // The tighter of the two directions decides: text measuring 56 by 20 gets min(2, 5.6) = 2.
  // Taking at least 1 as the size avoids dividing by zero.
  const float scale =
      std::clamp(std::min(112.0f / std::max(size.x, 1.0f), 112.0f / std::max(size.y, 1.0f)), 0.5f, 4.0f);
  p.Text(text, {64, 66}, scale, ink);
  return p.Finish();
}

Picture PaintFromFamilies(std::span<const PictureFamily> families, std::string_view name) {
  // Answered before the table is searched, so even a bare "*" pattern does not see an empty name.
  if (name.empty()) return Picture::Filled(4, 4, glm::u8vec4(255));
  std::string_view rest;
  for (const PictureFamily& family : families)
    if (Matches(family.pattern, name, &rest)) return family.paint(name, rest);
  return PlaceholderPicture(name);
}

}  // namespace platform::desktop
