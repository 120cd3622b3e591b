/*
 * Paints the game's pictures in code, from need bars and eye textures to hint cards and room
 * surfaces, and lists them in one table of name patterns. Each table row ties a pattern to a
 * painter that takes the whole name and the part the star stands for, draws back to front on a
 * canvas of fixed size and returns the finished picture. That part picks the variant: a trailing
 * number sets a style or a fill level, a word picks a scene or a motif. An unknown word still
 * gives a picture, through a default look or a text label. Nothing is kept between calls and the
 * noise seeds are constants.
 */
#include "art/room_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "art/baby_pictures.h"
#include "art/motifs.h"
#include "platform/desktop/picture_catalogue.h"
#include "platform/desktop/picture_painter.h"

namespace art {

namespace {

using glm::vec2;
using glm::vec4;
using platform::desktop::NameHash;
using platform::desktop::Picture;
using platform::desktop::PictureFamily;
using platform::desktop::PicturePainter;
using platform::desktop::Rgb;
using platform::desktop::Shade;
using platform::desktop::TrailingNumber;

constexpr int kBarSteps = 20;  // pictures 00..20, one per 5 points
// These two belong to this file and are not the ones in art::palette. This kInk is a little
// lighter than the palette's, so changing one leaves the other as it was.
const vec4 kInk = Rgb(0x3A3046);
const vec4 kWhite = Rgb(0xFFFFFF);

// A value in [0, 1) that varies with x, y and a seed, for wood grain and specks.
float Noise(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps on overflow, so the large multipliers are well defined, also for
  // negative x or y. The same x, y and seed give the same value, which keeps the grain and the
  // stars in place from one run to the next.
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 374761393u) ^ (static_cast<std::uint32_t>(y) * 668265263u);
  h = (h ^ (h >> 13)) * 1274126177u;
  // Only the low 16 bits are kept, so the largest result is 65535 / 65536, just below 1.
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

// ---------------------------------------------------------------- bars

struct BarStyle {
  // The bar's name without its step number, as BarStem returns it: "milk" for "milk_07".
  std::string_view stem;
  vec4 fill;
  // Passed to DrawMotif for the pictogram in the middle of the well.
  std::string_view motif;
};
constexpr std::array<BarStyle, 4> kNeedBars{{
    {"milk", {0.45f, 0.72f, 0.98f, 1.0f}, "milk"},
    {"diaper", {0.36f, 0.82f, 0.66f, 1.0f}, "diaper"},
    {"fun", {1.0f, 0.78f, 0.25f, 1.0f}, "fun"},
    {"sleep", {0.66f, 0.52f, 0.95f, 1.0f}, "sleep"},
}};

// How full a bar picture is: step / 20, the whole bar without a step.
float BarShare(std::string_view rest) {
  // A negative result stands for no number. "milk_07" gives 7 / 20 = 0.35, "milk_00" gives 0, and
  // a step past the end such as 35 is held at 20, a full bar.
  const int step = TrailingNumber(rest);
  if (step < 0) return 1.0f;
  return static_cast<float>(std::clamp(step, 0, kBarSteps)) / static_cast<float>(kBarSteps);
}

// Cuts the last underscore and what follows, but only when the name ends in a number: "milk_07"
// becomes "milk", while "milk_full" stays whole. The result is a view into `rest` and lives no
// longer than the text behind it.
std::string_view BarStem(std::string_view rest) {
  const std::size_t cut = rest.rfind('_');
  return cut == std::string_view::npos || TrailingNumber(rest) < 0 ? rest : rest.substr(0, cut);
}

// A need's gauge, filled from the bottom up. Drawing order matters: frame, dark well, fill,
// pictogram, and last the white outline, which covers the fill's edge.
Picture SquareGauge(float share, vec4 fill, std::string_view motif) {
  PicturePainter p(128, 128);
  p.RoundRect({2, 2}, {126, 126}, 24, Rgb(0x2B2D4A, 0.88f));
  const vec2 wellMin{12, 12}, wellMax{116, 116};
  p.RoundRect(wellMin, wellMax, 16, Rgb(0x151629, 0.95f));
  // y grows downwards, so a fuller bar has a smaller top. The well is 104 pixels high: a share of
  // 0.35 puts the surface at 116 - 36.4 = 79.6.
  const float top = wellMax.y - (wellMax.y - wellMin.y) * share;
  if (share > 0.0f) {
    // The fill is painted as the whole rounded well and cut off at the surface. That keeps the
    // lower corners round at any level, where a shorter rounded box would change shape as it
    // shrinks.
    p.Clip({wellMin.x, top}, wellMax);
    p.RoundRect(wellMin, wellMax, 16, fill);
    // A lighter line on the milk's surface, so to speak: 5 pixels high, which just fits the
    // smallest fill of one step, 104 / 20 = 5.2 pixels.
    p.RoundRect({wellMin.x, top}, {wellMax.x, top + 5.0f}, 0, Shade(fill, 1.25f));
    p.RoundRect({wellMin.x + 8, top}, {wellMin.x + 16, wellMax.y - 8}, 4, vec4(1, 1, 1, 0.25f));
    // The clip must end here, or the pictogram and the outline would be cut off at the fill level
    // too.
    p.Unclip();
  }
  // The result is ignored on purpose of layout: a gauge whose motif is unknown or empty simply has
  // no pictogram.
  DrawMotif(p, motif, {64, 64}, 54, vec4(1, 1, 1, 0.92f));
  p.RoundRectOutline(wellMin, wellMax, 16, 3, vec4(1, 1, 1, 0.9f));
  return p.Finish();
}

// The experience bar: built like SquareGauge, but it fills from left to right and carries a star
// in place of a motif.
Picture WideGauge(float share, vec4 fill) {
  PicturePainter p(256, 80);
  p.RoundRect({2, 2}, {254, 78}, 30, Rgb(0x2B2D4A, 0.88f));
  const vec2 wellMin{12, 12}, wellMax{244, 68};
  p.RoundRect(wellMin, wellMax, 22, Rgb(0x151629, 0.95f));
  if (share > 0.0f) {
    // The well is 232 pixels wide, so half full ends at 12 + 116 = 128 and one step is 11.6
    // pixels.
    const float right = wellMin.x + (wellMax.x - wellMin.x) * share;
    p.Clip(wellMin, {right, wellMax.y});
    p.RoundRect(wellMin, wellMax, 22, fill);
    p.RoundRect({wellMin.x, wellMin.y + 6}, {wellMax.x, wellMin.y + 14}, 4, vec4(1, 1, 1, 0.3f));
    p.Unclip();
  }
  p.RoundRectOutline(wellMin, wellMax, 22, 3, vec4(1, 1, 1, 0.9f));
  // Drawn last and over the left end of the well, so the star covers the start of the fill at
  // every level.
  p.Star({38, 40}, 22, 10, Rgb(0xFFF1A8));
  return p.Finish();
}

// Splits the name into a stem and a share, then picks the gauge: "exp" is the wide one, the stems
// in kNeedBars are square with their own colour and motif, and any other stem gets a plain grey
// square gauge that still shows its share.
Picture PaintBar(std::string_view, std::string_view rest) {
  const float share = BarShare(rest);
  const std::string_view stem = BarStem(rest);
  if (stem == "exp") return WideGauge(share, Rgb(0x7CD35A));
  for (const BarStyle& style : kNeedBars)
    if (style.stem == stem) return SquareGauge(share, style.fill, style.motif);
  return SquareGauge(share, Rgb(0xB8B8C8), "");
}

// ---------------------------------------------------------------- eyes and hair

// The eyes are small spheres that wrap the picture round them: the front
// shows the middle half of its width over its whole height, so the iris is
// drawn half as wide as it should look.
Picture PaintEyes(std::string_view, std::string_view rest) {
  static constexpr std::uint32_t kIris[] = {0x6B4226, 0x3C8DDE, 0x3FA55B, 0x8E5CC7, 0xD9902B, 0x2F3A4A};
  // A name without a number counts as style 0. The floor at 0 also keeps the remainders below from
  // being negative, which would index outside the colour table.
  const int style = std::max(TrailingNumber(rest), 0);
  const vec4 iris = Rgb(kIris[style % 6]);
  PicturePainter p(128, 128);
  p.Fill(Rgb(0xFBF8F4));
  const vec2 c{64, 66};
  // Colour repeats every 6 styles and shape every 3, so there are 6 different eyes, two colours to
  // a shape. Style 4 is colour 4 with the ringed shape; style 6 looks like style 0 again.
  switch (style % 3) {
    case 0:  // big round iris
      p.Ellipse(c, {31, 46}, iris);
      p.Ellipse(c, {14, 24}, Rgb(0x15121A));
      break;
    case 1:  // ringed iris with a star-shaped pupil
      p.Ellipse(c, {27, 43}, Shade(iris, 0.6f));
      p.Ellipse(c, {22, 35}, iris);
      p.Star(c, 14, 6, Rgb(0x15121A));
      break;
    default:  // sleepy: the upper lid covers the top, lashes along it
      p.Ellipse(c + vec2(0, 8), {26, 40}, iris);
      p.Ellipse(c + vec2(0, 8), {10, 17}, Rgb(0x15121A));
      // The lid has to come after the iris. The iris is moved down to y 74 and reaches up to 34,
      // so a lid down to 46 hides its top 12 pixels and leaves the pupil, which starts at 57, in
      // view.
      p.RoundRect({0, 0}, {128, 46}, 0, Rgb(0xF2C9A8));
      for (int i = 0; i < 5; ++i) {
        const float x = 44.0f + 10.0f * static_cast<float>(i);
        p.Line({x, 46}, {x - 3, 58}, 3, Rgb(0x2A2024));
      }
      // Painted after the lashes so that this dark lid line covers their upper ends.
      p.RoundRect({0, 42}, {128, 48}, 2, Rgb(0x2A2024));
      break;
  }
  // The two highlights are shared by the three shapes and come last, so that no iris or pupil
  // covers them.
  p.Ellipse(c + vec2(-7, -16), {5, 10}, vec4(1, 1, 1, 0.95f));
  p.Ellipse(c + vec2(6, 14), {2.5f, 5}, vec4(1, 1, 1, 0.8f));
  return p.Finish();
}
Picture PaintHair(std::string_view, std::string_view rest) {
  static constexpr std::uint32_t kHair[] = {0x7A4A2A, 0xE3B55B, 0x2B2228, 0xC4552E, 0xE889B5};
  // The style picks the colour by its remainder of 5 and the pattern by odd or even, which gives
  // 10 different looks. Style 5 has the colour of style 0 but curls where that has strands.
  const int style = std::max(TrailingNumber(rest), 0);
  const vec4 base = Rgb(kHair[style % 5]);
  PicturePainter p(128, 128);
  p.VerticalGradient(Shade(base, 1.2f), Shade(base, 0.8f));
  if (style % 2 == 0) {  // straight strands
    for (int i = 0; i < 16; ++i) {
      const float x = 4.0f + 8.0f * static_cast<float>(i);
      // The strands begin above the picture and end below it, so no line ends show at the edges.
      // Darker and lighter ones alternate.
      p.Line({x, -4}, {x + 6, 132}, 3, Shade(base, i % 2 ? 0.7f : 1.3f));
    }
  } else {  // curls
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 5; ++col) {
        // Odd rows are shifted by 13, half the spacing of 26, so the curls interlock like bricks.
        // The last curl of a shifted row is centred at x 129, so only its left part lies in the
        // picture.
        const vec2 at{12.0f + 26.0f * static_cast<float>(col) + (row % 2 ? 13.0f : 0.0f), 12.0f + 26.0f * static_cast<float>(row)};
        p.Ring(at, 9, 4, Shade(base, 0.65f));
        p.Circle(at + vec2(-3, -3), 3, Shade(base, 1.4f));
      }
  }
  return p.Finish();
}

// ---------------------------------------------------------------- daily games

// The game of the day shows the games that pay double that day: the
// penguin's day the space shooter and the pillar jumper, the pig's day the
// balloon minefield, the ping-pong day the soccer table.
Picture DailyPenguin() {
  PicturePainter p(240, 180);
  // Each half is painted inside its own clip, because the gradients fill whatever area is open:
  // without the clips the second sky would cover the space scene.
  p.Clip({0, 0}, {120, 180});
  p.VerticalGradient(Rgb(0x1A1F4A), Rgb(0x0B0E26));
  for (vec2 star : {vec2(14, 22), vec2(96, 30), vec2(30, 150), vec2(100, 140), vec2(60, 16)})
    p.Star(star, 6, 2.5f, Rgb(0xFFF3B0));
  p.Polygon({{100, 96}, {34, 74}, {34, 118}}, Rgb(0xE8ECF5));
  p.Polygon({{44, 74}, {24, 58}, {58, 80}}, Rgb(0xD8343A));
  p.Polygon({{44, 118}, {24, 134}, {58, 112}}, Rgb(0xD8343A));
  p.Circle({70, 96}, 9, Rgb(0x6EC6FF));
  p.Polygon({{34, 86}, {34, 106}, {12, 96}}, Rgb(0xFFA726));
  // This clip takes the place of the first one with no Unclip between. The halves share no area,
  // so the right scene depends on clips replacing each other and not adding up.
  p.Clip({120, 0}, {240, 180});
  p.VerticalGradient(Rgb(0x8FD3F4), Rgb(0xDDF3FB));
  p.RoundRect({150, 0}, {176, 52}, 3, Rgb(0x4CAF50));
  p.RoundRect({150, 118}, {176, 180}, 3, Rgb(0x4CAF50));
  p.RoundRect({206, 0}, {232, 80}, 3, Rgb(0x4CAF50));
  p.RoundRect({206, 146}, {232, 180}, 3, Rgb(0x4CAF50));
  p.Circle({190, 92}, 13, Rgb(0xFFD740));
  p.Circle({195, 88}, 3, Rgb(0x222222));
  p.Polygon({{200, 94}, {212, 97}, {200, 100}}, Rgb(0xF29A2E));
  p.Unclip();
  // The divider straddles the seam at x 120, so it can only be drawn once the clip is gone.
  p.Line({120, 0}, {120, 180}, 3, kWhite);
  return p.Finish();
}

Picture DailyPig() {
  PicturePainter p(240, 180);
  p.VerticalGradient(Rgb(0x9ED8FF), Rgb(0xE4F5FF));
  const std::uint32_t colours[] = {0xFF5252, 0xFFD740, 0x69F0AE};
  const vec2 spots[] = {{70, 70}, {120, 52}, {170, 72}};
  // Each string is drawn before its balloon. It starts 28 below the centre and the balloon reaches
  // 30, so the balloon hides the string's upper end.
  for (int i = 0; i < 3; ++i) {
    p.Line(spots[i] + vec2(0, 28), spots[i] + vec2(4, 70), 2, Rgb(0x7A7A7A));
    p.Ellipse(spots[i], {24, 30}, Rgb(colours[i]));
    p.Ellipse(spots[i] + vec2(-8, -11), {6, 8}, vec4(1, 1, 1, 0.5f));
  }
  // A mine among them.
  for (int k = 0; k < 8; ++k) {
    // 0.785398 is a quarter of pi, so the 8 spikes stand 45 degrees apart. They reach 24 from the
    // centre and the body painted over them has a radius of 16, which leaves 8 pixels showing.
    const float a = static_cast<float>(k) * 0.785398f;
    p.Line({200, 140}, {200 + 24 * std::cos(a), 140 + 24 * std::sin(a)}, 4, Rgb(0x30343C));
  }
  p.Circle({200, 140}, 16, Rgb(0x3C414B));
  p.Circle({195, 134}, 4, vec4(1, 1, 1, 0.4f));
  return p.Finish();
}

Picture DailyPingPong() {
  PicturePainter p(240, 180);
  p.Fill(Rgb(0x2E6FB8));
  p.RoundRect({20, 30}, {220, 150}, 6, Rgb(0x2F8F5B));
  p.RoundRectOutline({20, 30}, {220, 150}, 6, 4, kWhite);
  p.Line({120, 30}, {120, 150}, 3, kWhite);
  p.Line({20, 90}, {220, 90}, 2, vec4(1, 1, 1, 0.7f));
  // Handle first, then the blade: the blade reaches down to y 108 and covers the top 4 pixels of
  // the handle, so the two look joined.
  for (float x : {60.0f, 180.0f}) {
    p.Line({x, 104}, {x, 130}, 9, Rgb(0x8A5A34));
    p.Circle({x, 86}, 22, Rgb(0xD8343A));
  }
  p.Circle({140, 60}, 8, kWhite);
  return p.Finish();
}

Picture PaintDailyGame(std::string_view name, std::string_view rest) {
  if (rest == "penguin") return DailyPenguin();
  if (rest == "pig") return DailyPig();
  if (rest == "ping_pong") return DailyPingPong();
  PicturePainter p(240, 180);
  p.VerticalGradient(Rgb(0x9B7FE0), Rgb(0x6A4FB8));
  DrawGamepad(p, {120, 80}, 100, Rgb(0xF2F0FA));
  // A game without its own picture is labelled with the part after the prefix, or with the whole
  // name when that part is empty.
  p.Text(rest.empty() ? name : rest, {120, 150}, 2.5f, kWhite);
  return p.Finish();
}

// The launch tiles of the mini-games: a space ship among stars, a soccer
// table, balloons in the sky; any other game a gamepad with its name.
Picture PaintGame(std::string_view name, std::string_view rest) {
  PicturePainter p(180, 160);
  if (rest == "shooter") {
    p.VerticalGradient(Rgb(0x1A1F4A), Rgb(0x0B0E26));
    for (vec2 star : {vec2(20, 20), vec2(150, 30), vec2(40, 120), vec2(160, 130), vec2(100, 18), vec2(15, 80)})
      p.Star(star, 6, 2.5f, Rgb(0xFFF3B0));
    p.Polygon({{90, 26}, {112, 96}, {68, 96}}, Rgb(0xE8ECF5));
    p.Polygon({{68, 96}, {50, 120}, {72, 110}}, Rgb(0xD8343A));
    p.Polygon({{112, 96}, {130, 120}, {108, 110}}, Rgb(0xD8343A));
    p.Circle({90, 70}, 10, Rgb(0x6EC6FF));
    p.Polygon({{78, 100}, {102, 100}, {90, 138}}, Rgb(0xFFA726));
  } else if (rest == "soccer") {
    p.Fill(Rgb(0x2E8B57));
    p.RoundRectOutline({12, 14}, {168, 146}, 4, 3, kWhite);
    p.Line({90, 14}, {90, 146}, 3, kWhite);
    p.Ring({90, 80}, 22, 3, kWhite);
    p.RoundRectOutline({2, 56}, {18, 104}, 2, 3, kWhite);
    p.RoundRectOutline({162, 56}, {178, 104}, 2, 3, kWhite);
    p.Circle({112, 72}, 12, kWhite);
    p.Circle({112, 72}, 5, kInk);
  } else if (rest == "jumper") {
    p.VerticalGradient(Rgb(0x8FD3F4), Rgb(0xDDF3FB));
    p.RoundRect({40, 0}, {70, 50}, 3, Rgb(0x4CAF50));
    p.RoundRect({40, 112}, {70, 160}, 3, Rgb(0x4CAF50));
    p.RoundRect({130, 0}, {160, 76}, 3, Rgb(0x4CAF50));
    p.RoundRect({130, 136}, {160, 160}, 3, Rgb(0x4CAF50));
    p.Circle({100, 84}, 16, Rgb(0xFFD740));
    p.Circle({106, 79}, 4, Rgb(0x222222));
    p.Polygon({{112, 86}, {126, 90}, {112, 94}}, Rgb(0xF29A2E));
  } else if (rest == "minefield") {
    p.VerticalGradient(Rgb(0x9ED8FF), Rgb(0xE4F5FF));
    const std::uint32_t colours[] = {0xFF5252, 0xFFD740, 0x69F0AE, 0x40C4FF};
    const vec2 spots[] = {{45, 60}, {90, 45}, {135, 62}, {70, 105}};
    // The count of 4 must match both arrays above. As in DailyPig, the string comes first so that
    // the balloon covers its upper end.
    for (int i = 0; i < 4; ++i) {
      p.Line(spots[i] + vec2(0, 24), spots[i] + vec2(4, 58), 2, Rgb(0x7A7A7A));
      p.Ellipse(spots[i], {20, 25}, Rgb(colours[i]));
      p.Ellipse(spots[i] + vec2(-7, -9), {5, 7}, vec4(1, 1, 1, 0.5f));
    }
  } else {
    p.VerticalGradient(Rgb(0x9B7FE0), Rgb(0x6A4FB8));
    DrawGamepad(p, {90, 70}, 90, Rgb(0xF2F0FA));
    p.Text(rest.empty() ? name : rest, {90, 140}, 2.0f, kWhite);
  }
  return p.Finish();
}

// ---------------------------------------------------------------- hints and icons

Picture PaintHint(std::string_view, std::string_view rest) {
  if (rest == "finger") {  // a pointing hand, alone: it moves over the scene
    PicturePainter p(128, 128);
    DrawFinger(p, {64, 64}, 110, Rgb(0xFFE0C8));
    return p.Finish();
  }
  // The other hints are cards in two halves: what the hint is about around x 64, and at x 182 what
  // to do or what is missing, as a plus, an arrow or a red cross.
  PicturePainter p(256, 128);
  p.RoundRect({2, 2}, {254, 126}, 28, Rgb(0xFFF6E6, 0.96f));
  p.RoundRectOutline({2, 2}, {254, 126}, 28, 5, Rgb(0xF29A2E));
  const vec2 icon{64, 64};
  // Two crossing strokes centred on (182, 64). The lambda draws on `p` by reference, so it paints
  // at the moment it is called, on top of the card.
  const auto plus = [&] {
    p.Line({150, 64}, {214, 64}, 14, Rgb(0x4CAF50));
    p.Line({182, 32}, {182, 96}, 14, Rgb(0x4CAF50));
  };
  if (rest == "coins") {
    DrawCoin(p, icon + vec2(-12, 10), 56);
    DrawCoin(p, icon + vec2(12, -8), 56);
    plus();
  } else if (rest == "coverlet") {  // pull the blanket up
    DrawBlanket(p, icon, 80, Rgb(0x9CC7F0));
    // An arrow pointing up with its tip at (182, 24). The outline turns inwards where the head
    // meets the shaft, so it needs a polygon fill that copes with concave shapes.
    p.Polygon({{182, 24}, {216, 64}, {196, 64}, {196, 104}, {168, 104}, {168, 64}, {148, 64}}, Rgb(0x4CAF50));
  } else if (rest == "no_video") {
    DrawCamera(p, icon, 70, kInk);
    DrawNoCross(p, {182, 64}, 80);
  } else {
    // "money" is drawn with the coin motif; other words are used as motif names directly. So
    // "hint_milk" shows a bottle beside the cross, and a word without a motif is written out as
    // text beside it.
    const std::string_view motif = rest == "money" ? "coin" : rest;
    if (!DrawMotif(p, motif, icon, 76, Rgb(0x7FB8E8))) p.Text(rest, icon, 3.0f, kInk);
    DrawNoCross(p, {182, 64}, 80);
  }
  return p.Finish();
}

Picture PaintIcon(std::string_view name, std::string_view rest) {
  PicturePainter p(128, 128);
  // The background colour comes from a hash of the name, so an icon keeps its colour without a
  // table to maintain. Two icons can share one, as there are 6 colours.
  const std::uint32_t h = NameHash(rest);
  static constexpr std::uint32_t kBacks[] = {0xFF8A80, 0xFFD180, 0x80D8FF, 0xB9F6CA, 0xEA80FC, 0x82B1FF};
  const vec4 back = Rgb(kBacks[h % 6]);
  // The darker disc sits 4 pixels lower than the bright one that covers it, so a thin rim shows
  // along the bottom edge.
  p.Circle({64, 66}, 60, Shade(back, 0.7f));
  p.Circle({64, 62}, 60, back);
  p.Ellipse({64, 36}, {40, 18}, vec4(1, 1, 1, 0.35f));
  if (!DrawMotif(p, rest, {64, 64}, 70, kWhite)) {
    const std::string_view label = rest.empty() ? name : rest;
    // Fits the label to about 100 pixels: a width of 40 gives scale 2.5, a width of 10 would give
    // 10 but is held at 4, and one of 200 is held at 1. Taking at least 1 as the width avoids
    // dividing by zero for an empty label.
    const float scale = std::clamp(100.0f / std::max(PicturePainter::TextSize(label).x, 1.0f), 1.0f, 4.0f);
    p.Text(label, {64, 64}, scale, kInk);
  }
  return p.Finish();
}

// A thought bubble over the baby's head: a white cloud with two small puffs
// trailing down to the left, and what the baby wants in it ("thought_milk",
// "thought_diaper", "thought_fun": a toy rattle, "thought_sleep").
Picture PaintThought(std::string_view, std::string_view rest) {
  PicturePainter p(128, 128);
  const vec4 edge = Rgb(0xB8C4D6), cloud = Rgb(0xFFFFFF);
  // The outline is made by painting all the discs 3 pixels larger in the edge colour first and the
  // white ones afterwards. Painting each disc with its own edge in turn would leave lines inside
  // the cloud.
  for (const auto& [c, r] : {std::pair(vec2(64, 52), 40.0f), std::pair(vec2(38, 60), 26.0f),
                             std::pair(vec2(90, 60), 26.0f), std::pair(vec2(64, 72), 30.0f)})
    p.Circle(c, r + 3.0f, edge);
  p.Circle({30, 104}, 10, edge);
  p.Circle({16, 120}, 6, edge);
  // These discs must stay the same as in the list above, or the outline no longer follows the
  // cloud.
  for (const auto& [c, r] : {std::pair(vec2(64, 52), 40.0f), std::pair(vec2(38, 60), 26.0f),
                             std::pair(vec2(90, 60), 26.0f), std::pair(vec2(64, 72), 30.0f)})
    p.Circle(c, r, cloud);
  p.Circle({30, 104}, 7, cloud);
  p.Circle({16, 120}, 4, cloud);
  const vec4 ink = Rgb(0x5B6B8C);
  // Tested before DrawMotif, so the bubble shows a rattle and not the "fun" motif that the need
  // bar uses.
  if (rest == "fun") {  // a rattle: a striped ball on a handle
    p.Line({64, 66}, {82, 90}, 9, Rgb(0xF6B26B));
    p.Circle({58, 56}, 20, Rgb(0xFF8A80));
    p.Line({44, 50}, {72, 62}, 6, kWhite);
  } else if (!DrawMotif(p, rest, {64, 58}, 52, ink)) {
    p.Text(rest, {64, 58}, 1.0f, ink);
  }
  return p.Finish();
}

// ---------------------------------------------------------------- room surfaces

Picture WoodPlanks(vec4 base, int planks, bool alongX, std::uint32_t seed) {
  // Paints planks side by side across the picture, running along x or along y. The second argument
  // of Noise keeps the random values apart: 0 for a plank's tone, 9 for its joint, and the grain
  // lines use their own seed.
  PicturePainter p(256, 256);
  p.Fill(base);
  const float width = 256.0f / static_cast<float>(planks);
  for (int i = 0; i < planks; ++i) {
    const float a = width * static_cast<float>(i);
    // The tone varies from 0.86 to just under 1.14 times the base, so neighbouring planks can be
    // told apart.
    const vec4 tone = Shade(base, 0.86f + 0.28f * Noise(i, 0, seed));
    const vec2 min = alongX ? vec2(0, a) : vec2(a, 0), max = alongX ? vec2(256, a + width) : vec2(a + width, 256);
    p.RoundRect(min, max, 0, tone);
    for (int g = 0; g < 3; ++g) {  // grain lines
      // Grain lines lie at a quarter, half and three quarters of the plank, moved by up to 2
      // pixels. In a plank 16 wide that starts at 0, they begin at 4, 8 and 12 before the shift.
      const float off = a + width * (0.25f + 0.25f * static_cast<float>(g)) + 2.0f * Noise(i, g, seed + 7);
      const vec2 from = alongX ? vec2(0, off) : vec2(off, 0), to = alongX ? vec2(256, off + 1.5f) : vec2(off + 1.5f, 256);
      p.Line(from, to, 1.2f, Shade(tone, 0.8f));
    }
    const vec2 seamFrom = alongX ? vec2(0, a) : vec2(a, 0), seamTo = alongX ? vec2(256, a) : vec2(a, 256);
    p.Line(seamFrom, seamTo, 1.5f, Shade(base, 0.55f));
    // One cross joint for each plank at a random place along it, so the joints do not line up
    // across the floor.
    const float joint = 256.0f * Noise(i, 9, seed);
    const vec2 j0 = alongX ? vec2(joint, a) : vec2(a, joint), j1 = alongX ? vec2(joint, a + width) : vec2(a + width, joint);
    p.Line(j0, j1, 1.5f, Shade(base, 0.6f));
  }
  return p.Finish();
}

// 16 planks, each 16 pixels wide, running along x. The base is white, so the picture holds only
// the shading of the wood.
Picture PaintFloor(std::string_view, std::string_view) { return WoodPlanks(Rgb(0xFFFFFF), 16, true, 11); }
Picture PaintBedWood(std::string_view, std::string_view) { return WoodPlanks(Rgb(0xFFFFFF), 6, false, 23); }

Picture PaintWallpaper(std::string_view, std::string_view) {
  PicturePainter p(256, 256);
  // Cream and peach: the room's light is cool, so the paper leans warm.
  p.Fill(Rgb(0xFFF6EA));
  // A 16 pixel stripe every 32 pixels. The width of 256 is a whole number of such periods, so the
  // stripes carry on unbroken when the paper is repeated.
  for (int i = 0; i < 16; ++i)
    if (i % 2 == 0)
      p.RoundRect({16.0f * static_cast<float>(i), 0}, {16.0f * static_cast<float>(i) + 16, 256}, 0, Rgb(0xFCE3CC));
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      // x 24 is the middle of the plain stripe from 16 to 32, so hearts and stars sit between the
      // coloured stripes.
      const vec2 at{24.0f + 32.0f * static_cast<float>(col), 16.0f + 32.0f * static_cast<float>(row)};
      if ((row + col) % 2 == 0)
        DrawHeart(p, at, 9, Rgb(0xF4A9A0));
      else
        p.Star(at, 5, 2.2f, Rgb(0xF2C46E));
    }
  return p.Finish();
}

