/*
 * Draws small icons into a painter the caller owns, each placed by a centre and a size. Offsets
 * are fractions of the size, with y growing downwards, so an icon scales as a whole; shapes are
 * laid from back to front. The ink colours the main parts, while details have fixed colours or
 * shades of the ink. A lookup turns a name into one of these functions and reports whether it
 * drew. Apart from the menu button at the end, nothing here finishes a picture, so icons can be
 * drawn over other artwork.
 */
#include "art/motifs.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace art {

namespace {
using glm::vec2;
using platform::desktop::PicturePainter;
using platform::desktop::Rgb;
using platform::desktop::Shade;
// The red is shared by the gift's ribbon and the struck-out sign. The gamepad and the door write
// the same value themselves, so a change here does not reach them.
const glm::vec4 kGold = Rgb(0xF5C542), kGoldDark = Rgb(0xC8901E), kRed = Rgb(0xE0403A);
}  // namespace

void DrawBottle(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  // At size 100 the body is 42 wide, the collar about 52 and the neck 16.
  const float w = s * 0.42f;
  p.RoundRect(c + vec2(-s * 0.08f, -s * 0.5f), c + vec2(s * 0.08f, -s * 0.3f), s * 0.06f, Shade(ink, 0.85f));
  p.RoundRect(c + vec2(-w * 0.62f, -s * 0.32f), c + vec2(w * 0.62f, -s * 0.2f), s * 0.03f, Rgb(0x7FB8E8));
  p.RoundRect(c + vec2(-w * 0.5f, -s * 0.2f), c + vec2(w * 0.5f, s * 0.5f), s * 0.12f, ink);
  // Measuring marks on the left side of the body, at 0, 0.14 and 0.28 of the size below the
  // centre.
  for (int i = 0; i < 3; ++i) {
    const float y = c.y + s * (0.0f + 0.14f * static_cast<float>(i));
    p.Line({c.x - w * 0.3f, y}, {c.x - w * 0.05f, y}, s * 0.035f, Rgb(0x7FB8E8));
  }
}

void DrawDiaper(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  const float w = s * 0.5f;
  // The corners go round the outline in order; the lower ones draw in to leave the leg openings.
  p.Polygon({c + vec2(-w, -s * 0.32f), c + vec2(w, -s * 0.32f), c + vec2(w * 0.78f, s * 0.05f),
             c + vec2(w * 0.3f, s * 0.34f), c + vec2(-w * 0.3f, s * 0.34f), c + vec2(-w * 0.78f, s * 0.05f)},
            ink);
  // Drawn over the top edge and slightly wider than the body, so it reads as a waistband.
  p.RoundRect(c + vec2(-w * 1.02f, -s * 0.34f), c + vec2(w * 1.02f, -s * 0.2f), s * 0.05f, Rgb(0x8BD3C7));
  p.Circle(c + vec2(0.0f, s * 0.02f), s * 0.07f, Rgb(0xF7A8C0));
}

void DrawSmiley(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  const float r = s * 0.48f;
  p.Circle(c, r, ink);
  const glm::vec4 face = Rgb(0x5A4030);
  p.Circle(c + vec2(-r * 0.36f, -r * 0.25f), r * 0.12f, face);
  p.Circle(c + vec2(r * 0.36f, -r * 0.25f), r * 0.12f, face);
  // The mouth is an arc of eight short lines from 27 to 153 degrees. With y downwards a positive
  // sine lies below the centre, so the curve smiles.
  for (int i = 0; i < 8; ++i) {
    const float a0 = glm::pi<float>() * (0.15f + 0.7f * static_cast<float>(i) / 8.0f);
    const float a1 = glm::pi<float>() * (0.15f + 0.7f * static_cast<float>(i + 1) / 8.0f);
    p.Line(c + vec2(std::cos(a0), std::sin(a0)) * r * 0.55f, c + vec2(std::cos(a1), std::sin(a1)) * r * 0.55f,
           r * 0.12f, face);
  }
}

// The star sits at the lower right, away from the crescent's centre, which is moved left to
// balance it.
void DrawMoon(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.Crescent(c + vec2(-s * 0.05f, 0.0f), s * 0.42f, vec2(s * 0.22f, -s * 0.14f), ink);
  p.Star(c + vec2(s * 0.28f, s * 0.18f), s * 0.11f, s * 0.05f, ink);
}

// Takes no ink: a coin is gold wherever it is used.
void DrawCoin(PicturePainter& p, vec2 c, float s) {
  const float r = s * 0.48f;
  // The dark disc is the coin's thickness, showing under the lower edge. It reaches 0.52 of the
  // size below the centre, so a canvas needs a little more room than the size.
  p.Circle(c + vec2(0.0f, r * 0.08f), r, kGoldDark);
  p.Circle(c, r, kGold);
  p.Ring(c, r * 0.78f, r * 0.08f, kGoldDark);
  p.Star(c, r * 0.48f, r * 0.2f, Rgb(0xFFF1A8));
}

