#pragma once
// The pictures of the baby's face and clothes, painted by our own code.
// Most sit on the front of a small sphere, whose picture wraps all the way
// round it: the front half shows the middle half of the picture's width
// (x 0.25..0.75) over its whole height, so shapes are drawn half as wide as
// they should look. The families:
//   baby_face_<mood>     the head's skin with the face of a mood: content,
//                        smile, giggle, sad, asleep (any other: content),
//                        brows, nose, blush and mouth, tinted by the skin
//                        colour; 512 x 256, the front in the middle column
//   baby_eyelid_<kind>   closed (a lash line curving down, for sleep and
//                        blinks) or happy (an arc curving up, for a giggle),
//                        on skin, tinted by the skin colour
//   exact names          baby_romper (a star print, tinted by the romper's
//                        colour), baby_diaper_cloth (a white diaper with a
//                        waistband)
#include <span>

#include "platform/desktop/picture_catalogue.h"
#include "platform/desktop/picture_painter.h"

namespace art {

// The skin's warm ground (a gradient, light at the top), which the skin
// colour darkens: shared by every skin picture.
void PaintSkinGround(platform::desktop::PicturePainter& p);

// Every family above, in matching order; lives for the program.
std::span<const platform::desktop::PictureFamily> BabyPictureFamilies();

}  // namespace art