Picture PaintRug(std::string_view, std::string_view) {
  PicturePainter p(256, 256);
  p.Fill(Rgb(0xFFFFFF));
  p.RoundRectOutline({10, 10}, {246, 246}, 20, 10, Rgb(0xF6C36B));
  // Rings at radii 20, 40, 60, 80 and 100, pink and light blue by turns. The star of radius 16
  // then fits inside the smallest.
  for (int i = 0; i < 5; ++i) p.Ring({128, 128}, 20.0f + 20.0f * static_cast<float>(i), 8, Rgb(i % 2 ? 0xD7ECFF : 0xFFE2EC));
  p.Star({128, 128}, 16, 7, Rgb(0xF6C36B));
  return p.Finish();
}

Picture PaintSheet(std::string_view, std::string_view) {
  PicturePainter p(128, 128);
  p.Fill(Rgb(0xFFFFFF));
  for (int i = 0; i < 8; ++i) {
    const float a = 16.0f * static_cast<float>(i);
    // Both sets of bands are half see-through, so where they cross the blue is deeper; that makes
    // the check.
    p.RoundRect({a, 0}, {a + 8, 128}, 0, Rgb(0xCFE4F7, 0.5f));
    p.RoundRect({0, a}, {128, a + 8}, 0, Rgb(0xCFE4F7, 0.5f));
  }
  return p.Finish();
}

