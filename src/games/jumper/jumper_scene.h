#pragma once
// The pillar jumper scene's builder: camera, the backdrop layers, the
// ground and ceiling triggers, the flyer, the pillar template, the records
// manager, and the interface (scores, title, prompts, start and leave
// buttons, the result board with its replay, leave and leaderboard
// buttons, the flash and the loading screen).
//
// Layout (world units): the camera looks along +z with an orthographic view
// centred on (0, kViewCentreY) kViewHalfHeight high each way; the flyer
// starts at (kPlayerX, kPlayerY); the ground trigger's top is at kGroundY,
// the ceiling's bottom at kCeilingY; a pillar's gap is kGap high, centred
// kGapAbove above the pillar's origin.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace jumper {

inline constexpr float kViewCentreY = 2.5f, kViewHalfHeight = 6.5f;
inline constexpr float kPlayerX = -2.5f, kPlayerY = 2.5f;
inline constexpr float kGroundY = -3.5f, kCeilingY = 9.5f;
inline constexpr float kGap = 3.4f, kGapAbove = 7.5f;

// Picture names of the scene, for the painter of the jumper's pictures.
std::vector<std::string> JumperPictureNames();

void BuildJumperScene(platform::Engine& engine);

}  // namespace jumper
