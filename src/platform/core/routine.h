#pragma once
// Routines: functions that wait and resume, run by the frame loop.
//
//   Routine Blink(Component& self) {
//     while (true) {
//       co_await WaitSeconds(0.5f);   // game time: held while the time scale is 0
//       ...
//     }
//   }
//   component.StartRoutine("Blink", Blink(component));
//
// A routine runs at once up to its first wait. It is owned by the component
// that started it and ends with it: when the component is removed, when its
// object becomes inactive, or when it is stopped by name. Waits are checked
// after the frame steps of each frame, from the frame after the one in which
// the routine began to wait.
#include <coroutine>
#include <functional>
#include <utility>

namespace platform {

class FrameTime;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, GameSeconds, UnscaledSeconds, Until };
  Kind kind = Kind::NextFrame;
  double remaining = 0.0;         // seconds left, for the two timed kinds
  std::function<bool()> until;    // for Kind::Until: resume once it returns true
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs the routine up to its next wait (or its end).
  void Resume() {
    if (!done()) handle_.resume();
  }
  // True when the routine's current wait is over, given this frame's time.
  // Timed waits count down by the frame's (scaled or unscaled) duration.
  bool ReadyAfter(const FrameTime& time);

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace routine_detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Waits `seconds` of game time (frame time x time scale). At time scale 0 it never ends.
inline routine_detail::WaitAwaiter WaitSeconds(double seconds) {
  return {{RoutineWait::Kind::GameSeconds, seconds, {}}};
}
// Waits `seconds` of real time, regardless of the time scale.
inline routine_detail::WaitAwaiter WaitUnscaledSeconds(double seconds) {
  return {{RoutineWait::Kind::UnscaledSeconds, seconds, {}}};
}
// Waits until the next frame's routine pass.
inline routine_detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0, {}}}; }
// Waits until `condition` returns true, checked once per frame.
inline routine_detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Until, 0.0, std::move(condition)}};
}

}  // namespace platform
