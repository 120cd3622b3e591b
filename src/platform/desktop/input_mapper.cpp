/*
 * Translates SDL events into the engine's input feed: one pointer, scroll steps, game keys and
 * text for an open keyboard. Mouse and touch share that single pointer, so while one of them holds
 * it, presses from the other are refused. Key and text events are offered to the open keyboard
 * first and reach the game keys only if it declines them. The mapper remembers what it has
 * reported as held, which lets it drop unmatched releases and lets ReleaseAll end everything at
 * once. SyncTextInput is separate from event handling and has to be called for SDL's text input to
 * follow the keyboard's state.
 */
#include "platform/desktop/input_mapper.h"

#include <SDL.h>

#include <algorithm>

#include "platform/desktop/text_layout.h"

namespace platform::desktop {

namespace {

std::size_t CountCodepoints(std::string_view text) {
  std::size_t count = 0;
  // Ends only because NextCodepoint moves pos forward; the count is of code points, not bytes.
  for (std::size_t pos = 0; pos < text.size(); ++count) NextCodepoint(text, pos);
  return count;
}

// Works on UTF-8 from the end: bytes of the form 10xxxxxx are continuations and go first, then the
// lead byte. For "é" (C3 A9), A9 & C0 is 80, so A9 is dropped, and then C3. Empty text stays
// empty.
void EraseLastCodepoint(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
}

std::optional<Key> PlainKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    default: return std::nullopt;
  }
}

bool IsBackKey(SDL_Keycode code) { return code == SDLK_ESCAPE || code == SDLK_AC_BACK; }

}  // namespace

// Scales window units to drawable pixels, turns y to point up and measures from the game area's
// corner. With a 640x360 window, a 1280x720 drawable and the area at (160, 0), the point (10, 20)
// is pixel (20, 40) and gives (-139.5, 679.5). Results outside the area, as here in the left band,
// are not clamped.
glm::vec2 InputMapper::ToScreenPixel(glm::vec2 windowPoint, const WindowMetrics& metrics) {
  // A size of zero would divide by zero below, so both sizes count as at least 1.
  const glm::vec2 window = glm::max(glm::vec2(metrics.window), glm::vec2(1.0f));
  const glm::vec2 drawable = glm::max(glm::vec2(metrics.drawable), glm::vec2(1.0f));
  const glm::vec2 pixel = glm::floor(windowPoint * drawable / window);
  return glm::vec2(pixel.x + 0.5f, drawable.y - pixel.y - 0.5f) - glm::vec2(metrics.areaOrigin);
}

glm::vec2 InputMapper::FingerToScreenPixel(glm::vec2 normalized, const WindowMetrics& metrics) {
  const glm::vec2 drawable = glm::max(glm::vec2(metrics.drawable), glm::vec2(1.0f));
  // A coordinate of exactly 1 would land one past the last pixel: 1.0 * 1280 is 1280, which is cut
  // to 1279 and reported as 1279.5.
  const glm::vec2 pixel = glm::min(glm::floor(glm::clamp(normalized, 0.0f, 1.0f) * drawable), drawable - 1.0f);
  return glm::vec2(pixel.x + 0.5f, drawable.y - pixel.y - 0.5f) - glm::vec2(metrics.areaOrigin);
}

