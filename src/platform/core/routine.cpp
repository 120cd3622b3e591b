/*
 * Decides whether a suspended routine may resume; timed waits are charged with the frame's
 * duration as a side effect, so a second check in one frame would shorten them.
 */
#include "platform/core/routine.h"

#include "platform/core/frame_time.h"

namespace platform {

bool Routine::ReadyAfter(const FrameTime& time) {
  if (done()) return false;
  RoutineWait& w = handle_.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::GameSeconds:
      w.remaining -= time.frameTime();
      return w.remaining <= 0.0;
    case RoutineWait::Kind::UnscaledSeconds:
      w.remaining -= time.unscaledFrameTime();
      return w.remaining <= 0.0;
    case RoutineWait::Kind::Until:
      // An empty condition counts as met, since calling an empty std::function throws.
      return !w.until || w.until();
  }
  return true;
}

}  // namespace platform
