#pragma once
// The developer overlay, toggled with F3: the smoothed frame time and rate,
// the active scene, and an inspector of what lies under the pointer (the
// topmost interface rectangle, and the shape the main camera's ray through
// the pointer hits) with the fields the runner's `dump` lists.
//
// It is an interface panel of its own canvas "DevOverlay" (sortOrder
// kSortOrder, above everything, kept on scene loads) whose parts take no
// presses, so it never stands between the player and the game. Its text is
// rebuilt at most every kRefreshSeconds of real time.
//
// Lifetime: owned by the front-end; Attach() it to an engine that outlives it.
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/engine.h"
#include "platform/core/ref.h"

union SDL_Event;

namespace platform {
class Label;
}

namespace desktop_app {

class DevOverlay {
 public:
  static constexpr std::string_view kObjectName = "DevOverlay";
  static constexpr int kSortOrder = 1000;
  static constexpr double kRefreshSeconds = 0.25;  // real seconds between text rebuilds
  // Weight of the newest frame in the smoothed frame time, 0..1.
  static constexpr double kSmoothing = 0.1;
  // Longest value shown for one field, in bytes; longer ones are cut.
  static constexpr std::size_t kMaxValueBytes = 48;

  // Builds the hidden panel in `engine` (kept on scene loads). Once.
  void Attach(platform::Engine& engine);

  bool shown() const { return shown_; }
  // Shows or hides the panel; showing rebuilds its text at once.
  void Toggle();

  // True for F3's press and release (a press toggles): keys the game must not see.
  bool TakesEvent(const SDL_Event& event);

  // After every frame: `frameSeconds` is the real time since the previous
  // frame (wall clock, for profiling; negative or not finite is ignored).
  void Update(double frameSeconds);

  // The smoothed frame time in milliseconds; 0 before the first frame.
  double frameMilliseconds() const { return smoothedMs_; }
  // What the panel shows now (empty while never shown).
  const std::string& text() const { return text_; }

  // The text for the engine's state with the pointer at `pixel`, skipping
  // the overlay's own objects; `frameMs` as from frameMilliseconds().
  std::string Describe(glm::vec2 pixel, double frameMs) const;
  // One object as inspector lines: "path" and then one line per part
  // (Object, Transform, each component) with its fields.
  static std::string InspectObject(const platform::SceneObject& object);

 private:
  void Refresh();
  const platform::SceneObject* TopmostRectAt(glm::vec2 pixel) const;

  platform::Engine* engine_ = nullptr;
  platform::Ref<platform::SceneObject> root_;
  platform::Ref<platform::Label> label_;
  bool shown_ = false;
  double smoothedMs_ = 0.0;
  double sinceRefresh_ = 0.0;
  std::string text_;
};

}  // namespace desktop_app
