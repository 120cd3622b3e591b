#pragma once
// The pictures of the soccer table scene, painted by our own code the first
// time a name is met. The families, matched first to last:
//   soccer_kick_left_<N>   the player's paddle (blue), kick frame N of 5 (the boot swings)
//   soccer_kick_right_<N>  the computer's paddle (red), kick frame N of 5
//   soccer_hit_<N>         the hit flash, frame N of 9 (a ring that widens and fades)
//   exact names            soccer_pitch, soccer_wall, soccer_goal, soccer_ball,
//                          soccer_goal_banner, soccer_button, soccer_panel
#include <span>

#include "platform/desktop/picture_catalogue.h"

namespace art {

// Every family above, in matching order; lives for the program.
std::span<const platform::desktop::PictureFamily> SoccerPictureFamilies();

}  // namespace art
