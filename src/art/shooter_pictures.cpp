/*
 * Paints the sprites of the space shooter, each one from shapes laid over one another in call
 * order on its own PicturePainter canvas. The table at the end ties name patterns to painters, and
 * a painter gets its frame or variant from the number that ends the name. Painters share no
 * changing state: random-looking details come from a seed local to the call, so the same name
 * gives the same picture again.
 */
#include "art/shooter_pictures.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "art/motifs.h"
#include "platform/desktop/picture_catalogue.h"
#include "platform/desktop/picture_painter.h"

namespace art {

namespace {

using glm::vec2;
using glm::vec4;
using platform::desktop::NameHash;
using platform::desktop::Picture;
using platform::desktop::PicturePainter;
using platform::desktop::Rgb;
using platform::desktop::Shade;
using platform::desktop::TrailingNumber;

constexpr float kPi = 3.14159265f;
const vec4 kWhite{1.0f};

// A number in [0, 1) from a seed: stars and craters land in the same place on every run.
float Scatter(std::uint32_t& seed) {
  // Unsigned arithmetic wraps at 2^32, which this generator relies on. The seed is advanced in
  // place, so adding or moving a call shifts every later draw of that picture.
  seed = seed * 1664525u + 1013904223u;
  // Dropping the low 8 bits leaves 24, which a float holds exactly, so the largest result stays
  // below 1.
  return static_cast<float>(seed >> 8) / 16777216.0f;
}

// Frames face +x (right): the ship flies toward the spawn line.
Picture Ship(std::string_view name, std::string_view) {
  // A negative TrailingNumber counts as frame 0.
  const int frame = TrailingNumber(name) < 0 ? 0 : TrailingNumber(name);
  PicturePainter p(192, 116);
  // One sine cycle spans eight frames, so the loop closes without a jump: the flame is 26 long at
  // frame 0, 36 at frame 2 and 16 at frame 6.
  const float flame = 26.0f + 10.0f * std::sin(static_cast<float>(frame) * kPi / 4.0f);
  p.Polygon({{44, 44}, {44, 72}, {44 - flame, 58}}, Rgb(0xFF7A1A, 0.9f));
  p.Polygon({{44, 50}, {44, 66}, {44 - flame * 0.6f, 58}}, Rgb(0xFFE27A));
  p.Polygon({{60, 40}, {30, 6}, {92, 40}}, Rgb(0xC2303A));
  p.Polygon({{60, 76}, {30, 110}, {92, 76}}, Rgb(0xC2303A));
  // The hull goes on after the wings to cover their roots; the darker polygon that follows shades
  // one side of it.
  p.Polygon({{40, 40}, {150, 48}, {184, 58}, {150, 68}, {40, 76}}, Rgb(0xE8ECF5));
  p.Polygon({{40, 62}, {150, 68}, {184, 58}, {150, 76}, {40, 76}}, Rgb(0xAEB6C8));
  p.Ellipse({128, 56}, {20, 9}, Rgb(0x4FB4FF));
  p.Ellipse({124, 53}, {8, 3}, vec4(1, 1, 1, 0.7f));
  p.Line({64, 58}, {108, 58}, 3, Rgb(0xC2303A));
  return p.Finish();
}

// Frames face -x (left): enemies come toward the ship.
Picture Enemy(std::string_view name, std::string_view) {
  const int frame = TrailingNumber(name) < 0 ? 0 : TrailingNumber(name);
  PicturePainter p(176, 120);
  p.Polygon({{12, 60}, {70, 20}, {150, 28}, {168, 60}, {150, 92}, {70, 100}}, Rgb(0x5B2A86));
  p.Polygon({{40, 60}, {84, 36}, {140, 44}, {150, 60}}, Rgb(0x8C4FC4));
  p.Polygon({{96, 24}, {130, 2}, {140, 30}}, Rgb(0x3E1C5E));
  p.Polygon({{96, 96}, {130, 118}, {140, 90}}, Rgb(0x3E1C5E));
  p.Ellipse({62, 60}, {18, 12}, Rgb(0x8CFF6A));
  for (int i = 0; i < 4; ++i) {
    // One lamp of four is lit per frame. Frame 0 lights i = 0, frame 1 lights i = 3 and frame 2
    // lights i = 2, so the light runs toward the nose.
    const bool lit = (i + frame) % 4 == 0;
    p.Circle({96.0f + 16.0f * static_cast<float>(i), 78}, 5, lit ? Rgb(0xFFEE58) : Rgb(0x2A1240));
  }
  return p.Finish();
}

Picture Explosion(std::string_view name, std::string_view) {
  const int frame = TrailingNumber(name) < 0 ? 0 : TrailingNumber(name);
  // The divisor is the last frame's number. Past frame 8, t would exceed 1 and fade would turn
  // negative.
  const float t = static_cast<float>(frame) / 8.0f;  // 0 .. 1 over the nine frames
  PicturePainter p(128, 128);
  // The square root makes the fireball grow fast and then slow down, while fade drops late. At
  // frame 4, r is about 49 of its final 62 and fade is still 0.75; at frame 8 fade is 0.
  const float r = 18.0f + 44.0f * std::sqrt(t);
  const float fade = 1.0f - t * t;
  p.RadialGradient({64, 64}, r, Rgb(0xFFF6C0, fade), Rgb(0xFF5A1A, 0.0f));
  p.Circle({64, 64}, r * 0.7f, Rgb(0xFF8A26, 0.8f * fade));
  p.Circle({64, 64}, r * 0.4f, Rgb(0xFFF1A0, fade));
  // The seed is the same for all frames, so each spark keeps its angle and its share of r, and
  // flies straight outward as r grows.
  std::uint32_t seed = 77;
  for (int i = 0; i < 10; ++i) {
    const float a = 2.0f * kPi * Scatter(seed);
    const float d = r * (0.6f + 0.5f * Scatter(seed));
    p.Circle({64 + d * std::cos(a), 64 + d * std::sin(a)}, 3.0f + 4.0f * (1.0f - t), Rgb(0xFFC04A, fade));
  }
  if (frame >= 5) p.Ring({64, 64}, r * 1.05f, 3, Rgb(0x9A9AA8, 0.5f * fade));
  return p.Finish();
}

Picture Space(std::string_view name, std::string_view) {
  const int n = TrailingNumber(name) < 0 ? 0 : TrailingNumber(name);
  // Variants repeat their colour every three numbers; n is never negative here, so n % 3 is a
  // valid index.
  const std::uint32_t nebulae[] = {0x6A2CA0, 0x1E6A8C, 0xA03050};
  PicturePainter p(512, 288);
  p.VerticalGradient(Rgb(0x05061A), Rgb(0x0B1030));
  // Hashing the whole name lets backdrops of one colour, such as numbers 0 and 3, differ in their
  // stars and clouds.
  std::uint32_t seed = NameHash(name);
  const vec4 cloud = Rgb(nebulae[n % 3], 0.35f);
  for (int i = 0; i < 5; ++i) {
    // Braces evaluate left to right, so x takes the first draw and y the second. Plain function
    // arguments would leave that order open.
    const vec2 at{60.0f + 400.0f * Scatter(seed), 40.0f + 200.0f * Scatter(seed)};
    // The outer colour is the same hue at zero alpha, so a cloud melts into the sky without a
    // visible edge.
    p.RadialGradient(at, 70.0f + 80.0f * Scatter(seed), cloud, Rgb(nebulae[n % 3], 0.0f));
  }
  for (int i = 0; i < 220; ++i) {
    const vec2 at{512.0f * Scatter(seed), 288.0f * Scatter(seed)};
    // Multiplying two draws favours small values, giving many faint specks and few stars near the
    // upper limit of 1.9.
    const float size = 0.5f + 1.4f * Scatter(seed) * Scatter(seed);
    p.Circle(at, size, vec4(1, 1, 0.9f, 0.4f + 0.6f * Scatter(seed)));
  }
  for (int i = 0; i < 6; ++i) p.Star({512.0f * Scatter(seed), 288.0f * Scatter(seed)}, 5, 1.5f, Rgb(0xFFF3B0));
  if (n % 3 == 1) p.Circle({420, 70}, 34, Rgb(0xC98A4A));  // a far planet
  return p.Finish();
}

Picture Asteroid(std::string_view name, std::string_view) {
  std::uint32_t seed = NameHash(name);
  PicturePainter p(128, 128);
  // Brightness varies from 0.8 to 1.2 of the base colour. This is the first draw, ahead of those
  // for the outline.
  const vec4 rock = Shade(Rgb(0x8A7B6C), 0.8f + 0.4f * Scatter(seed));
  // A lumpy outline: overlapping discs around the centre.
  for (int i = 0; i < 9; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / 9.0f;
    // A centre lies at most 32 out with a radius of at most 32, so the outline stays within 64 of
    // the middle and fits the canvas.
    const float d = 22.0f + 10.0f * Scatter(seed);
    p.Circle({64 + d * std::cos(a), 64 + d * std::sin(a)}, 24.0f + 8.0f * Scatter(seed), rock);
  }
  // Fills the middle: a disc 32 out with a radius of 24 would stop 8 short of the centre.
  p.Circle({64, 64}, 36, rock);
  p.Circle({54, 50}, 26, Shade(rock, 1.15f));
  for (int i = 0; i < 5; ++i) {
    const vec2 at{36.0f + 56.0f * Scatter(seed), 36.0f + 56.0f * Scatter(seed)};
    const float r = 4.0f + 7.0f * Scatter(seed);
    p.Circle(at, r, Shade(rock, 0.65f));
    // The lighter floor is shifted toward the rock's highlight, leaving a thicker dark rim on the
    // far side that reads as depth.
    p.Circle(at + vec2(-1.5f, -1.5f), r * 0.6f, Shade(rock, 0.8f));
  }
  return p.Finish();
}

Picture Bullet() {
  PicturePainter p(96, 32);
  p.RoundRect({4, 8}, {92, 24}, 8, Rgb(0x46F0FF, 0.5f));
  // The core sits nearer the right end of the glow, 4 from it against 10 on the left, so the shot
  // seems to lead toward +x. EnemyBullet is weighted the other way.
  p.RoundRect({14, 12}, {88, 20}, 4, Rgb(0xDFFFFF));
  return p.Finish();
}

Picture EnemyBullet() {
  PicturePainter p(96, 32);
  p.RoundRect({4, 8}, {92, 24}, 8, Rgb(0xFF3050, 0.55f));
  p.RoundRect({8, 12}, {80, 20}, 4, Rgb(0xFFD0D8));
  return p.Finish();
}

// Four rockets in a column, flying right.
Picture Rockets() {
  PicturePainter p(96, 176);
  for (int i = 0; i < 4; ++i) {
    // Rows fall at 22, 66, 110 and 154. Fins reach 14 to either side, so neighbours keep 16 apart
    // and the last ends at 168 of 176.
    const float y = 22.0f + 44.0f * static_cast<float>(i);
    p.Polygon({{2, y - 5}, {2, y + 5}, {16, y}}, Rgb(0xFFB02E));
    p.RoundRect({16, y - 7}, {74, y + 7}, 5, Rgb(0xE0E4EC));
    p.Polygon({{74, y - 7}, {92, y}, {74, y + 7}}, Rgb(0xE23B3B));
    p.Polygon({{18, y - 7}, {10, y - 14}, {30, y - 7}}, Rgb(0xE23B3B));
    p.Polygon({{18, y + 7}, {10, y + 14}, {30, y + 7}}, Rgb(0xE23B3B));
  }
  return p.Finish();
}

Picture Coin() {
  PicturePainter p(96, 96);
  DrawCoin(p, {48, 48}, 84);
  return p.Finish();
}

// A power-up capsule: the rocket's is orange with a rocket, the shield's blue with a shield.
Picture PowerUp(bool rocket) {
  PicturePainter p(112, 112);
  const vec4 tone = rocket ? Rgb(0xFF8A1A) : Rgb(0x2E9BFF);
  p.Circle({56, 56}, 52, Shade(tone, 0.6f));
  p.Circle({56, 56}, 46, tone);
  p.Ring({56, 56}, 46, 4, kWhite);
  if (rocket) {
    p.Polygon({{30, 66}, {30, 46}, {16, 56}}, Rgb(0xFFE27A));
    p.RoundRect({30, 46}, {74, 66}, 8, kWhite);
    p.Polygon({{74, 46}, {94, 56}, {74, 66}}, Rgb(0xE23B3B));
  } else {
    p.Polygon({{56, 22}, {84, 32}, {80, 64}, {56, 90}, {32, 64}, {28, 32}}, kWhite);
    // Covers only one half of the white shield, from x = 56 on, to give it a folded face.
    p.Polygon({{56, 32}, {74, 38}, {71, 62}, {56, 78}}, Rgb(0x9FD4FF));
  }
  return p.Finish();
}

Picture Shield() {
  PicturePainter p(160, 160);
  // Nearly clear at the centre and denser at the rim, so whatever lies behind stays visible
  // through the bubble.
  p.RadialGradient({80, 80}, 78, Rgb(0x4FC3FF, 0.05f), Rgb(0x4FC3FF, 0.45f));
  p.Ring({80, 80}, 74, 4, Rgb(0xB8ECFF, 0.9f));
  p.Ellipse({56, 48}, {18, 10}, vec4(1, 1, 1, 0.35f));
  return p.Finish();
}

Picture Pause() {
  PicturePainter p(96, 96);
  p.Circle({48, 48}, 44, Rgb(0x1C2240, 0.85f));
  p.Ring({48, 48}, 44, 4, kWhite);
  p.RoundRect({32, 28}, {44, 68}, 3, kWhite);
  p.RoundRect({52, 28}, {64, 68}, 3, kWhite);
  return p.Finish();
}

Picture Panel() {
  PicturePainter p(256, 192);
  p.RoundRect({2, 2}, {254, 190}, 22, Rgb(0x10163A, 0.88f));
  p.RoundRectOutline({2, 2}, {254, 190}, 22, 4, Rgb(0x6EC6FF, 0.9f));
  return p.Finish();
}

// Picks a painter by exact name, and whatever is not listed falls through to the panel. A new
// table row that points here needs its own test, or it will show the panel.
Picture Named(std::string_view name, std::string_view) {
  if (name == "shooter_bullet") return Bullet();
  if (name == "shooter_rockets") return Rockets();
  if (name == "shooter_coin") return Coin();
  if (name == "shooter_power_rocket") return PowerUp(true);
  if (name == "shooter_power_shield") return PowerUp(false);
  if (name == "shooter_shield") return Shield();
  if (name == "shooter_pause") return Pause();
  if (name == "shooter_button") return MenuButtonPicture();
  return Panel();
}

// Gives EnemyBullet the two-argument form that the table's painters share.
Picture EnemyShot(std::string_view, std::string_view) { return EnemyBullet(); }

}  // namespace

std::span<const platform::desktop::PictureFamily> ShooterPictureFamilies() {
  // Order matters: shooter_enemy_bullet must stay ahead of shooter_enemy_*, whose pattern also
  // fits it. The array is static because the returned span only refers to it.
  static constexpr platform::desktop::PictureFamily kFamilies[] = {
      {"shooter_ship_*", "the player's ship, frame N of 8", Ship},
      {"shooter_enemy_bullet", "an enemy's shot", EnemyShot},
      {"shooter_enemy_*", "an enemy ship, frame N of 4", Enemy},
      {"shooter_explosion_*", "an explosion, frame N of 9", Explosion},
      {"shooter_space_*", "a starfield backdrop with a nebula", Space},
      {"shooter_asteroid_*", "a cratered rock", Asteroid},
      {"shooter_bullet", "the ship's shot", Named},
      {"shooter_rockets", "a volley of four rockets", Named},
      {"shooter_coin", "a coin to shoot", Named},
      {"shooter_power_rocket", "the rocket power-up", Named},
      {"shooter_power_shield", "the shield power-up", Named},
      {"shooter_shield", "the ship's shield bubble", Named},
      {"shooter_pause", "the pause button", Named},
      {"shooter_button", "a menu button (tinted by its renderer)", Named},
      {"shooter_panel", "a menu form's panel", Named},
  };
  return kFamilies;
}

}  // namespace art