bool InputMapper::Handle(const SDL_Event& event, Engine& engine, const WindowMetrics& metrics) {
  Input& input = engine.input();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also sends touches as mouse events under SDL_TOUCH_MOUSEID; taking those would report
      // each touch twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || finger_) return false;
      mouseHeld_ = true;
      input.FeedPointerDown(ToScreenPixel({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, metrics));
      return true;
    case SDL_MOUSEMOTION:
      // No held button is required, so hovering moves the pointer too.
      if (event.motion.which == SDL_TOUCH_MOUSEID || finger_) return false;
      input.FeedPointerMove(ToScreenPixel({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, metrics));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) return false;
      mouseHeld_ = false;
      // The move comes before the release so that the pointer goes up where the button was let go,
      // even if no motion event reported that spot.
      input.FeedPointerMove(ToScreenPixel({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, metrics));
      input.FeedPointerUp();
      return true;
    case SDL_MOUSEWHEEL: {
      const float notches = static_cast<float>(event.wheel.y);
      // SDL negates the wheel values when the system scrolls in the flipped direction; negating
      // again gives the same sign for both settings.
      input.FeedScroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return HandleFinger(event, input, metrics);
    case SDL_TEXTINPUT:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return TypeIntoKeyboard(event, engine) || HandleKey(event, engine);
    default:
      return false;
  }
}

// The first finger down becomes the pointer; later ones wait in others_ in order of arrival with
// their latest position. The pointer's own id is never in that list.
bool InputMapper::HandleFinger(const SDL_Event& event, Input& input, const WindowMetrics& metrics) {
  const auto id = static_cast<std::int64_t>(event.tfinger.fingerId);
  const glm::vec2 at{event.tfinger.x, event.tfinger.y};
  const bool isPointer = finger_ && *finger_ == id;
  const auto other = std::find_if(others_.begin(), others_.end(), [id](const RestingFinger& f) { return f.id == id; });
  switch (event.type) {
    case SDL_FINGERDOWN:
      // A finger that lands while the mouse is held isn't remembered either, so its later motion
      // and lift have no effect.
      if (mouseHeld_ || isPointer) return false;
      if (finger_) {
        if (other == others_.end()) others_.push_back({id, at});
        return false;
      }
      finger_ = id;
      input.FeedPointerDown(FingerToScreenPixel(at, metrics));
      return true;
    case SDL_FINGERMOTION:
      // Recorded even though the game doesn't see it, because this finger may take over the
      // pointer and must do so from where it is now.
      if (other != others_.end()) other->normalized = at;
      if (!isPointer) return false;
      input.FeedPointerMove(FingerToScreenPixel(at, metrics));
      return true;
    default:  // SDL_FINGERUP
      if (other != others_.end()) others_.erase(other);
      if (!isPointer) return false;
      if (!others_.empty()) {
        // The pointer stays held and jumps to the finger still down.
        finger_ = others_.front().id;
        // Has to run before the erase, which removes the entry being read. With fingers 1, 2 and 3
        // down, lifting 1 makes 2 the pointer and leaves 3 waiting; no release is fed in between.
        input.FeedPointerMove(FingerToScreenPixel(others_.front().normalized, metrics));
        others_.erase(others_.begin());
        return true;
      }
      finger_.reset();
      input.FeedPointerMove(FingerToScreenPixel(at, metrics));
      input.FeedPointerUp();
      return true;
  }
}

bool InputMapper::HandleKey(const SDL_Event& event, Engine& engine) {
  // A text event carries no key data, so event.key must not be read for it.
  if (event.type == SDL_TEXTINPUT) return false;
  const bool down = event.type == SDL_KEYDOWN;
  // Auto-repeat counts as handled for every key, including ones the game doesn't map.
  if (down && event.key.repeat) return true;
  Input& input = engine.input();
  const SDL_Keycode code = event.key.keysym.sym;
  const auto feed = [&](Key k) {
    bool& held = held_[static_cast<int>(k)];
    if (down == held) return;  // a release of a press the game never saw, or a second press
    held = down;
    down ? input.FeedKeyDown(k) : input.FeedKeyUp(k);
  };
  // One physical key drives two game keys. Escape and the back key share the same held flags, so
  // pressing the second while the first is down feeds nothing, and whichever is released first
  // releases both.
  if (IsBackKey(code)) {
    feed(Key::Back);
    feed(Key::Escape);
    return true;
  }
  if (auto plain = PlainKey(code)) {
    feed(*plain);
    return true;
  }
  return false;
}

// Returns true when the open keyboard used up the event, which keeps it from the game keys.
bool InputMapper::TypeIntoKeyboard(const SDL_Event& event, Engine& engine) {
  const auto keyboard = engine.input().keyboard();
  if (!keyboard || !keyboard->active) return false;
  if (event.type == SDL_TEXTINPUT) {
    const std::string_view typed(event.text.text);
    const int limit = keyboard->options.characterLimit;
    for (std::size_t pos = 0; pos < typed.size();) {
      const std::size_t start = pos;
      NextCodepoint(typed, pos);
      // The limit is in code points, and zero or less means none. With a limit of 3 and "ab"
      // present, typing "cde" adds "c" and drops the rest. Appending whole code points keeps
      // multi-byte characters intact.
      if (limit > 0 && CountCodepoints(keyboard->text) >= static_cast<std::size_t>(limit)) break;
      keyboard->text.append(typed.substr(start, pos - start));
    }
    return true;
  }
  if (event.type != SDL_KEYDOWN) return false;  // releases go on, so no game key stays held
  switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE:
      EraseLastCodepoint(keyboard->text);
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      keyboard->done = true;
      keyboard->active = false;
      return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      keyboard->canceled = true;
      // With the keyboard now inactive, the release of this same key goes to HandleKey, which
      // ignores it because the press was never marked as held. Closing the text box therefore
      // doesn't also send Back to the game.
      keyboard->active = false;
      return true;
    default:
      return true;  // other keys belong to the text box while it is open
  }
}

void InputMapper::SyncTextInput(Engine& engine) {
  const auto keyboard = engine.input().keyboard();
  const bool wanted = keyboard && keyboard->active;
  // SDL is called only when the wanted state changes, so this can be run repeatedly at little
  // cost.
  if (wanted == textInput_) return;
  wanted ? SDL_StartTextInput() : SDL_StopTextInput();
  textInput_ = wanted;
}

// Clears the held state as well as feeding the releases, so real releases arriving later are
// dropped and a second call feeds nothing. A finger still resting on the screen is ignored until
// it is put down anew.
void InputMapper::ReleaseAll(Engine& engine) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (held_[k]) {
      held_[k] = false;
      engine.input().FeedKeyUp(static_cast<Key>(k));
    }
  others_.clear();
  if (!mouseHeld_ && !finger_) return;
  mouseHeld_ = false;
  finger_.reset();
  // One release is enough, as mouse and finger share the pointer; without a move before it, the
  // pointer goes up at its last fed position.
  engine.input().FeedPointerUp();
}

}  // namespace platform::desktop
