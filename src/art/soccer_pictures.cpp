/*
 * Paints the pictures of the soccer table on request. A name is matched against the family table
 * at the end, and the matching function draws on a canvas of fixed pixel size and returns the
 * finished picture. Numbered families read their frame from the end of the name, while exact names
 * share one function that picks by the full string. Nothing is kept between calls, so a picture
 * depends on its name alone.
 */
#include "art/soccer_pictures.h"

#include <cmath>
#include <string_view>

#include "art/motifs.h"
#include "platform/desktop/picture_catalogue.h"
#include "platform/desktop/picture_painter.h"

namespace art {

namespace {

using glm::vec2;
using glm::vec4;
using platform::desktop::Picture;
using platform::desktop::PicturePainter;
using platform::desktop::Rgb;
using platform::desktop::TrailingNumber;

constexpr float kPi = 3.14159265f;
const vec4 kWhite{1.0f};

// A negative result from TrailingNumber becomes frame 0, the first picture of the family. There is
// no upper limit here, so the frame counts in the family table are what keeps the drawing in
// range.
int FrameOf(std::string_view name) { return TrailingNumber(name) < 0 ? 0 : TrailingNumber(name); }

// A paddle: a player in a jersey seen from above, the boot swinging out
// towards the table's middle as the kick runs (0: at rest).
Picture Paddle(int frame, vec4 jersey, vec4 trim, bool facesRight) {
  PicturePainter p(90, 220);
  // Half a sine wave over frames 0 to 4 gives about 0, 18, 26, 18 and 0 pixels, so the last frame
  // is back at rest and the kick ends without a jump.
  const float swing = std::sin(static_cast<float>(frame) / 4.0f * kPi) * 26.0f;
  const float dir = facesRight ? 1.0f : -1.0f;
  p.RoundRect({22, 10}, {68, 210}, 20, jersey);
  // The order matters: the second jersey rectangle covers the trim from y 24 to 196, leaving it
  // visible mainly as a thin band at each end.
  p.RoundRect({30, 18}, {60, 202}, 14, trim);
  p.RoundRect({26, 24}, {64, 196}, 16, jersey);
  p.Circle({45, 110}, 17, Rgb(0xF2C9A0));
  p.Circle({45, 116}, 12, Rgb(0x3A2A1A));
  // The boot moves away from the body's centre at x 45. Facing right it goes from 61 at rest to 87
  // at frame 2; facing left it mirrors that, from 29 to 3.
  const float footX = 45.0f + dir * (16.0f + swing);
  p.Line({45, 110}, {footX, 70}, 8, Rgb(0x20242C));
  p.Ellipse({footX, 64}, {10, 7}, kWhite);
  return p.Finish();
}

Picture KickLeft(std::string_view name, std::string_view) {
  return Paddle(FrameOf(name), Rgb(0x2F6FE0), Rgb(0xFFFFFF), true);
}
Picture KickRight(std::string_view name, std::string_view) {
  return Paddle(FrameOf(name), Rgb(0xD83A34), Rgb(0xFFD23F), false);
}

Picture HitFlash(std::string_view name, std::string_view) {
  const float t = static_cast<float>(FrameOf(name)) / 8.0f;  // 0 .. 1 over the nine frames
  PicturePainter p(96, 96);
  const float fade = 1.0f - t;
  // The radius grows from 14 to 44, which stays inside the 96 pixel canvas, while the width
  // shrinks from 7 to 1. At frame 8 fade is 0, so the last picture is fully transparent.
  p.Ring({48, 48}, 14.0f + 30.0f * t, 6.0f * fade + 1.0f, vec4(1.0f, 1.0f, 0.8f, fade));
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4.0f;
    // The rays shorten from 10 to 0 as they move outward. Their tips start outside the ring (18
    // against 14), meet it at frame 2 (both 21.5) and trail behind it afterwards.
    const float r0 = 8.0f + 24.0f * t, r1 = r0 + 10.0f * fade;
    p.Line({48 + r0 * std::cos(a), 48 + r0 * std::sin(a)}, {48 + r1 * std::cos(a), 48 + r1 * std::sin(a)}, 3,
           vec4(1.0f, 0.9f, 0.4f, fade));
  }
  return p.Finish();
}

// Grass in stripes with the lines of a pitch: the halfway line, the centre
// circle and the two penalty boxes.
Picture Pitch() {
  PicturePainter p(800, 320);
  // Ten opaque stripes of 80 pixels fill the 800 pixel width exactly, and square corners leave no
  // gaps between them. They must come before the lines, which are slightly transparent and let the
  // grass show through.
  for (int i = 0; i < 10; ++i)
    p.RoundRect({static_cast<float>(i) * 80.0f, 0}, {static_cast<float>(i + 1) * 80.0f, 320}, 0,
                i % 2 ? Rgb(0x2E8B3A) : Rgb(0x34A043));
  const vec4 line = vec4(1, 1, 1, 0.85f);
  p.RoundRectOutline({40, 8}, {760, 312}, 0, 4, line);
  p.Line({400, 8}, {400, 312}, 4, line);
  p.Ring({400, 160}, 60, 4, line);
  p.Circle({400, 160}, 6, line);
  // The two boxes mirror each other about x 400 (40 to 130, 670 to 760), and each shares its outer
  // side with the pitch outline.
  p.RoundRectOutline({40, 80}, {130, 240}, 0, 4, line);
  p.RoundRectOutline({670, 80}, {760, 240}, 0, 4, line);
  return p.Finish();
}

Picture Wall() {
  PicturePainter p(400, 40);
  p.Fill(Rgb(0x1E3A5F));
  // Each tile takes 16 pixels of a 20 pixel cell, so the dark fill shows as a 4 pixel gap: the
  // first spans 2 to 18, the next 22 to 38.
  for (int i = 0; i < 20; ++i)
    p.RoundRect({static_cast<float>(i) * 20.0f + 2, 6}, {static_cast<float>(i) * 20.0f + 18, 34}, 3,
                i % 2 ? Rgb(0xF4F4F4) : Rgb(0x2F6FE0));
  return p.Finish();
}

Picture Goal() {
  PicturePainter p(60, 300);
  p.Fill(vec4(1, 1, 1, 0.12f));
  // Both loops include their end value so that the net has a line on all four edges. The frame is
  // drawn last, over the ends of the strands.
  for (int y = 0; y <= 300; y += 20)
    p.Line({0, static_cast<float>(y)}, {60, static_cast<float>(y)}, 2, vec4(1, 1, 1, 0.5f));
  for (int x = 0; x <= 60; x += 20)
    p.Line({static_cast<float>(x), 0}, {static_cast<float>(x), 300}, 2, vec4(1, 1, 1, 0.5f));
  p.RoundRectOutline({2, 2}, {58, 298}, 4, 5, kWhite);
  return p.Finish();
}

// The ball: white with black pentagons, so its spin shows.
Picture Ball() {
  PicturePainter p(96, 96);
  // The white disc on top is 3 pixels smaller in radius, which leaves this dark one visible as the
  // rim.
  p.Circle({48, 48}, 46, Rgb(0x222222));
  p.Circle({48, 48}, 43, kWhite);
  p.Star({48, 48}, 14, 11, Rgb(0x222222));
  for (int i = 0; i < 5; ++i) {
    // The spots sit 72 degrees apart. With centres at 34 and a radius of 9 they reach 43, exactly
    // the edge of the white disc.
    const float a = static_cast<float>(i) * 2.0f * kPi / 5.0f + kPi / 2.0f;
    p.Circle({48 + 34 * std::cos(a), 48 + 34 * std::sin(a)}, 9, Rgb(0x222222));
    p.Line({48 + 14 * std::cos(a), 48 + 14 * std::sin(a)}, {48 + 28 * std::cos(a), 48 + 28 * std::sin(a)}, 2,
           Rgb(0x555555));
  }
  return p.Finish();
}

Picture Banner() {
  PicturePainter p(360, 104);
  p.RoundRect({2, 2}, {358, 102}, 24, Rgb(0xFFD23F, 0.95f));
  p.RoundRectOutline({2, 2}, {358, 102}, 24, 6, Rgb(0xD83A34));
  p.Text("GOAL!", {180, 52}, 6.0f, Rgb(0xD83A34));
  return p.Finish();
}

Picture Panel() {
  PicturePainter p(256, 224);
  p.RoundRect({2, 2}, {254, 222}, 22, Rgb(0x0F2E1A, 0.97f));  // hides the table's start button under it
  p.RoundRectOutline({2, 2}, {254, 222}, 22, 4, Rgb(0xFFD23F, 0.9f));
  return p.Finish();
}

Picture Named(std::string_view name, std::string_view) {
  if (name == "soccer_pitch") return Pitch();
  if (name == "soccer_wall") return Wall();
  if (name == "soccer_goal") return Goal();
  if (name == "soccer_ball") return Ball();
  if (name == "soccer_goal_banner") return Banner();
  if (name == "soccer_button") return MenuButtonPicture();
  // Every name not tested above ends here, and soccer_panel relies on that. A new exact name needs
  // a test in this function as well as a row in the table, or it is painted as the panel.
  return Panel();
}

}  // namespace

std::span<const platform::desktop::PictureFamily> SoccerPictureFamilies() {
  // Static storage is required because the returned span only points at these rows.
  static constexpr platform::desktop::PictureFamily kFamilies[] = {
      {"soccer_kick_left_*", "the player's paddle, kick frame N of 5", KickLeft},
      {"soccer_kick_right_*", "the computer's paddle, kick frame N of 5", KickRight},
      {"soccer_hit_*", "the hit flash, frame N of 9", HitFlash},
      {"soccer_pitch", "the striped pitch with its lines", Named},
      {"soccer_wall", "a side wall", Named},
      {"soccer_goal", "a goal's net", Named},
      {"soccer_ball", "the ball", Named},
      {"soccer_goal_banner", "the goal banner", Named},
      {"soccer_button", "a menu button (tinted by its renderer)", Named},
      {"soccer_panel", "the options form's panel", Named},
  };
  return kFamilies;
}

}  // namespace art