Picture PaintPillow(std::string_view, std::string_view) {
  PicturePainter p(128, 128);
  p.Fill(Rgb(0xE9E4F2));
  p.RoundRect({6, 6}, {122, 122}, 30, Rgb(0xFFFFFF));
  for (int i = 0; i < 4; ++i) DrawHeart(p, {32.0f + 21.0f * static_cast<float>(i), 64}, 12, Rgb(0xF8D0DC));
  return p.Finish();
}

Picture PaintSkin(std::string_view, std::string_view) {
  PicturePainter p(64, 64);
  // A light, warm skin tone: the material colour darkens it, so a tint of
  // white shows light skin and greys show medium and dark skin.
  PaintSkinGround(p);
  p.Ellipse({20, 38}, {8, 5}, Rgb(0xF2A8A0, 0.45f));
  p.Ellipse({44, 38}, {8, 5}, Rgb(0xF2A8A0, 0.45f));
  return p.Finish();
}

Picture PaintFormPanel(std::string_view, std::string_view) {
  PicturePainter p(256, 192);
  // The shadow lies 4 pixels lower than the panel and is painted first, so only a strip below the
  // panel's lower edge shows.
  p.RoundRect({2, 6}, {254, 190}, 26, Rgb(0x000000, 0.18f));
  p.RoundRect({2, 2}, {254, 186}, 26, Rgb(0xFFFFFF));
  p.RoundRectOutline({2, 2}, {254, 186}, 26, 8, Rgb(0xF6B26B));
  p.RoundRect({18, 16}, {238, 34}, 9, Rgb(0xFFE9C7));
  return p.Finish();
}