void DrawBag(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  // The handle goes first, so that the bag covers the ring's lower part and leaves an arch.
  p.Ring(c + vec2(0.0f, -s * 0.2f), s * 0.18f, s * 0.07f, Shade(ink, 0.7f));
  p.RoundRect(c + vec2(-s * 0.4f, -s * 0.15f), c + vec2(s * 0.4f, s * 0.48f), s * 0.08f, ink);
  p.Circle(c + vec2(0.0f, s * 0.16f), s * 0.09f, Shade(ink, 0.75f));
}

void DrawGamepad(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.RoundRect(c + vec2(-s * 0.5f, -s * 0.24f), c + vec2(s * 0.5f, s * 0.28f), s * 0.22f, ink);
  const glm::vec4 mark = Shade(ink, 0.45f);
  // Two bars crossing at the same centre make the direction pad. Their corner radius is one pixel
  // at each size, unlike the other measures.
  p.RoundRect(c + vec2(-s * 0.34f, -s * 0.04f), c + vec2(-s * 0.12f, s * 0.06f), 1.0f, mark);
  p.RoundRect(c + vec2(-s * 0.28f, -s * 0.12f), c + vec2(-s * 0.18f, s * 0.14f), 1.0f, mark);
  p.Circle(c + vec2(s * 0.2f, -s * 0.04f), s * 0.06f, Rgb(0xE0403A));
  p.Circle(c + vec2(s * 0.33f, s * 0.07f), s * 0.06f, Rgb(0x3A8EE0));
}

void DrawPencil(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  // From the writing tip at the lower left to the start of the rubber at the upper right.
  const vec2 a = c + vec2(-s * 0.36f, s * 0.36f), b = c + vec2(s * 0.3f, -s * 0.3f);
  p.Line(a + vec2(s * 0.08f, -s * 0.08f), b, s * 0.2f, ink);
  // Painted over the shaft's end, so the square line end turns into a point.
  p.Polygon({a, a + vec2(s * 0.02f, -s * 0.2f), a + vec2(s * 0.2f, -s * 0.02f)}, Rgb(0xF2D2A0));
  p.Line(b, b + vec2(s * 0.06f, -s * 0.06f), s * 0.2f, Rgb(0xF08AA0));
}

void DrawDoor(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.RoundRect(c + vec2(-s * 0.3f, -s * 0.48f), c + vec2(s * 0.22f, s * 0.48f), s * 0.05f, ink);
  p.Circle(c + vec2(s * 0.1f, 0.0f), s * 0.05f, Shade(ink, 0.5f));
  // Starts at the knob and runs past the door's right edge at 0.22, pointing the way out.
  p.Line(c + vec2(s * 0.12f, 0.0f), c + vec2(s * 0.48f, 0.0f), s * 0.08f, Rgb(0xE0403A));
}

// The ring is left unfilled, so what lies behind shows through and the ink has to stand out
// against it.
void DrawInfo(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.Ring(c, s * 0.42f, s * 0.08f, ink);
  p.Circle(c + vec2(0.0f, -s * 0.2f), s * 0.06f, ink);
  p.RoundRect(c + vec2(-s * 0.05f, -s * 0.08f), c + vec2(s * 0.05f, s * 0.26f), s * 0.03f, ink);
}

void DrawSpeaker(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.Polygon({c + vec2(-s * 0.42f, -s * 0.12f), c + vec2(-s * 0.22f, -s * 0.12f), c + vec2(0.0f, -s * 0.36f),
             c + vec2(0.0f, s * 0.36f), c + vec2(-s * 0.22f, s * 0.12f), c + vec2(-s * 0.42f, s * 0.12f)},
            ink);
  // Sound waves: the right halves of two rings.
  p.Clip(c + vec2(s * 0.08f, -s * 0.5f), c + vec2(s * 0.5f, s * 0.5f));
  // The rings are centred just left of the clip's edge, so their left parts are cut off and arcs
  // remain. The outer one reaches 0.41 of the size, inside the clip.
  p.Ring(c + vec2(s * 0.02f, 0.0f), s * 0.2f, s * 0.06f, ink);
  p.Ring(c + vec2(s * 0.02f, 0.0f), s * 0.36f, s * 0.06f, ink);
  // Needed before returning: the muted speaker draws its strike next, and that would be cut to the
  // same area.
  p.Unclip();
}

