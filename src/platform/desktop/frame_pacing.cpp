/*
 * Holds the pure arithmetic of frame timing, with no clock or state of its own.
 */
#include "platform/desktop/frame_pacing.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

double ClampFrameSeconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return 0.0;
  return std::min(seconds, kMaxFrameSeconds);
}

int SwapIntervalFor(int targetFps, int refreshHz) {
  if (targetFps <= 0 || refreshHz <= 0 || targetFps >= refreshHz) return 1;
  // The nearest whole interval, halves rounded up: 144 Hz at 60 fps is 2.4, so 2; 60 Hz at 40 fps
  // is 1.5, also 2.
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(refreshHz) / targetFps)));
}

double FrameBudgetSeconds(int targetFps) { return 1.0 / (targetFps > 0 ? targetFps : 60); }

}  // namespace platform::desktop