Picture PaintTouchRing(std::string_view, std::string_view) {
  PicturePainter p(128, 128);
  // A wide, faint ring under the bright one gives it a soft edge.
  p.Ring({64, 64}, 52, 18, vec4(1, 1, 1, 0.25f));
  p.Ring({64, 64}, 50, 8, kWhite);
  p.Ring({64, 64}, 26, 5, vec4(1, 1, 1, 0.7f));
  return p.Finish();
}

Picture PaintBlobShadow(std::string_view, std::string_view) {
  PicturePainter p(64, 64);
  // The black fades to fully see-through at radius 32, exactly at the picture's edge, so the
  // shadow has no hard border.
  p.RadialGradient({32, 32}, 32, vec4(0, 0, 0, 1), vec4(0, 0, 0, 0));
  return p.Finish();
}

// The care answers' particles: a heart with a light rim, or a four-point twinkle.
Picture PaintParticle(std::string_view name, std::string_view) {
  PicturePainter p(64, 64);
  // Chosen by the whole name: only "particle_heart" gives the heart, any other particle gives the
  // twinkle.
  if (name == "particle_heart") {
    DrawHeart(p, {32, 34}, 60, Rgb(0xFFFFFF));
    DrawHeart(p, {32, 34}, 50, Rgb(0xFF5E8A));
    p.Circle({22, 24}, 5, vec4(1, 1, 1, 0.7f));
  } else {
    p.RadialGradient({32, 32}, 30, vec4(1, 0.97f, 0.8f, 0.6f), vec4(1, 0.9f, 0.5f, 0));
    p.Star({32, 32}, 30, 6, Rgb(0xFFF6C8));
    p.Circle({32, 32}, 6, kWhite);
  }
  return p.Finish();
}

