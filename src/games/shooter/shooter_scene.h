#pragma once
// The shooter scene's builder: camera, backdrop, the steering plane behind
// the play area, the templates of every flying kind, the ship, the score and
// coin labels, and the start, pause and game-over forms with their buttons.
//
// Layout (world units): the camera looks along +z with an orthographic view
// centred on (kViewCentreX, kViewCentreY); the ship stands at x = kShipX on
// the play plane z = 0; copies come in at x = 11 slightly in front of it
// (toward the camera); the forms float at z = kFormZ, in front of the play.
// Every shape is a trigger deep enough (kShapeDepth) to meet the others
// across their depth offsets.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace shooter {

inline constexpr float kShipX = -7.0f;
inline constexpr float kViewCentreX = 2.5f, kViewCentreY = 1.0f;
inline constexpr float kViewHalfHeight = 6.5f;
inline constexpr float kFormZ = -5.0f;
inline constexpr float kShapeDepth = 3.0f;

// Picture names of the scene, for the painter of the shooter's pictures.
std::vector<std::string> ShooterPictureNames();

void BuildShooterScene(platform::Engine& engine);

}  // namespace shooter