void DrawGift(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.RoundRect(c + vec2(-s * 0.4f, -s * 0.12f), c + vec2(s * 0.4f, s * 0.46f), s * 0.04f, ink);
  p.RoundRect(c + vec2(-s * 0.46f, -s * 0.26f), c + vec2(s * 0.46f, -s * 0.08f), s * 0.04f, Shade(ink, 0.85f));
  // After the box and the lid, so the ribbon crosses both without a break.
  p.RoundRect(c + vec2(-s * 0.07f, -s * 0.26f), c + vec2(s * 0.07f, s * 0.46f), 0.0f, kRed);
  p.Ellipse(c + vec2(-s * 0.14f, -s * 0.33f), vec2(s * 0.14f, s * 0.08f), kRed);
  p.Ellipse(c + vec2(s * 0.14f, -s * 0.33f), vec2(s * 0.14f, s * 0.08f), kRed);
}

// Two discs make the lobes and a triangle the point. The triangle starts at -0.04, inside the
// discs, to hide the joins.
void DrawHeart(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.Circle(c + vec2(-s * 0.2f, -s * 0.12f), s * 0.24f, ink);
  p.Circle(c + vec2(s * 0.2f, -s * 0.12f), s * 0.24f, ink);
  p.Polygon({c + vec2(-s * 0.43f, -s * 0.04f), c + vec2(s * 0.43f, -s * 0.04f), c + vec2(0.0f, s * 0.44f)}, ink);
}

void DrawCamera(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.RoundRect(c + vec2(-s * 0.46f, -s * 0.24f), c + vec2(s * 0.2f, s * 0.26f), s * 0.08f, ink);
  // Starts 0.02 to the right of the body, which leaves a thin gap between the two.
  p.Polygon({c + vec2(s * 0.22f, 0.0f), c + vec2(s * 0.48f, -s * 0.2f), c + vec2(s * 0.48f, s * 0.2f)}, ink);
  p.Circle(c + vec2(-s * 0.13f, 0.0f), s * 0.11f, Shade(ink, 0.5f));
}

void DrawPeople(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  for (float side : {-1.0f, 1.0f}) {
    // At 0.2 either side, with shoulders 0.2 out from there, the two figures just meet in the
    // middle.
    const vec2 at = c + vec2(side * s * 0.2f, 0.0f);
    p.Circle(at + vec2(0.0f, -s * 0.2f), s * 0.15f, ink);
    p.RoundRect(at + vec2(-s * 0.2f, 0.0f), at + vec2(s * 0.2f, s * 0.42f), s * 0.16f, ink);
  }
}

void DrawBubble(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.RoundRect(c + vec2(-s * 0.46f, -s * 0.36f), c + vec2(s * 0.46f, s * 0.22f), s * 0.18f, ink);
  // The tail begins at 0.18, above the bubble's lower edge at 0.22, so no seam shows.
  p.Polygon({c + vec2(-s * 0.2f, s * 0.18f), c + vec2(-s * 0.3f, s * 0.44f), c + vec2(s * 0.02f, s * 0.18f)}, ink);
  for (int i = -1; i <= 1; ++i) p.Circle(c + vec2(s * 0.2f * static_cast<float>(i), -s * 0.07f), s * 0.06f, Shade(ink, 0.5f));
}

void DrawBlanket(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.RoundRect(c + vec2(-s * 0.48f, -s * 0.3f), c + vec2(s * 0.48f, s * 0.36f), s * 0.1f, ink);
  // The folded-over top, in a darker shade across the same width.
  p.RoundRect(c + vec2(-s * 0.48f, -s * 0.3f), c + vec2(s * 0.48f, -s * 0.12f), s * 0.08f, Shade(ink, 0.8f));
  for (int i = -1; i <= 1; ++i)
    p.Line(c + vec2(s * 0.3f * static_cast<float>(i), -s * 0.05f), c + vec2(s * 0.3f * static_cast<float>(i), s * 0.3f),
           s * 0.03f, Shade(ink, 0.85f));
}

void DrawFinger(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  // A hand pointing up: the index finger raised at the left of the fist,
  // three folded fingers along its top, the thumb across its front.
  const glm::vec4 edge = Shade(ink, 0.7f);
  // Corners and radius are in units of the size. A copy two pixels larger in the edge colour goes
  // under each part, so a part outlines itself against the ones drawn before it. The two pixels do
  // not scale.
  const auto part = [&](vec2 lo, vec2 hi, float r) {
    p.RoundRect(c + lo * s - 2.0f, c + hi * s + 2.0f, r * s + 2.0f, edge);
    p.RoundRect(c + lo * s, c + hi * s, r * s, ink);
  };
  part({-0.3f, -0.5f}, {-0.1f, 0.1f}, 0.1f);     // index finger
  part({-0.32f, -0.02f}, {0.3f, 0.48f}, 0.14f);  // fist
  // Each is 0.13 wide and starts where the last one ended: -0.06, 0.07 and 0.20.
  for (int i = 0; i < 3; ++i) {                   // folded fingers
    const float x = -0.06f + 0.13f * static_cast<float>(i);
    part({x, -0.1f}, {x + 0.13f, 0.12f}, 0.06f);
  }
  // Last, so its outline crosses the fist.
  part({-0.28f, 0.18f}, {0.14f, 0.32f}, 0.07f);  // thumb
}

