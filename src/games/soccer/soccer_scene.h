#pragma once
// The soccer table scene (build index 3, "soccer"): a pitch in the x-y
// plane seen by a perspective "Main Camera" from z = -20. Walls at the top
// and bottom, the player's paddle at x = -kPaddleX guarding the left goal,
// the computer's at +kPaddleX, three goal zones at each end, the ball at
// z = -0.4, the score labels above the pitch, the goal banner, the start
// and options buttons and the options form in front (smaller z).
//
// The walls and paddles are deeper along the ball's path than the longest
// step the ball makes between two physics steps, so it cannot pass through.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace soccer {

inline constexpr float kTableCentreY = 1.05f;                   // midway between the paddles' limits
inline constexpr float kTableTop = 4.6f, kTableBottom = -2.5f;  // inner faces of the walls
inline constexpr float kPaddleX = 8.0f;
inline constexpr float kGoalX = 9.0f;  // the goal zones start here, 2 units deep

void BuildSoccerScene(platform::Engine& engine);

// Every picture name the scene uses (for the art catalogue's checks).
std::vector<std::string> SoccerPictureNames();

}  // namespace soccer
