#include "art/baby_pictures.h"

#include <algorithm>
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
const vec4 kLidSkin = Rgb(0xF4C9AA);  // the middle of the skin's gradient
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

// Where the head's picture lands on its face. The head is a sphere of
// diameter 1 (facing +z) that wraps the picture round it: the picture's
// middle column is the front, its width the full turn and its height the
// head's height, y running up. Points and sizes are in the head's units.
struct FaceMap {
  static constexpr int kWidth = 512, kHeight = 256;
  // The pixel of the face point (x right, y up, both from the head's centre).
  static vec2 At(float x, float y) {
    const float ring = 0.5f * std::cos(std::asin(std::clamp(2.0f * y, -1.0f, 1.0f)));
    const float lon = std::asin(std::clamp(x / ring, -1.0f, 1.0f));
    return {kWidth * (0.5f + lon / glm::two_pi<float>()), kHeight * (0.5f - y)};
  }
  // Pixels per head unit across and up at the height y.
  static vec2 Scale(float y) {
    const float ring = 0.5f * std::cos(std::asin(std::clamp(2.0f * y, -1.0f, 1.0f)));
    return {kWidth / (glm::two_pi<float>() * ring), static_cast<float>(kHeight)};
  }
};

// An open mouth: a flat upper lip through `top` and a round lower edge
// `depth` below it, `halfWidth` either side (pixels), the tongue at the bottom.
void OpenMouth(PicturePainter& p, vec2 top, float halfWidth, float depth) {
  constexpr int kSteps = 16;
  for (int i = 0; i < kSteps; ++i) {
    const float a0 = glm::pi<float>() * static_cast<float>(i) / kSteps;
    const float a1 = glm::pi<float>() * static_cast<float>(i + 1) / kSteps;
    p.Polygon({top, top + vec2(std::cos(a0) * halfWidth, std::sin(a0) * depth),
               top + vec2(std::cos(a1) * halfWidth, std::sin(a1) * depth)},
              kMouthInside);
  }
  p.Ellipse(top + vec2(0.0f, depth * 0.72f), {halfWidth * 0.55f, depth * 0.28f}, kTongue);
  p.Line(top - vec2(halfWidth, 0.0f), top + vec2(halfWidth, 0.0f), 4.0f, kLip);
}

// The mouth of a mood, centred on the face point (0, kMouthY).
constexpr float kMouthY = -0.25f;
void Mouth(PicturePainter& p, std::string_view mood) {
  const vec2 c = FaceMap::At(0.0f, kMouthY), k = FaceMap::Scale(kMouthY);
  const auto size = [&](float w, float h) { return vec2(w * k.x, h * k.y); };
  if (mood == "smile") {
    OpenMouth(p, c - vec2(0.0f, 0.02f * k.y), 0.075f * k.x, 0.075f * k.y);
  } else if (mood == "giggle") {
    OpenMouth(p, c - vec2(0.0f, 0.035f * k.y), 0.09f * k.x, 0.11f * k.y);
  } else if (mood == "sad") {
    Arc(p, c + vec2(0.0f, 0.04f * k.y), size(0.065f, 0.045f), 205.0f, 335.0f, 6.0f, kLip);
  } else if (mood == "asleep") {
    p.Ellipse(c, size(0.018f, 0.022f), kLip);
  } else {  // content
    Arc(p, c - vec2(0.0f, 0.03f * k.y), size(0.07f, 0.05f), 25.0f, 155.0f, 6.0f, kLip);
  }
}

// Brows over the eyes (at x +-0.18): soft arches, or, when sad, raised
// toward the middle.
void Brows(PicturePainter& p, bool sad) {
  const vec4 brow = Rgb(0x8A5A40);
  for (float side : {-1.0f, 1.0f}) {
    if (sad) {
      p.Line(FaceMap::At(0.11f * side, 0.2f), FaceMap::At(0.25f * side, 0.15f), 5.0f, brow);
    } else {
      const vec2 k = FaceMap::Scale(0.16f);
      Arc(p, FaceMap::At(0.18f * side, 0.14f), {0.07f * k.x, 0.035f * k.y}, 200.0f, 340.0f, 5.0f, brow);
    }
  }
}

// The head's skin with the face of a mood: brows, a button nose, blushing
// cheeks and the mouth. The eyes are parts of their own (the shop's).
Picture PaintFace(std::string_view, std::string_view mood) {
  PicturePainter p(FaceMap::kWidth, FaceMap::kHeight);
  PaintSkinGround(p);
  for (float side : {-1.0f, 1.0f}) {
    const vec2 k = FaceMap::Scale(-0.17f);
    p.Ellipse(FaceMap::At(0.29f * side, -0.17f), {0.075f * k.x, 0.05f * k.y}, Rgb(0xF59AA0, 0.3f));
    p.Ellipse(FaceMap::At(0.29f * side, -0.17f), {0.045f * k.x, 0.03f * k.y}, Rgb(0xF28A96, 0.45f));
  }
  const vec2 nose = FaceMap::At(0.0f, -0.12f), k = FaceMap::Scale(-0.12f);
  p.Ellipse(nose, {0.03f * k.x, 0.022f * k.y}, Rgb(0xE9A88E));
  p.Ellipse(nose - vec2(0.008f * k.x, 0.008f * k.y), {0.01f * k.x, 0.007f * k.y}, Rgb(0xFFE6D8));
  Brows(p, mood == "sad");
  Mouth(p, mood);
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
    {"baby_face_*", "the baby's head with the face of a mood: content, smile, giggle, sad, asleep", PaintFace},
    {"baby_eyelid_*", "the baby's closed lids: closed, happy", PaintEyelid},
    {"baby_romper", "a romper's star print", PaintRomper},
    {"baby_diaper_cloth", "a diaper with a waistband", PaintDiaperCloth},
};

}  // namespace

void PaintSkinGround(PicturePainter& p) { p.VerticalGradient(Rgb(0xFAD2B4), Rgb(0xEEC0A0)); }

std::span<const PictureFamily> BabyPictureFamilies() { return kFamilies; }

}  // namespace art