// The room's window pane: a sky by day (sun, clouds) or by night (moon, stars).
Picture PaintWindowPane(std::string_view name, std::string_view) {
  PicturePainter p(128, 160);
  // Only this exact name is night; any other window name shows the day.
  const bool night = name == "room_window_night";
  if (night) {
    p.VerticalGradient(Rgb(0x141A3C), Rgb(0x2E3A70));
    for (int i = 0; i < 14; ++i) {
      // Rows 1, 2 and 3 of the noise give a star's x, y and size. The stars fall within x 8 to 120
      // and y 8 to 108, and stay in the same places each time.
      const float x = 8.0f + 112.0f * Noise(i, 1, 7u), y = 8.0f + 100.0f * Noise(i, 2, 7u);
      p.Circle({x, y}, 1.2f + 1.4f * Noise(i, 3, 7u), vec4(1, 1, 0.9f, 0.9f));
    }
    p.Crescent({84, 40}, 18, {8, -5}, Rgb(0xFFF3C4));
  } else {
    p.VerticalGradient(Rgb(0x7EC8F2), Rgb(0xD4EEFA));
    p.RadialGradient({92, 36}, 34, vec4(1, 0.96f, 0.7f, 0.9f), vec4(1, 0.96f, 0.7f, 0));
    p.Circle({92, 36}, 15, Rgb(0xFFE27A));
    for (const vec2 c : {vec2(34, 66), vec2(70, 96)}) {
      p.Ellipse(c, {22, 9}, vec4(1, 1, 1, 0.95f));
      p.Circle(c + vec2(-6, -7), 10, vec4(1, 1, 1, 0.95f));
      p.Circle(c + vec2(8, -5), 8, vec4(1, 1, 1, 0.95f));
    }
  }
  p.RoundRect({0, 148}, {128, 160}, 0, Rgb(night ? 0x2A2440 : 0x8FBF6A));  // the garden below the sill
  // The window's cross bars.
  p.RoundRect({60, 0}, {68, 160}, 0, Rgb(0xFFF8EE));
  // The bars are painted after the sky and the garden so that they cross both.
  p.RoundRect({0, 76}, {128, 84}, 0, Rgb(0xFFF8EE));
  return p.Finish();
}

