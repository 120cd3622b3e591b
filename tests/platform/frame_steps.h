#pragma once
// The frame steps the engine tests run at.
namespace platform::test_steps {

// 1/64 s: an exact binary fraction, so that a sum of frames is exact and a
// clip or a sound reaches a key time on the frame, not a rounding later.
inline constexpr float kExactFrame = 1.0f / 64.0f;
// 1/60 s: a frame of a 60 Hz screen.
inline constexpr float kFrame60 = 1.0f / 60.0f;

}  // namespace platform::test_steps
