#pragma once
// A small vector painter for generated pictures: antialiased shapes
// (circles, ellipses, rounded rectangles, polygons, thick lines) and a plain
// block font, composited with straight alpha onto a picture.
//
// Coordinates are pixels from the top-left corner, y growing downward; a
// shape's edge is blended over one pixel. Colours are RGBA in 0..1.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/desktop/picture.h"

namespace platform::desktop {

// An opaque colour from 0xRRGGBB, with alpha `a`.
glm::vec4 Rgb(std::uint32_t hex, float a = 1.0f);
// `c` with its rgb scaled by `factor` (below 1 darker, above lighter; clamped).
glm::vec4 Shade(glm::vec4 c, float factor);
// A well-spread hash of `text` (FNV-1a), for stable variations by name.
std::uint32_t NameHash(std::string_view text);

class PicturePainter {
 public:
  // A transparent picture; sizes below 1 are taken as 1.
  PicturePainter(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  glm::vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

  // Later shapes only touch pixels inside [min, max); Unclip() lifts it.
  void Clip(glm::vec2 min, glm::vec2 max);
  void Unclip();

  void Fill(glm::vec4 color);
  void VerticalGradient(glm::vec4 top, glm::vec4 bottom);
  // From `inner` at the centre to `outer` at `radius` and beyond, eased.
  void RadialGradient(glm::vec2 centre, float radius, glm::vec4 inner, glm::vec4 outer);
  void Circle(glm::vec2 centre, float radius, glm::vec4 color);
  void Ring(glm::vec2 centre, float radius, float thickness, glm::vec4 color);
  void Ellipse(glm::vec2 centre, glm::vec2 radii, glm::vec4 color);
  void RoundRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color);
  void RoundRectOutline(glm::vec2 min, glm::vec2 max, float radius, float thickness, glm::vec4 color);
  // A line with round ends.
  void Line(glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color);
  // A closed polygon (any simple outline).
  void Polygon(std::initializer_list<glm::vec2> points, glm::vec4 color);
  // A crescent: the disc at `centre` minus the disc of the same radius at `centre + bite`.
  void Crescent(glm::vec2 centre, float radius, glm::vec2 bite, glm::vec4 color);
  // A five-pointed star.
  void Star(glm::vec2 centre, float outer, float inner, glm::vec4 color);
  // ASCII text in a block font, centred on `centre`, `scale` pixels per font
  // unit (a capital is 7 units tall); '\n' breaks lines. Other bytes show as '?'.
  void Text(std::string_view text, glm::vec2 centre, float scale, glm::vec4 color);
  // Width and height of Text() at scale 1, font units.
  static glm::vec2 TextSize(std::string_view text);

  Picture Finish() const;

  // Paints every pixel in the box [min, max) whose signed distance
  // `distance(point)` (negative inside) puts it inside the shape.
  template <class Distance>
  void Shape(glm::vec2 min, glm::vec2 max, glm::vec4 color, Distance distance) {
    const glm::ivec2 from = ClampToClip(min, false), to = ClampToClip(max, true);
    for (int y = from.y; y < to.y; ++y)
      for (int x = from.x; x < to.x; ++x) {
        const float d = distance(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        const float coverage = d <= -0.5f ? 1.0f : (d >= 0.5f ? 0.0f : 0.5f - d);
        if (coverage > 0.0f) Blend(x, y, color, coverage);
      }
  }

 private:
  glm::ivec2 ClampToClip(glm::vec2 p, bool upper) const;
  void Blend(int x, int y, glm::vec4 color, float coverage);
  std::string PrintableText(std::string_view text) const;

  int width_, height_;
  std::vector<glm::vec4> pixels_;
  glm::ivec2 clipMin_{0}, clipMax_{0};
};

}  // namespace platform::desktop