Picture PaintCoverlet(std::string_view, std::string_view) {
  PicturePainter p(256, 256);
  p.Fill(Rgb(0xFFFFFF));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const vec2 at{64.0f * static_cast<float>(col), 64.0f * static_cast<float>(row)};
      // Every other square of 64 gets a patch with a margin of 4 on each side, which keeps it
      // clear of the seams drawn later.
      if ((row + col) % 2 == 0) p.RoundRect(at + vec2(4), at + vec2(60), 10, Rgb(0xE4EEFA));
      p.Star(at + vec2(32), 10, 4.5f, Rgb((row + col) % 2 ? 0xF7D6E0 : 0xFFF1B8));
    }
  for (int i = 1; i < 4; ++i) {  // quilting seams
    const float a = 64.0f * static_cast<float>(i);
    p.Line({a, 0}, {a, 256}, 2, Rgb(0xC9D6E8));
    p.Line({0, a}, {256, a}, 2, Rgb(0xC9D6E8));
  }
  return p.Finish();
}

Picture PaintDiaperPart(std::string_view, std::string_view rest) {
  PicturePainter p(128, 128);
  if (rest == "sparkle") {
    DrawSparkle(p, {64, 64}, 120, Rgb(0xFFF6C8));
  } else if (rest == "target") {  // where the fresh diaper goes: a dashed outline
    for (int i = 0; i < 16; ++i) {
      // A dash starts every 22.5 degrees and spans 11.25, so dashes and gaps are equally long.
      // Each one is a straight chord of a circle of radius 52.
      const float a0 = glm::two_pi<float>() * static_cast<float>(i) / 16.0f, a1 = a0 + glm::two_pi<float>() / 32.0f;
      p.Line(vec2(64) + vec2(std::cos(a0), std::sin(a0)) * 52.0f, vec2(64) + vec2(std::cos(a1), std::sin(a1)) * 52.0f, 7,
             kWhite);
    }
    DrawDiaper(p, {64, 64}, 70, vec4(1, 1, 1, 0.5f));
  } else {
    DrawDiaper(p, {64, 64}, 112, kWhite);
  }
  return p.Finish();
}

