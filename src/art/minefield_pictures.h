#pragma once
// The pictures of the balloon minefield scene, painted by our own code the
// first time a name is met. Exact names:
//   minefield_sky      the climbing sky: deep blue above, pale at the horizon
//   minefield_cloud    a soft white cloud (mirrored by the scene at will)
//   minefield_balloon  the red balloon with its shine, knot and string
//   minefield_mine     a dark sea mine with spikes and a red warning light
//   minefield_coin     a gold coin
//   minefield_boom     the burst: a ragged orange flash with shreds
//   minefield_sparkle  a coin's pick-up: a golden star burst
//   minefield_pause    the pause button
//   minefield_button   a menu button (tinted by the scene)
//   minefield_panel    a form's panel
#include <span>

#include "platform/desktop/picture_catalogue.h"

namespace art {

// Every family above; lives for the program.
std::span<const platform::desktop::PictureFamily> MinefieldPictureFamilies();

}  // namespace art
