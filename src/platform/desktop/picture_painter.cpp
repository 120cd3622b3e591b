/*
 * Paints shapes on the CPU into a buffer of float RGBA pixels. A shape method works out a bounding
 * box and a signed distance function and hands both to the Shape template, which samples the
 * distance at pixel centres, turns it into coverage and calls Blend. Fill and the gradients skip
 * the distance step and blend straight over the clip rectangle. That rectangle is shared state
 * which stays in force until it is replaced, and painting order matters because each blend reads
 * what lies beneath. Finish converts the buffer to bytes and leaves the painter unchanged.
 */
#include "platform/desktop/picture_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace platform::desktop {

namespace {

// Shrinks the box by the radius, measures to that inner box, then grows the result back, which
// rounds the corners. With half (10, 5), radius 2 and p 10 to the right of the centre, q is (2,
// -3) and the result 2 + 0 - 2 = 0: exactly on the edge.
float BoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
  const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float len = glm::dot(ba, ba);
  // len is the squared length. A segment of zero length takes h = 0 and so becomes the point a,
  // instead of dividing by zero.
  const float h = len > 0.0f ? std::clamp(glm::dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

// Signed distance to a closed polygon: negative inside (winding by crossings).
float PolygonDistance(glm::vec2 p, const glm::vec2* v, std::size_t n) {
  // d holds squared distances until the single square root at the end.
  float d = glm::dot(p - v[0], p - v[0]);
  float sign = 1.0f;
  for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const glm::vec2 e = v[j] - v[i], w = p - v[i];
    // The nearest point of this edge to p; the floor of 1e-12 keeps a repeated vertex from
    // dividing by zero.
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // One end is tested with >= and the other with <, so a vertex shared by two edges is not
    // counted twice when p is level with it.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

}  // namespace

// Bits above the low 24 are ignored: 0xFF8000 gives about (1, 0.502, 0).
glm::vec4 Rgb(std::uint32_t hex, float a) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
          static_cast<float>(hex & 0xFF) / 255.0f, a};
}

glm::vec4 Shade(glm::vec4 c, float factor) {
  return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
          std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

// Reading bytes as unsigned keeps those above 127 from being sign-extended, so the hash is the
// same whether char is signed or not. Empty text gives the starting value.
std::uint32_t NameHash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

PicturePainter::PicturePainter(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), glm::vec4(0.0f)) {
  Unclip();
}

// Rounds outward to whole pixels: 2.3 to 5.1 becomes 2 up to but not including 6. A new clip
// replaces the last one rather than intersecting it. Clamping to the picture is what lets Blend
// index without a bounds check.
void PicturePainter::Clip(glm::vec2 min, glm::vec2 max) {
  clipMin_ = glm::clamp(glm::ivec2(glm::floor(min)), glm::ivec2(0), glm::ivec2(width_, height_));
  clipMax_ = glm::clamp(glm::ivec2(glm::ceil(max)), glm::ivec2(0), glm::ivec2(width_, height_));
}

void PicturePainter::Unclip() {
  clipMin_ = glm::ivec2(0);
  clipMax_ = glm::ivec2(width_, height_);
}

// For a box from 3.2 to 7.2 this gives 2 and 9, the upper end exclusive. A box wholly beyond the
// clip has both ends clamped to the same edge, so the loop in Shape runs zero times.
glm::ivec2 PicturePainter::ClampToClip(glm::vec2 p, bool upper) const {
  // One pixel of margin: edges blend over a pixel.
  const glm::ivec2 q = upper ? glm::ivec2(glm::ceil(p)) + 1 : glm::ivec2(glm::floor(p)) - 1;
  return glm::clamp(q, clipMin_, clipMax_);
}

// Source-over for straight alpha: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. The colour sum is
// weighted by alpha and divided by the new alpha to stay straight. x and y must lie inside the
// picture.
void PicturePainter::Blend(int x, int y, glm::vec4 color, float coverage) {
  glm::vec4& dst = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
  const float outA = a + dst.a * (1.0f - a);
  // Nothing over nothing; going on would divide by zero.
  if (outA <= 0.0f) return;
  const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
  dst = glm::vec4(rgb, outA);
}

