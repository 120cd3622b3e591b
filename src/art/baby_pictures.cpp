#include "art/baby_pictures.h"

#include <cmath>
#include <string_view>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "platform/desktop/picture_painter.h"

namespace art {

namespace {

using glm::vec2;
using glm::vec4;
using platform::desktop::Picture;
using platform::desktop::PictureFamily;
using platform::desktop::PicturePainter;
using platform::desktop::Rgb;

constexpr int kSize = 128;
const vec2 kCentre{64.0f, 64.0f};
// The skin under lids: the middle of the skin picture's gradient.
const vec4 kLidSkin = Rgb(0xF4C9AA);
const vec4 kLash = Rgb(0x3A2A2E);
const vec4 kLip = Rgb(0x8A2E40);
const vec4 kMouthInside = Rgb(0x6E1F30);
const vec4 kTongue = Rgb(0xE8707A);

// A thick line along part of the ellipse at `c` with `radii`, from angle
// `from` to `to` (degrees; 0 is +x, 90 is down the picture).
void Arc(PicturePainter& p, vec2 c, vec2 radii, float from, float to, float thickness, vec4 color) {
  constexpr int kSteps = 16;
  vec2 last{0.0f};
  for (int i = 0; i <= kSteps; ++i) {
    const float a = glm::radians(from + (to - from) * static_cast<float>(i) / kSteps);
    const vec2 at = c + vec2(std::cos(a) * radii.x, std::sin(a) * radii.y);
    if (i > 0) p.Line(last, at, thickness, color);
    last = at;
  }
}

// An open mouth: a flat upper lip at `top` and a round lower edge `depth`
// below it, `halfWidth` either side, with the tongue at the bottom.
void OpenMouth(PicturePainter& p, float top, float halfWidth, float depth) {
  constexpr int kSteps = 16;
  const vec2 c{kCentre.x, top};
  for (int i = 0; i < kSteps; ++i) {
    const float a0 = glm::pi<float>() * static_cast<float>(i) / kSteps;
    const float a1 = glm::pi<float>() * static_cast<float>(i + 1) / kSteps;
    p.Polygon({c, c + vec2(std::cos(a0) * halfWidth, std::sin(a0) * depth),
               c + vec2(std::cos(a1) * halfWidth, std::sin(a1) * depth)},
              kMouthInside);
  }
  p.Ellipse({kCentre.x, top + depth * 0.72f}, {halfWidth * 0.55f, depth * 0.28f}, kTongue);
  p.Line(c - vec2(halfWidth, 0.0f), c + vec2(halfWidth, 0.0f), 4.0f, kLip);
}

Picture PaintMouth(std::string_view, std::string_view mood) {
  PicturePainter p(kSize, kSize);
  p.Fill(vec4(0.0f));
  if (mood == "smile") {
    OpenMouth(p, 50.0f, 20.0f, 30.0f);
  } else if (mood == "giggle") {
    OpenMouth(p, 40.0f, 25.0f, 50.0f);
  } else if (mood == "sad") {
    Arc(p, {64.0f, 86.0f}, {17.0f, 26.0f}, 205.0f, 335.0f, 7.0f, kLip);
  } else if (mood == "asleep") {
    p.Ellipse(kCentre, {5.0f, 9.0f}, kLip);
  } else {  // content
    Arc(p, {64.0f, 44.0f}, {17.0f, 30.0f}, 25.0f, 155.0f, 7.0f, kLip);
  }
  return p.Finish();
}

Picture PaintEyelid(std::string_view, std::string_view kind) {
  PicturePainter p(kSize, kSize);
  p.Fill(kLidSkin);
  if (kind == "happy") {
    Arc(p, {64.0f, 78.0f}, {22.0f, 30.0f}, 200.0f, 340.0f, 7.0f, kLash);
  } else {  // closed: the lash line hangs down, with a few lashes below it
    Arc(p, {64.0f, 52.0f}, {22.0f, 26.0f}, 20.0f, 160.0f, 6.0f, kLash);
    for (float a : {45.0f, 90.0f, 135.0f}) {
      const float r = glm::radians(a);
      const vec2 at = vec2(64.0f, 52.0f) + vec2(std::cos(r) * 22.0f, std::sin(r) * 26.0f);
      p.Line(at, at + vec2(std::cos(r) * 4.0f, std::sin(r) * 10.0f), 3.0f, kLash);
    }
  }
  return p.Finish();
}

Picture PaintCheek(std::string_view, std::string_view) {
  PicturePainter p(kSize, kSize);
  p.RadialGradient(kCentre, 64.0f, Rgb(0xF58A96, 0.6f), Rgb(0xF58A96, 0.0f));
  return p.Finish();
}

Picture PaintRomper(std::string_view, std::string_view) {
  PicturePainter p(kSize, kSize);
  p.Fill(Rgb(0xDCE6F2));
  // A tiny star print, stars drawn narrow (the capsule wraps the picture round it).
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 8; ++col) {
      const vec2 at{8.0f + 16.0f * static_cast<float>(col) + (row % 2 ? 8.0f : 0.0f), 12.0f + 21.0f * row};
      p.Ellipse(at, {2.5f, 5.0f}, Rgb(0xFFFFFF));
    }
  p.RoundRect({0.0f, 0.0f}, {128.0f, 8.0f}, 0.0f, Rgb(0xFFFFFF));  // the collar
  return p.Finish();
}

Picture PaintDiaperCloth(std::string_view, std::string_view) {
  PicturePainter p(kSize, kSize);
  p.VerticalGradient(Rgb(0xFFFFFF), Rgb(0xE9E6EE));
  p.RoundRect({0.0f, 30.0f}, {128.0f, 44.0f}, 0.0f, Rgb(0xBFDDF6));                   // the waistband
  for (float x : {40.0f, 88.0f}) p.Ellipse({x, 56.0f}, {4.0f, 8.0f}, Rgb(0xF7C6D9));  // the tabs
  return p.Finish();
}

constexpr PictureFamily kFamilies[] = {
    {"baby_mouth_*", "the baby's mouth: content, smile, giggle, sad, asleep", PaintMouth},
    {"baby_eyelid_*", "the baby's closed lids: closed, happy", PaintEyelid},
    {"baby_cheek", "a soft pink blush", PaintCheek},
    {"baby_romper", "a romper's star print", PaintRomper},
    {"baby_diaper_cloth", "a diaper with a waistband", PaintDiaperCloth},
};

}  // namespace

std::span<const PictureFamily> BabyPictureFamilies() { return kFamilies; }

}  // namespace art
