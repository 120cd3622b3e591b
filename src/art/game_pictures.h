#pragma once
// The game's picture catalogue: every scene family's pictures (room_pictures.h;
// each mini-game adds its own file and its row in game_pictures.cpp), in one
// matching order. Names no family knows get the engine's labelled tile.
#include <span>
#include <string_view>

#include "platform/desktop/picture_catalogue.h"

namespace art {

// Every family of every scene, in matching order; lives for the program.
std::span<const platform::desktop::PictureFamily> GamePictureFamilies();
// The family that paints `name`, or null when `name` gets a placeholder.
const platform::desktop::PictureFamily* FindGamePictureFamily(std::string_view name);
// The picture for `name` (never empty; an empty name gives a small white
// picture). This is the painter the renderer is given.
platform::desktop::Picture PaintGamePicture(std::string_view name);

}  // namespace art
