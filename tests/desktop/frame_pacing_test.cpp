// Frame times handed to the engine and the swap interval for a target rate.
#include "platform/desktop/frame_pacing.h"

#include <limits>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

// Runs tables of awkward inputs through the frame-time clamp and the swap-interval choice. A time
// that is negative or not finite becomes 0 and a long one the cap, so infinity gives 0 and not
// kMaxFrameSeconds.
TEST(FramePacing, ClampsStallsAndNonsense) {
  const std::pair<double, double> cases[] = {
      {1.0 / 60.0, 1.0 / 60.0},
      {5.0, kMaxFrameSeconds},  // a stall
      {-0.01, 0.0},
      {std::numeric_limits<double>::quiet_NaN(), 0.0},
      {std::numeric_limits<double>::infinity(), 0.0},
  };
  for (const auto& [in, out] : cases) EXPECT_DOUBLE_EQ(ClampFrameSeconds(in), out) << in;
}

TEST(FramePacing, SwapIntervalHoldsTheTargetRate) {
  struct Case {
    int target, refresh, interval;
  };
  // 30 on 144 Hz gives 5, as 144 / 30 is 4.8; a target of 0 or less, or a refresh of 0, gives 1.
  const Case cases[] = {
      {-1, 60, 1}, {0, 60, 1}, {60, 60, 1}, {120, 60, 1}, {30, 60, 2}, {30, 144, 5}, {20, 60, 3}, {30, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(SwapIntervalFor(c.target, c.refresh), c.interval) << c.target << "@" << c.refresh;
  EXPECT_DOUBLE_EQ(FrameBudgetSeconds(30), 1.0 / 30.0);
  EXPECT_DOUBLE_EQ(FrameBudgetSeconds(-1), 1.0 / 60.0);
}

}  // namespace
}  // namespace platform::desktop
