#pragma once
// Names and numbers the jumper's components and its builder share.
#include <string_view>

namespace jumper {

// Objects found by name.
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kPillarPart = "pillar";  // trigger parts of the pillar template
inline constexpr std::string_view kLoading = "Loading";
inline constexpr int kRoomScene = 1;

// The flyer's jump: an upward force in newtons acting for one physics step,
// given only at or below kJumpCeiling (world y).
inline constexpr float kJumpForce = 500.0f;
inline constexpr float kJumpCeiling = 8.0f;
// Below kDiveHeight (world y) the flyer points down at kDiveAngle degrees;
// above it the tilt is kTiltPerSpeed degrees per m/s of vertical speed.
inline constexpr float kDiveHeight = -2.0f;
inline constexpr float kDiveAngle = -60.0f;
inline constexpr float kTiltPerSpeed = 2.0f;
// The backdrop's travel speed grows by kSpeedStep per reference frame
// (1 / kReferenceFps s), whatever the real frame rate, up to 1.
inline constexpr float kSpeedStep = 0.01f;
inline constexpr float kReferenceFps = 60.0f;

// Pillars: created at x = kPillarSpawnX, at y = -r with r uniform in
// [kPillarLowest, kPillarHighest]; they score below x = kPillarScoreX and
// are removed below x = kPillarGoneX.
inline constexpr float kPillarSpawnX = 5.0f;
inline constexpr float kPillarLowest = 1.0f, kPillarHighest = 7.0f;
inline constexpr float kPillarScoreX = -3.0f;
inline constexpr float kPillarGoneX = -5.0f;

// Backdrop layers repeat every kScrollPeriod world units.
inline constexpr int kScrollPeriod = 32;

}  // namespace jumper
