#pragma once
// The pictures of the baby's face and clothes, painted by our own code.
// Most sit on the front of a small sphere, whose picture wraps all the way
// round it: the front half shows the middle half of the picture's width
// (x 0.25..0.75) over its whole height, so shapes are drawn half as wide as
// they should look. The families:
//   baby_mouth_<mood>    content, smile, giggle, sad, asleep: the mouth on
//                        a clear ground (any other mood: content)
//   baby_eyelid_<kind>   closed (a lash line curving down, for sleep and
//                        blinks) or happy (an arc curving up, for a giggle),
//                        on skin, tinted by the skin colour
//   exact names          baby_cheek (a soft pink blush, clear at its rim),
//                        baby_romper (a star print, tinted by the romper's
//                        colour), baby_diaper_cloth (a white diaper with a
//                        waistband)
#include <span>

#include "platform/desktop/picture_catalogue.h"

namespace art {

// Every family above, in matching order; lives for the program.
std::span<const platform::desktop::PictureFamily> BabyPictureFamilies();

}  // namespace art
