#pragma once
// Pictures for the named textures that scenes use (a material's mainTexture,
// an Image's sprite), painted by our own code the first time a name is met.
//
// Names are matched against a table of families, first match first; a
// pattern ending in '*' matches every name with that prefix and the painter
// gets the rest of the name. The families:
//   progress_<bar>_<NN>  a bar NN/20 full (21 steps, 00..20). <bar> milk,
//                        diaper, fun, sleep: a square gauge filling upward;
//                        exp: a wide gauge filling rightward; any other bar
//                        a grey square gauge. No number: full.
//   [baby_]eyes_<N>      eye style N (iris colour and shape differ by N)
//   [baby_]hair_<N>      hair style N (colour and strands differ by N)
//   daily_game_<game>    the game of the day: penguin, pig, ping_pong
//   game_<game>          a mini-game's launch tile: shooter, soccer, minefield
//   hint_<what>          a hint card: coins, money, milk, diaper, no_video,
//                        coverlet; hint_finger is a pointing hand
//   icon_<what>          a round button icon: coin, milk, diaper, sleep, fun,
//                        shop, games, name, exit, close, about, rate, sound, daily, ...
//   shop_<what>          a shop tile: milk, diaper, buy; shop_tick a tick mark
//   diaper_<part>        fresh, target (dashed outline), sparkle
//   gui_header/footer    a band along the top or bottom of the screen
//   exact names          room_floor_wood, room_wallpaper, room_rug, bed_wood,
//                        bed_sheet, bed_pillow, baby_skin, baby_shadow,
//                        coverlet_cloth, milk_bottle, form_panel,
//                        touch_point_ring, blob_shadow
// Names outside a family, and parts of a family the painter does not know
// (icon_whatever), get a labelled tile showing the name: legible, never an
// error. To add pictures, add a row to the table in texture_generator.cpp.
#include <span>
#include <string_view>

#include "platform/desktop/picture.h"

namespace platform::desktop {

struct PictureFamily {
  std::string_view pattern;      // "progress_*" (prefix) or an exact name
  std::string_view description;  // one line, for tools
  // Paints the picture for `name`; `rest` is the part after the prefix
  // (empty for exact names).
  Picture (*paint)(std::string_view name, std::string_view rest);
};

// Every family, in matching order.
std::span<const PictureFamily> PictureFamilies();
// The family that paints `name`, or null when `name` gets a placeholder.
const PictureFamily* FindPictureFamily(std::string_view name);
// The picture for `name` (never empty; an empty name gives a small white picture).
Picture GeneratePicture(std::string_view name);
// The labelled tile given to unknown names.
Picture PlaceholderPicture(std::string_view name);

// The number at the end of `text` after its last '_' ("progress_milk_05"
// gives 5); -1 when there is none.
int TrailingNumber(std::string_view text);

}  // namespace platform::desktop
