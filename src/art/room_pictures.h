#pragma once
// The pictures of the room scene "Main" (and of the game menu and the daily
// reward it opens), painted by our own code the first time a name is met.
// The families, matched first to last:
//   progress_<bar>_<NN>  a bar NN/20 full (21 steps, 00..20). <bar> milk,
//                        diaper, fun, sleep: a square gauge filling upward;
//                        exp: a wide gauge filling rightward; any other bar
//                        a grey square gauge. No number: full.
//   [baby_]eyes_<N>      eye style N (iris colour and shape differ by N)
//   [baby_]hair_<N>      hair style N (colour and strands differ by N)
//   daily_game_<game>    the game of the day: penguin (the shooter and the
//                        jumper), pig (the minefield), ping_pong (soccer)
//   game_<game>          a mini-game's launch tile: shooter, soccer, minefield, jumper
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
//                        touch_point_ring
// Parts of a family the painter does not know (icon_whatever) get a tile
// with the name as text. To add pictures, add a row to the table in
// room_pictures.cpp.
#include <span>

#include "platform/desktop/picture_catalogue.h"

namespace art {

// Every family above, in matching order; lives for the program.
std::span<const platform::desktop::PictureFamily> RoomPictureFamilies();

}  // namespace art
