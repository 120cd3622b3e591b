/*
 * Paints each picture of one scene on a canvas of fixed pixel size and lists the painters under
 * their exact names. A painter draws from back to front, later shapes covering earlier ones, and
 * returns the finished canvas; y grows downwards. Painters share no state and ignore their two
 * string arguments, which are there to fit the function type the table expects.
 */
#include "art/minefield_pictures.h"

#include <cmath>

#include "art/motifs.h"
#include "platform/desktop/picture_painter.h"

namespace art {

namespace {

using glm::vec2;
using glm::vec4;
using platform::desktop::Picture;
using platform::desktop::PicturePainter;
using platform::desktop::Rgb;

// Angles are in radians, for the rings of spikes and shreds below.
constexpr float kPi = 3.14159265f;

Picture Sky(std::string_view, std::string_view) {
  PicturePainter p(64, 256);
  p.VerticalGradient(Rgb(0x3A7BD5), Rgb(0xBFE3FF));
  return p.Finish();
}

Picture Cloud(std::string_view, std::string_view) {
  PicturePainter p(320, 96);
  const vec4 white{1.0f, 1.0f, 1.0f, 0.95f}, shade = Rgb(0xDDE8F5, 0.95f);
  // The shade goes first and reaches y 92, while the white shapes over it stop at 82, so a grey
  // underside shows.
  p.Ellipse({160, 66}, {150, 26}, shade);
  p.Circle({95, 50}, 34, white);
  p.Circle({160, 38}, 36, white);
  p.Circle({220, 50}, 30, white);
  p.Ellipse({160, 60}, {140, 22}, white);
  return p.Finish();
}

Picture Balloon(std::string_view, std::string_view) {
  PicturePainter p(128, 160);
  p.Line({64, 118}, {58, 158}, 2, Rgb(0x555555));
  // Drawn before the body, which reaches down to y 116 and leaves just the knot's lowest edge in
  // sight.
  p.Polygon({{56, 118}, {72, 118}, {64, 108}}, Rgb(0xA01822));
  p.Ellipse({64, 60}, {50, 56}, Rgb(0xE8323C));
  // Set down and to the right of the lighter red, which stays visible as a lit rim at the upper
  // left.
  p.Ellipse({70, 68}, {40, 46}, Rgb(0xD0222E));
  p.Ellipse({46, 38}, {12, 18}, vec4(1, 1, 1, 0.55f));
  return p.Finish();
}

Picture Mine(std::string_view, std::string_view) {
  PicturePainter p(128, 128);
  const vec2 c{64, 64};
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4.0f;
    const vec2 dir{std::cos(a), std::sin(a)};
    // Spikes start at 30, under the body of radius 38 painted later, so no gap shows at their
    // roots. The tips reach 58 + 5 = 63 of the 64 pixels available.
    p.Line(c + dir * 30.0f, c + dir * 58.0f, 7, Rgb(0x2B2B33));
    p.Circle(c + dir * 58.0f, 5, Rgb(0x55555F));
  }
  p.Circle(c, 38, Rgb(0x2B2B33));
  p.Circle({52, 52}, 12, Rgb(0x4A4A55));
  p.Circle(c, 9, Rgb(0xFF2A2A));
  p.Circle(c, 4, Rgb(0xFFD0D0));
  return p.Finish();
}

Picture CoinPicture(std::string_view, std::string_view) {
  PicturePainter p(96, 96);
  // Size 88 leaves room for the coin's shadow, which reaches about y 93.6 of 96.
  DrawCoin(p, {48, 48}, 88);
  return p.Finish();
}

Picture Boom(std::string_view, std::string_view) {
  PicturePainter p(160, 160);
  p.Star({80, 80}, 78, 40, Rgb(0xFF7A1A, 0.9f));
  p.Star({80, 80}, 52, 28, Rgb(0xFFD23F));
  p.Circle({80, 80}, 18, vec4(1, 1, 1, 0.9f));
  for (int i = 0; i < 6; ++i) {
    // Six shreds 60 degrees apart, turned by 0.3 so that none lies exactly on an axis.
    const float a = static_cast<float>(i) * kPi / 3.0f + 0.3f;
    const vec2 at = vec2{80, 80} + vec2{std::cos(a), std::sin(a)} * 66.0f;
    p.Polygon({at, at + vec2{10, 4}, at + vec2{2, 12}}, Rgb(0xE8323C));
  }
  return p.Finish();
}

Picture Sparkle(std::string_view, std::string_view) {
  PicturePainter p(128, 128);
  DrawSparkle(p, {64, 64}, 120, Rgb(0xFFE066));
  p.Circle({64, 64}, 10, vec4(1, 1, 1, 0.9f));
  return p.Finish();
}

Picture Pause(std::string_view, std::string_view) {
  PicturePainter p(96, 96);
  p.Circle({48, 48}, 44, Rgb(0x2E5EA8, 0.9f));
  // Two bars 12 wide and 12 apart, centred on x 48.
  p.RoundRect({30, 26}, {42, 70}, 3, vec4(1.0f));
  p.RoundRect({54, 26}, {66, 70}, 3, vec4(1.0f));
  return p.Finish();
}

Picture ButtonPicture(std::string_view, std::string_view) {
  PicturePainter p(256, 64);
  p.RoundRect({2, 2}, {254, 62}, 26, vec4(1.0f));
  p.RoundRect({8, 6}, {248, 26}, 14, vec4(1, 1, 1, 0.35f));
  p.RoundRectOutline({2, 2}, {254, 62}, 26, 3, vec4(0, 0, 0, 0.25f));
  return p.Finish();
}

Picture Panel(std::string_view, std::string_view) {
  PicturePainter p(256, 192);
  p.RoundRect({2, 2}, {254, 190}, 24, Rgb(0x16345E, 0.97f));  // the clouds passing behind stay hidden
  p.RoundRectOutline({2, 2}, {254, 190}, 24, 4, Rgb(0xFFD23F));
  return p.Finish();
}

}  // namespace

// The table is static because the returned span refers to it after the call. A new picture needs a
// painter above and a row here.
std::span<const platform::desktop::PictureFamily> MinefieldPictureFamilies() {
  static constexpr platform::desktop::PictureFamily kFamilies[] = {
      {"minefield_sky", "the climbing sky", Sky},
      {"minefield_cloud", "a soft cloud", Cloud},
      {"minefield_balloon", "the red balloon on its string", Balloon},
      {"minefield_mine", "a spiked mine with a warning light", Mine},
      {"minefield_coin", "a gold coin", CoinPicture},
      {"minefield_boom", "the balloon's burst", Boom},
      {"minefield_sparkle", "a coin's pick-up sparkle", Sparkle},
      {"minefield_pause", "the pause button", Pause},
      {"minefield_button", "a menu button, white for tinting", ButtonPicture},
      {"minefield_panel", "a form's panel", Panel},
  };
  return kFamilies;
}

}  // namespace art