Picture PaintMilkBottle(std::string_view, std::string_view) {
  // Wrapped around a cylinder: milk up to the shoulder, a label band and measuring lines.
  PicturePainter p(128, 128);
  p.Fill(Rgb(0xFFFFFF, 0.55f));
  // The milk and the label run the full width, so each band meets itself where the picture closes
  // round the cylinder.
  p.RoundRect({0, 40}, {128, 128}, 0, Rgb(0xFFFDF6));
  p.RoundRect({0, 64}, {128, 88}, 0, Rgb(0x8EC5F2));
  // The lines lie at y 46, 56, 66 and 76. The label begins at 64, so the last two fall on it and
  // have to be drawn after it.
  for (int i = 0; i < 4; ++i) p.Line({20, 46.0f + 10.0f * static_cast<float>(i)}, {36, 46.0f + 10.0f * static_cast<float>(i)}, 2, Rgb(0x5A8FC8));
  DrawHeart(p, {84, 76}, 16, kWhite);
  return p.Finish();
}

Picture PaintStrip(std::string_view, std::string_view rest) {
  // A header (scalloped lower edge) or footer (scalloped upper edge) band.
  const bool header = rest == "header";
  PicturePainter p(512, 64);
  const vec4 band = Rgb(0xFFE3C4), edge = Rgb(0xF6B26B);
  p.RoundRect({0, header ? 0.0f : 16.0f}, {512, header ? 48.0f : 64.0f}, 0, band);
  // 17 discs spaced 32 apart run from x 0 to 512, with half a disc at either end, so strips laid
  // side by side join into an even edge. The discs are centred on the band's edge and stick out 14
  // pixels, which still fits the height of 64.
  for (int i = 0; i < 17; ++i) p.Circle({32.0f * static_cast<float>(i), header ? 48.0f : 16.0f}, 14, band);
  p.RoundRect({0, header ? 4.0f : 56.0f}, {512, header ? 8.0f : 60.0f}, 0, edge);
  return p.Finish();
}

