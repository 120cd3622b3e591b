#pragma once
// The balloon minefield scene, built by code: "Main Camera" (LandminesMain,
// the music, the screen fitting) carrying the bottom wall, the touch plane,
// the clouds, the pause button, the coin counter and the three forms; the
// balloon; the field generator with its mine and coin templates; the burst
// and pick-up effect templates.
//
// Geometry (world units): the field's plane is z = 0, x within +-3 for
// markers and +-4.5 for the balloon; the camera looks along +z from 10
// units in front; the menus sit 5 units in front of it; "WallCollider_Down"
// is 6 units below the camera's height and climbs with it.
#include "platform/core/engine.h"

namespace minefield {

void BuildMinefieldScene(platform::Engine& engine);

}  // namespace minefield
