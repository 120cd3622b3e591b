#pragma once
// Small pictograms the game's pictures combine into bars, icons and hint
// cards. Each is drawn centred on `c`, about `s` pixels tall, mostly in
// `ink` (its own accent colours where a thing has them, like a coin's gold).
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/desktop/picture_painter.h"

namespace art {

using platform::desktop::PicturePainter;

void DrawBottle(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawDiaper(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawSmiley(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawMoon(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawCoin(PicturePainter& p, glm::vec2 c, float s);
void DrawBag(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawGamepad(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawPencil(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawDoor(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawInfo(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawSpeaker(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawGift(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawHeart(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawCamera(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawPeople(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawBubble(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawBlanket(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawFinger(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawTick(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
void DrawCross(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);  // a close button's x
void DrawSparkle(PicturePainter& p, glm::vec2 c, float s, glm::vec4 ink);
// A red "not available" cross over whatever is under it.
void DrawNoCross(PicturePainter& p, glm::vec2 c, float s);

// A white menu button with a soft highlight, 260 x 100 (its renderer tints it).
platform::desktop::Picture MenuButtonPicture();

// The motif called `name` ("milk", "coin", "shop"...); false when there is none.
bool DrawMotif(PicturePainter& p, std::string_view name, glm::vec2 c, float s, glm::vec4 ink);

}  // namespace art
