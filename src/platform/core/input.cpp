/*
 * Turns events fed between frames into one snapshot that stays fixed until the next
 * TakeSnapshot(). The feed methods only append to pending_ or add to pendingScroll_;
 * TakeSnapshot() applies the queue in order and may leave part of it for later frames. Held states
 * carry over from frame to frame, while the down and up flags last one frame.
 */
#include "platform/core/input.h"

#include <cmath>

namespace platform {

bool Input::GetButton(std::string_view name) const { return name == "Fire1" && snap_.held; }
bool Input::GetButtonDown(std::string_view name) const { return name == "Fire1" && snap_.down; }
bool Input::GetButtonUp(std::string_view name) const { return name == "Fire1" && snap_.up; }

std::shared_ptr<ScreenKeyboard> Input::OpenKeyboard(std::string text, KeyboardOptions options) {
  // Whoever opened the earlier keyboard may still share it, so it is marked closed before being
  // replaced.
  if (keyboard_) keyboard_->active = false;
  keyboard_ = std::make_shared<ScreenKeyboard>();
  keyboard_->text = std::move(text);
  keyboard_->options = options;
  return keyboard_;
}

void Input::FeedPointerDown(glm::vec2 position) { pending_.push_back({Event::PointerDown, position}); }
void Input::FeedPointerMove(glm::vec2 position) { pending_.push_back({Event::PointerMove, position}); }
void Input::FeedPointerUp() { pending_.push_back({Event::PointerUp}); }
void Input::FeedKeyDown(Key k) { pending_.push_back({Event::KeyDown, {}, k}); }
void Input::FeedKeyUp(Key k) { pending_.push_back({Event::KeyUp, {}, k}); }
void Input::FeedScroll(float notches) {
  // One NaN or infinity would spoil the whole sum up to the next snapshot.
  if (std::isfinite(notches)) pendingScroll_ += notches;
}

// Example: press, release, press fed at once give down in the first frame, up in the second and
// down again in the third.
void Input::TakeSnapshot() {
  const glm::vec2 previous = snap_.position;
  snap_.down = snap_.up = false;
  for (int i = 0; i < kKeys; ++i) snap_.keysDown[i] = snap_.keysUp[i] = false;

  bool pointerChanged = false;
  bool keyChanged[kKeys] = {};
  while (!pending_.empty()) {
    const Event& e = pending_.front();
    const bool isPointerChange = e.kind == Event::PointerDown || e.kind == Event::PointerUp;
    const bool isKeyChange = e.kind == Event::KeyDown || e.kind == Event::KeyUp;
    // A second change of the same button waits for the next frame.
    if (isPointerChange && pointerChanged) break;
    // Stops instead of skipping the event, so order is kept and events of other keys behind it
    // wait too.
    if (isKeyChange && keyChanged[Index(e.key)]) break;
    switch (e.kind) {
      case Event::PointerDown:
        snap_.position = e.position;
        // A press while already held sets no down flag, yet still counts as this frame's change.
        if (!snap_.held) snap_.down = true;
        snap_.held = true;
        pointerChanged = true;
        break;
      case Event::PointerMove:
        snap_.position = e.position;
        break;
      case Event::PointerUp:
        if (snap_.held) snap_.up = true;
        snap_.held = false;
        pointerChanged = true;
        break;
      case Event::KeyDown:
        if (!snap_.keys[Index(e.key)]) snap_.keysDown[Index(e.key)] = true;
        snap_.keys[Index(e.key)] = true;
        keyChanged[Index(e.key)] = true;
        break;
      case Event::KeyUp:
        if (snap_.keys[Index(e.key)]) snap_.keysUp[Index(e.key)] = true;
        snap_.keys[Index(e.key)] = false;
        keyChanged[Index(e.key)] = true;
        break;
    }
    // Comes last because e refers to the front element.
    pending_.pop_front();
  }
  // Net movement only: from x 10 to 14 and back to 12 gives 2.
  snap_.delta = snap_.position - previous;
  snap_.scroll = pendingScroll_;
  pendingScroll_ = 0.0f;
}

}  // namespace platform
