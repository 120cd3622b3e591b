#pragma once
// Player input as a per-frame snapshot. Front-ends (the window, the headless
// runner, tests) feed events at any time; the engine takes one snapshot at the
// start of every frame, so every component of a frame sees the same input.
//
// Pointer positions are in pixels with the origin at the bottom-left corner of
// the screen and y growing upward: an upward drag has a positive y delta.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace platform {

enum class Key { Back, Escape, Up, Down, Left, Right, Space, Count };

// Options of the on-screen keyboard; the desktop and runner keep them as data.
struct KeyboardOptions {
  bool autocorrection = false;
  bool multiline = false;
  bool secure = false;
  int characterLimit = 0;  // 0: no limit
};

// The open on-screen keyboard. The game reads and may change `text`; `done`
// turns true when the player confirms, `canceled` when they dismiss it.
// Lifetime: shared between the engine and whoever opened it; stays readable
// after it closes.
struct ScreenKeyboard {
  std::string text;
  KeyboardOptions options;
  bool active = true;
  bool done = false;
  bool canceled = false;
};

class Input {
 public:
  // ---- Read by components (the snapshot of the current frame) ----
  // True in the frame in which the primary pointer went down.
  bool pointerDown() const { return snap_.down; }
  // True in every frame while the primary pointer is held, including the
  // frame it went down.
  bool pointerHeld() const { return snap_.held; }
  // True in the frame in which the primary pointer was released.
  bool pointerUp() const { return snap_.up; }
  // Pointer position in pixels (bottom-left origin), last known.
  glm::vec2 pointerPosition() const { return snap_.position; }
  // Change of the pointer position since the previous frame, in pixels.
  glm::vec2 pointerDelta() const { return snap_.delta; }
  // Scroll-wheel turn fed since the previous frame, in notches (positive:
  // away from the player, that is up the page); 0 on a device without one.
  float scrollDelta() const { return snap_.scroll; }

  // Named virtual buttons; "Fire1" is the primary press. Unknown names read false.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  bool GetKey(Key k) const { return snap_.keys[Index(k)]; }
  bool GetKeyDown(Key k) const { return snap_.keysDown[Index(k)]; }
  bool GetKeyUp(Key k) const { return snap_.keysUp[Index(k)]; }

  // Opens the on-screen keyboard with a preset text, replacing any open one.
  std::shared_ptr<ScreenKeyboard> OpenKeyboard(std::string text, KeyboardOptions options = {});
  // The keyboard opened last, or null. Front-ends type into it.
  std::shared_ptr<ScreenKeyboard> keyboard() const { return keyboard_; }

  // ---- Fed by front-ends ----
  void FeedPointerDown(glm::vec2 position);
  void FeedPointerMove(glm::vec2 position);
  void FeedPointerUp();
  void FeedKeyDown(Key k);
  void FeedKeyUp(Key k);
  // A scroll-wheel turn of `notches` (positive: up); turns between two frames add up.
  void FeedScroll(float notches);

  // Called by the engine at the start of a frame. Takes queued events up to
  // and including the first change of each button, so a press and a release
  // fed between two frames are seen in two successive frames.
  void TakeSnapshot();

 private:
  static constexpr int kKeys = static_cast<int>(Key::Count);
  static int Index(Key k) { return static_cast<int>(k); }

  struct Event {
    enum Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp } kind;
    glm::vec2 position{0.0f};
    Key key = Key::Back;
  };
  struct Snapshot {
    bool down = false, held = false, up = false;
    glm::vec2 position{0.0f}, delta{0.0f};
    float scroll = 0.0f;
    bool keys[kKeys] = {}, keysDown[kKeys] = {}, keysUp[kKeys] = {};
  };

  std::deque<Event> pending_;
  float pendingScroll_ = 0.0f;
  Snapshot snap_;
  std::shared_ptr<ScreenKeyboard> keyboard_;
};

}  // namespace platform
