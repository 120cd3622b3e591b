#pragma once
// Turns SDL events into the engine's input (input.h):
//   - the left mouse button and the first finger on a touch screen are the
//     primary pointer ("Fire1"); positions become screen pixels with the
//     origin bottom-left and y up, at the centre of the pixel pressed. A
//     second finger while the first is down does not press again; when the
//     pointer's finger lifts while others stay on the glass, the longest
//     held of them goes on as the pointer, still held (the finger that stays
//     steers), and the pointer is released with the last finger.
//   - Escape and the Android back key press both Key::Back and
//     Key::Escape (a phone's back button is the desktop's Escape); the arrow
//     keys press Key::Up/Down/Left/Right. Key repeats are not new presses.
//   - while the engine's on-screen keyboard is active, typed text goes into
//     it (SDL text input), Backspace deletes the last character, Enter sets
//     done and Escape canceled (both close it); these keys then do not reach
//     the game. The characterLimit is kept, counted in characters.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/engine.h"

union SDL_Event;

namespace platform::desktop {

// The window's size in screen coordinates (the unit of mouse events) and
// its drawable size in pixels (the engine's screen), both >= 1.
struct WindowMetrics {
  glm::ivec2 window{1280, 720};
  glm::ivec2 drawable{1280, 720};
  // The game area's bottom-left corner in drawable pixels (game_area.h):
  // screen pixels are measured from there.
  glm::ivec2 areaOrigin{0, 0};
};

class InputMapper {
 public:
  // Feeds `event` to `engine`'s input; true when it was an input event this
  // mapper used.
  bool Handle(const SDL_Event& event, Engine& engine, const WindowMetrics& metrics);
  // Starts or stops SDL text input to follow the on-screen keyboard; call once per frame.
  void SyncTextInput(Engine& engine);
  // Lets go of a held pointer and held keys (on focus loss, when their
  // releases would go to another window): the engine sees them released.
  void ReleaseAll(Engine& engine);

  // The engine pixel for a point in window coordinates (top-left origin).
  static glm::vec2 ToScreenPixel(glm::vec2 windowPoint, const WindowMetrics& metrics);
  // The engine pixel for a finger position, 0..1 of the window from the top-left.
  static glm::vec2 FingerToScreenPixel(glm::vec2 normalized, const WindowMetrics& metrics);

 private:
  bool HandleFinger(const SDL_Event& event, Input& input, const WindowMetrics& metrics);
  bool HandleKey(const SDL_Event& event, Engine& engine);
  bool TypeIntoKeyboard(const SDL_Event& event, Engine& engine);

  bool mouseHeld_ = false;
  std::optional<std::int64_t> finger_;  // the finger that is the pointer
  struct RestingFinger {
    std::int64_t id;
    glm::vec2 normalized;  // last known, 0..1 of the window from the top-left
  };
  std::vector<RestingFinger> others_;  // fingers down beside the pointer's, oldest first
  bool textInput_ = false;
  bool held_[static_cast<int>(Key::Count)] = {};
};

}  // namespace platform::desktop