void PicturePainter::Fill(glm::vec4 color) {
  for (int y = clipMin_.y; y < clipMax_.y; ++y)
    for (int x = clipMin_.x; x < clipMax_.x; ++x) Blend(x, y, color, 1.0f);
}

void PicturePainter::VerticalGradient(glm::vec4 top, glm::vec4 bottom) {
  for (int y = clipMin_.y; y < clipMax_.y; ++y) {
    // Measured over the whole picture's height, not the clip's, so a clipped gradient shows its
    // own slice of the full one.
    const float t = height_ > 1 ? static_cast<float>(y) / static_cast<float>(height_ - 1) : 0.0f;
    const glm::vec4 c = top + (bottom - top) * t;
    for (int x = clipMin_.x; x < clipMax_.x; ++x) Blend(x, y, c, 1.0f);
  }
}

void PicturePainter::RadialGradient(glm::vec2 centre, float radius, glm::vec4 inner, glm::vec4 outer) {
  for (int y = clipMin_.y; y < clipMax_.y; ++y)
    for (int x = clipMin_.x; x < clipMax_.x; ++x) {
      const glm::vec2 at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float t = std::clamp(glm::length(at - centre) / std::max(radius, 1e-3f), 0.0f, 1.0f);
      // Smoothstep: flat at both ends, so neither the centre nor the rim shows a crease. t = 0.25
      // gives about 0.156.
      const float eased = t * t * (3.0f - 2.0f * t);
      Blend(x, y, inner + (outer - inner) * eased, 1.0f);
    }
}

void PicturePainter::Circle(glm::vec2 centre, float radius, glm::vec4 color) {
  Shape(centre - radius, centre + radius, color, [&](glm::vec2 p) { return glm::length(p - centre) - radius; });
}

// The stroke straddles `radius`: radius 10 with thickness 4 covers 8 to 12.
void PicturePainter::Ring(glm::vec2 centre, float radius, float thickness, glm::vec4 color) {
  const float outer = radius + thickness * 0.5f;
  Shape(centre - outer, centre + outer, color,
        [&](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - thickness * 0.5f; });
}

// The distance is exact for a circle and approximate otherwise. With radii (20, 10), a point one
// pixel past the long end measures 0.5, so the edge is softer there.
void PicturePainter::Ellipse(glm::vec2 centre, glm::vec2 radii, glm::vec4 color) {
  const glm::vec2 r = glm::max(radii, glm::vec2(0.01f));
  const float scale = std::min(r.x, r.y);
  // Distance in the unit circle's space, brought back to pixels by the smaller radius.
  Shape(centre - r, centre + r, color, [&](glm::vec2 p) { return (glm::length((p - centre) / r) - 1.0f) * scale; });
}

void PicturePainter::RoundRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color) {
  const glm::vec2 centre = (min + max) * 0.5f, half = glm::abs(max - min) * 0.5f;
  // A radius above half the shorter side is cut to it, which gives a pill shape.
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  Shape(min, max, color, [&](glm::vec2 p) { return BoxDistance(p, centre, half, r); });
}

void PicturePainter::RoundRectOutline(glm::vec2 min, glm::vec2 max, float radius, float thickness,
                                      glm::vec4 color) {
  const glm::vec2 centre = (min + max) * 0.5f, half = glm::abs(max - min) * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  Shape(min, max, color, [&](glm::vec2 p) {
    const float d = BoxDistance(p, centre, half, r);
    // Keeps points inside the edge but no deeper than `thickness`, so the stroke lies wholly
    // within the rectangle.
    return std::max(d, -d - thickness);
  });
}

void PicturePainter::Line(glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color) {
  const float h = thickness * 0.5f;
  Shape(glm::min(a, b) - h, glm::max(a, b) + h, color, [&](glm::vec2 p) { return SegmentDistance(p, a, b) - h; });
}

