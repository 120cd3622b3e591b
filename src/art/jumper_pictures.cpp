/*
 * Paints the pictures of the pillar jumper scene from plain shapes. The table at the end ties name
 * patterns to painter functions. A painter makes a PicturePainter of a fixed pixel size, lays its
 * shapes on it and returns Finish(). Later shapes cover earlier ones, so the order of calls inside
 * a painter is its layering. Positions count y downward, and the painters share no state.
 */
#include "art/jumper_pictures.h"

#include <string_view>

#include "platform/desktop/picture_catalogue.h"
#include "platform/desktop/picture_painter.h"

namespace art {

namespace {

using glm::vec4;
using platform::desktop::Picture;
using platform::desktop::PicturePainter;
using platform::desktop::Rgb;
using platform::desktop::TrailingNumber;

// The backdrop layers are 32 world units wide and drawn side by side: every
// shape stays clear of the left and right edges, or spans them whole, so
// the seams do not show.
Picture Sky() {
  PicturePainter p(512, 208);
  p.VerticalGradient(Rgb(0x5EB6F0), Rgb(0xCDEBFA));
  // A row holds centre x, centre y and scale. The last cloud, at 430 with scale 0.8, reaches 430 +
  // 34 * 0.8 = 457, well short of the edge at 512.
  const float clouds[][3] = {{60, 50, 1.0f}, {190, 90, 0.7f}, {300, 40, 1.2f}, {430, 80, 0.8f}};
  for (const auto& c : clouds) {
    const float s = c[2];
    p.Ellipse({c[0], c[1]}, {34 * s, 12 * s}, vec4(1, 1, 1, 0.9f));
    p.Circle({c[0] - 12 * s, c[1] - 8 * s}, 12 * s, vec4(1, 1, 1, 0.9f));
    p.Circle({c[0] + 10 * s, c[1] - 10 * s}, 15 * s, vec4(1, 1, 1, 0.9f));
  }
  return p.Finish();
}

Picture Hills() {
  PicturePainter p(512, 80);
  // Round hills whose feet meet at the edges at the same height.
  for (int i = 0; i <= 4; ++i) {
    const float x = 128.0f * static_cast<float>(i);
    // Centred on the bottom edge, so just the upper half shows. Hills 0 and 4 sit at x 0 and 512
    // with the same height and colour: each shows one side, and the two make a whole hill where
    // copies meet.
    p.Ellipse({x, 80}, {90, 60 + 10.0f * static_cast<float>(i % 2)}, i % 2 ? Rgb(0x6DBE5A) : Rgb(0x5AAA4C));
  }
  return p.Finish();
}

Picture Ground() {
  PicturePainter p(512, 32);
  p.Fill(Rgb(0xC9A46A));
  p.RoundRect({0, 0}, {512, 8}, 0, Rgb(0x58B04A));
  for (int i = 0; i < 16; ++i) {
    const float x = 16.0f + 32.0f * static_cast<float>(i);
    p.Line({x, 14}, {x + 10, 26}, 3, Rgb(0xA98650));
  }
  return p.Finish();
}

Picture PillarPicture() {
  PicturePainter p(64, 512);
  p.Fill(Rgb(0x3F9A3A));
  p.RoundRect({6, 0}, {22, 512}, 0, Rgb(0x6FCB5E));
  p.RoundRect({44, 0}, {58, 512}, 0, Rgb(0x2E7A2B));
  // Bands run from y 0 to y 448, so a copy placed below carries on the 64 px spacing.
  for (int y = 0; y < 512; y += 64) p.Line({0, static_cast<float>(y)}, {64, static_cast<float>(y)}, 2, Rgb(0x2A6A27));
  return p.Finish();
}

// Faces +x: it flies toward the pillars.
Picture Flyer(std::string_view name, std::string_view) {
  // Frame 1 has the wing down; any other number, or none, has it up.
  const bool wingsUp = TrailingNumber(name) != 1;
  PicturePainter p(128, 128);
  p.Ellipse({64, 66}, {42, 36}, Rgb(0xFFD23F));
  p.Ellipse({58, 80}, {26, 16}, Rgb(0xFFF1B0));
  p.Circle({84, 52}, 12, vec4(1.0f));
  p.Circle({88, 52}, 6, Rgb(0x222222));
  p.Polygon({{100, 64}, {124, 70}, {100, 78}}, Rgb(0xFF7A1A));
  if (wingsUp)
    p.Polygon({{36, 62}, {60, 60}, {34, 22}}, Rgb(0xF2B01E));
  else
    p.Polygon({{36, 66}, {60, 68}, {30, 106}}, Rgb(0xF2B01E));
  return p.Finish();
}

Picture Bird() {
  PicturePainter p(64, 40);
  p.Line({4, 10}, {32, 26}, 5, Rgb(0x334455));
  p.Line({32, 26}, {60, 10}, 5, Rgb(0x334455));
  return p.Finish();
}

Picture Button() {
  PicturePainter p(240, 80);
  p.RoundRect({2, 2}, {238, 78}, 24, vec4(1.0f));
  p.RoundRectOutline({2, 2}, {238, 78}, 24, 4, vec4(0.0f, 0.0f, 0.0f, 0.3f));
  return p.Finish();
}

Picture Board() {
  PicturePainter p(260, 130);
  p.RoundRect({2, 2}, {258, 128}, 18, vec4(1.0f));
  p.RoundRectOutline({2, 2}, {258, 128}, 18, 5, Rgb(0xFFD23F));
  return p.Finish();
}

Picture Named(std::string_view name, std::string_view) {
  if (name == "jumper_sky") return Sky();
  if (name == "jumper_hills") return Hills();
  if (name == "jumper_ground") return Ground();
  if (name == "jumper_pillar") return PillarPicture();
  if (name == "jumper_bird") return Bird();
  if (name == "jumper_button") return Button();
  // Meant for jumper_board, but reached by any name without a test above: a new row that uses
  // Named needs its own line here.
  return Board();
}

}  // namespace

std::span<const platform::desktop::PictureFamily> JumperPictureFamilies() {
  // Static because the returned span merely points at these rows.
  static constexpr platform::desktop::PictureFamily kFamilies[] = {
      {"jumper_flyer_*", "the flyer, frame N of 2", Flyer},
      {"jumper_sky", "the far backdrop layer: sky and clouds", Named},
      {"jumper_hills", "the middle backdrop layer: hills", Named},
      {"jumper_ground", "the near backdrop layer: the ground", Named},
      {"jumper_pillar", "a pillar part", Named},
      {"jumper_bird", "a far bird that bobs", Named},
      {"jumper_button", "a button (tinted by its image)", Named},
      {"jumper_board", "the result board (tinted by its image)", Named},
  };
  return kFamilies;
}

}  // namespace art
