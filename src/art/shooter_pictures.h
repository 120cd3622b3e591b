#pragma once
// The pictures of the space shooter scene, painted by our own code the
// first time a name is met. The families, matched first to last:
//   shooter_ship_<N>       the player's ship, frame N of 8 (the exhaust flickers)
//   shooter_enemy_bullet   an enemy's red shot
//   shooter_enemy_<N>      an enemy ship, frame N of 4 (its lights blink)
//   shooter_explosion_<N>  an explosion, frame N of 9 (a fireball that swells and fades)
//   shooter_space_<N>      a backdrop: a starfield with a nebula of its own colour
//   shooter_asteroid_<N>   a cratered rock, shape and tone by N
//   exact names            shooter_bullet, shooter_rockets, shooter_coin,
//                          shooter_power_rocket, shooter_power_shield,
//                          shooter_shield, shooter_pause, shooter_button,
//                          shooter_panel
#include <span>

#include "platform/desktop/picture_catalogue.h"

namespace art {

// Every family above, in matching order; lives for the program.
std::span<const platform::desktop::PictureFamily> ShooterPictureFamilies();

}  // namespace art
