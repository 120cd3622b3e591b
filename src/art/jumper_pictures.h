#pragma once
// The pictures of the pillar jumper scene, painted by our own code the
// first time a name is met. The families, matched first to last:
//   jumper_flyer_<N>  the flyer, frame N of 2 (wings up, wings down)
//   exact names       jumper_sky, jumper_hills, jumper_ground (backdrop
//                     layers that repeat side by side), jumper_pillar,
//                     jumper_bird, jumper_button, jumper_board
#include <span>

#include "platform/desktop/picture_catalogue.h"

namespace art {

// Every family above, in matching order; lives for the program.
std::span<const platform::desktop::PictureFamily> JumperPictureFamilies();

}  // namespace art
