#pragma once
// Game time and frame time. Game time is an input of the frame loop: the
// engine advances it by the frame's unscaled duration times the time scale.
// Wall-clock time is never read here.
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

class FrameTime {
 public:
  // Duration of the current frame in game seconds (unscaled x time scale).
  float frameTime() const { return frameTime_; }
  // Duration of the current frame in real seconds, ignoring the time scale.
  float unscaledFrameTime() const { return unscaledFrameTime_; }
  // Game seconds since the engine started (sum of frameTime()).
  double timeSinceStart() const { return timeSinceStart_; }
  // Real seconds since the engine started (sum of unscaledFrameTime()).
  double unscaledTimeSinceStart() const { return unscaledTimeSinceStart_; }
  // Frames completed since the engine started; the first frame is number 1.
  std::uint64_t frameCount() const { return frameCount_; }

  // Global factor from real to game time, >= 0. 0 stops game time (physics,
  // game-time waits, clips); 1 is normal speed. Negative values are taken as 0.
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

  // Frames per second the front-end aims for; -1 means "as fast as the
  // platform's default". Read by the desktop loop, ignored headless.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Called by the engine at the start of every frame. Negative durations are
  // taken as 0 so that time never runs backwards.
  void BeginFrame(float unscaledSeconds) {
    unscaledFrameTime_ = unscaledSeconds > 0.0f ? unscaledSeconds : 0.0f;
    frameTime_ = unscaledFrameTime_ * timeScale_;
    timeSinceStart_ += frameTime_;
    unscaledTimeSinceStart_ += unscaledFrameTime_;
    ++frameCount_;
  }

 private:
  float frameTime_ = 0.0f;
  float unscaledFrameTime_ = 0.0f;
  double timeSinceStart_ = 0.0;
  double unscaledTimeSinceStart_ = 0.0;
  std::uint64_t frameCount_ = 0;
  float timeScale_ = 1.0f;
  int targetFrameRate_ = -1;
};

// The whole part of a running counter (a picture animation's frames, frame
// time x frames per second added up), truncated toward zero and saturated
// to int's range; NaN gives 0. Any finite frame time, however long, thus
// gives a defined int, and an index made from it needs only a range check.
inline int WholeFrames(double counter) {
  if (std::isnan(counter)) return 0;
  if (counter >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (counter <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(counter);
}

}  // namespace platform