Picture PaintShopItem(std::string_view name, std::string_view rest) {
  PicturePainter p(128, 128);
  // The tick returns early, as it has no tile behind it.
  if (rest == "tick") {
    p.Circle({64, 64}, 56, Rgb(0x4CAF50));
    DrawTick(p, {64, 66}, 72, kWhite);
    return p.Finish();
  }
  p.RoundRect({4, 4}, {124, 124}, 24, Rgb(0xFFF6E6));
  p.RoundRectOutline({4, 4}, {124, 124}, 24, 5, Rgb(0xF6B26B));
  if (rest == "buy") {
    DrawCoin(p, {64, 50}, 56);
    p.Text("BUY", {64, 100}, 3.0f, kInk);
  } else if (!DrawMotif(p, rest, {64, 64}, 84, Rgb(0x8EC5F2))) {
    p.Text(rest.empty() ? name : rest, {64, 64}, 2.5f, kInk);
  }
  return p.Finish();
}

// Each row holds a name pattern, a description and the painter. No name fits two of these
// patterns, so the order of the rows makes no difference; a new pattern that overlaps another
// would change that.
constexpr PictureFamily kFamilies[] = {
    {"progress_*", "a need bar or the experience bar, NN/20 full", PaintBar},
    {"baby_eyes_*", "eye style N", PaintEyes},
    {"eyes_*", "eye style N", PaintEyes},
    {"eye_*", "eye style N", PaintEyes},
    {"baby_hair_*", "hair style N", PaintHair},
    {"hair_*", "hair style N", PaintHair},
    {"baby_shadow", "a soft round shadow", PaintBlobShadow},
    {"daily_game_*", "the picture of a game of the day", PaintDailyGame},
    {"game_*", "a mini-game's launch tile: shooter, soccer, minefield, jumper", PaintGame},
    {"hint_*", "a hint card", PaintHint},
    {"icon_*", "a round button icon", PaintIcon},
    {"thought_*", "the baby's thought bubble: milk, diaper, fun (a rattle), sleep", PaintThought},
    {"shop_*", "a shop item tile (milk, diaper, buy) or the bought tick", PaintShopItem},
    {"diaper_*", "the diaper-change pictures: fresh, target, sparkle", PaintDiaperPart},
    {"gui_*", "a header or footer band", PaintStrip},
    {"milk_bottle", "the baby bottle's wrap", PaintMilkBottle},
    {"coverlet_cloth", "a quilted blanket", PaintCoverlet},
    {"room_floor_wood", "wooden floor planks", PaintFloor},
    {"room_wallpaper", "striped wallpaper with hearts and stars", PaintWallpaper},
    {"room_rug", "a round-patterned rug", PaintRug},
    {"bed_wood", "the bed's wood", PaintBedWood},
    {"bed_sheet", "a checked bed sheet", PaintSheet},
    {"bed_pillow", "a pillow with hearts", PaintPillow},
    {"baby_skin", "soft light skin tone (darkened by the material colour)", PaintSkin},
    {"form_panel", "a rounded interface panel", PaintFormPanel},
    {"touch_point_ring", "the ring marking a touched point", PaintTouchRing},
    {"particle_*", "a care answer's particle: heart, sparkle", PaintParticle},
    {"room_window_*", "the window's sky: day or night", PaintWindowPane},
};

}  // namespace

// The span points at the constant table above, so it stays valid for the whole run and nothing is
// copied.
std::span<const PictureFamily> RoomPictureFamilies() { return kFamilies; }

}  // namespace art