void PicturePainter::Polygon(std::initializer_list<glm::vec2> points, glm::vec4 color) {
  if (points.size() < 3) return;
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (glm::vec2 p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
  // The list's storage outlives this call, and Shape runs before it returns, so no copy is needed.
  const glm::vec2* v = points.begin();
  const std::size_t n = points.size();
  Shape(lo, hi, color, [&](glm::vec2 p) { return PolygonDistance(p, v, n); });
}

void PicturePainter::Crescent(glm::vec2 centre, float radius, glm::vec2 bite, glm::vec4 color) {
  Shape(centre - radius, centre + radius, color, [&](glm::vec2 p) {
    // The larger of two distances is the intersection: inside the first disc and outside the
    // second, whose distance is negated.
    return std::max(glm::length(p - centre) - radius, radius - glm::length(p - centre - bite));
  });
}

// Ten vertices 36 degrees apart alternate between the radii. The first is at -90 degrees, which
// points up as y grows downward. The box is sized by `outer`, so `inner` should not exceed it.
void PicturePainter::Star(glm::vec2 centre, float outer, float inner, glm::vec4 color) {
  glm::vec2 v[10];
  for (int i = 0; i < 10; ++i) {
    const float angle = glm::pi<float>() * (static_cast<float>(i) / 5.0f) - glm::half_pi<float>();
    const float r = i % 2 == 0 ? outer : inner;
    v[i] = centre + glm::vec2(std::cos(angle), std::sin(angle)) * r;
  }
  Shape(centre - outer, centre + outer, color, [&](glm::vec2 p) { return PolygonDistance(p, v, 10); });
}

std::string PicturePainter::PrintableText(std::string_view text) const {
  std::string out(text);
  for (char& c : out)
    if (c != '\n' && (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)) c = '?';
  return out;
}

// Applies the same replacement as PrintableText, which a static method cannot call. The copy also
// gives the font library the writable, null-terminated text it takes.
glm::vec2 PicturePainter::TextSize(std::string_view text) {
  std::string copy(text);
  for (char& c : copy)
    if (c != '\n' && (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)) c = '?';
  return {static_cast<float>(stb_easy_font_width(copy.data())), static_cast<float>(stb_easy_font_height(copy.data()))};
}

void PicturePainter::Text(std::string_view text, glm::vec2 centre, float scale, glm::vec4 color) {
  std::string printable = PrintableText(text);
  const glm::vec2 size = TextSize(printable) * scale;
  const glm::vec2 origin = centre - size * 0.5f;
  struct Vertex {
    float x, y, z;
    unsigned char color[4];
  };
  // Room for 70 vertices of 16 bytes per character; the library stops printing when the buffer is
  // full.
  std::vector<Vertex> quads(printable.size() * 70 + 16);
  const int count = stb_easy_font_print(0.0f, 0.0f, printable.data(), nullptr, quads.data(),
                                        static_cast<int>(quads.size() * sizeof(Vertex)));
  for (int q = 0; q < count; ++q) {
    // Four vertices make a quad, and the first and third are opposite corners, enough for an
    // upright rectangle.
    const Vertex* v = &quads[static_cast<std::size_t>(q) * 4];
    const glm::vec2 a = origin + glm::vec2(v[0].x, v[0].y) * scale;
    const glm::vec2 b = origin + glm::vec2(v[2].x, v[2].y) * scale;
    RoundRect(glm::min(a, b), glm::max(a, b), 0.0f, color);
  }
}

Picture PicturePainter::Finish() const {
  Picture picture = Picture::Filled(width_, height_, glm::u8vec4(0));
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    // Blend limits alpha but not colour, so channels outside 0..1 are cut here before the
    // conversion to a byte. 0.5 becomes 127.5 and rounds to 128.
    const glm::vec4 c = glm::clamp(pixels_[i], glm::vec4(0.0f), glm::vec4(1.0f));
    for (int k = 0; k < 4; ++k) picture.rgba[i * 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
  }
  return picture;
}

}  // namespace platform::desktop