void DrawTick(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  // Both strokes share the point at the bottom, so the corner stays closed.
  p.Line(c + vec2(-s * 0.36f, 0.0f), c + vec2(-s * 0.1f, s * 0.28f), s * 0.16f, ink);
  p.Line(c + vec2(-s * 0.1f, s * 0.28f), c + vec2(s * 0.4f, -s * 0.32f), s * 0.16f, ink);
}

void DrawCross(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.Line(c + vec2(-s * 0.3f, -s * 0.3f), c + vec2(s * 0.3f, s * 0.3f), s * 0.16f, ink);
  p.Line(c + vec2(-s * 0.3f, s * 0.3f), c + vec2(s * 0.3f, -s * 0.3f), s * 0.16f, ink);
}

// One large star with two small ones at opposite corners, all in the ink.
void DrawSparkle(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  p.Star(c, s * 0.45f, s * 0.12f, ink);
  p.Star(c + vec2(s * 0.32f, -s * 0.3f), s * 0.14f, s * 0.05f, ink);
  p.Star(c + vec2(-s * 0.32f, s * 0.3f), s * 0.12f, s * 0.04f, ink);
}

void DrawNoCross(PicturePainter& p, vec2 c, float s) {
  p.Ring(c, s * 0.45f, s * 0.1f, kRed);
  // The ends lie about 0.42 from the centre, within the ring's band of 0.40 to 0.50, so the bar
  // joins the ring.
  p.Line(c + vec2(-s * 0.3f, -s * 0.3f), c + vec2(s * 0.3f, s * 0.3f), s * 0.1f, kRed);
}

namespace {

// The speaker struck through: the sound is off.
void DrawMutedSpeaker(PicturePainter& p, vec2 c, float s, glm::vec4 ink) {
  DrawSpeaker(p, c, s, ink);
  // After the speaker, so the sign lies on top; it stays red whatever the ink.
  DrawNoCross(p, c, s);
}

}  // namespace

// Names must match exactly, case included. For an unknown name nothing is drawn and false comes
// back, so the caller can put something else there.
bool DrawMotif(PicturePainter& p, std::string_view name, vec2 c, float s, glm::vec4 ink) {
  using Draw = void (*)(PicturePainter&, vec2, float, glm::vec4);
  struct Entry {
    std::string_view name;
    Draw draw;
  };
  // Several names may share a drawing. A new motif needs a function with the common signature and
  // a row here.
  static constexpr Entry kMotifs[] = {
      {"milk", DrawBottle},     {"bottle", DrawBottle},    {"diaper", DrawDiaper},     {"fun", DrawSmiley},
      {"play", DrawSmiley},     {"sleep", DrawMoon},       {"bed", DrawMoon},          {"shop", DrawBag},
      {"store", DrawBag},       {"games", DrawGamepad},    {"game", DrawGamepad},      {"name", DrawPencil},
      {"exit", DrawDoor},       {"quit", DrawDoor},        {"about", DrawInfo},        {"info", DrawInfo},
      {"privacy", DrawInfo},    {"sound", DrawSpeaker},    {"mute", DrawMutedSpeaker}, {"daily", DrawGift},
      {"gift", DrawGift},       {"rate", DrawHeart},       {"love", DrawHeart},        {"video", DrawCamera},
      {"visit", DrawPeople},    {"invite", DrawPeople},    {"friends", DrawPeople},    {"chat", DrawBubble},
      {"blanket", DrawBlanket}, {"coverlet", DrawBlanket}, {"finger", DrawFinger},     {"tick", DrawTick},
      {"check", DrawTick},      {"sparkle", DrawSparkle},  {"star", DrawSparkle},      {"close", DrawCross},
  };
  // Handled apart because DrawCoin takes no ink and so does not fit the table's function type; the
  // caller's ink is ignored.
  if (name == "coin" || name == "coins" || name == "money") {
    DrawCoin(p, c, s);
    return true;
  }
  for (const Entry& e : kMotifs)
    if (e.name == name) {
      e.draw(p, c, s, ink);
      return true;
    }
  return false;
}

// A blank 260 by 100 button with a paler band across its upper half, left white and without a
// label.
platform::desktop::Picture MenuButtonPicture() {
  PicturePainter p(260, 100);
  p.RoundRect({2, 2}, {258, 98}, 30, glm::vec4(1, 1, 1, 0.95f));
  p.RoundRect({8, 8}, {252, 52}, 24, glm::vec4(1, 1, 1, 0.35f));
  return p.Finish();
}

}  // namespace art
