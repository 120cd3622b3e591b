#pragma once
// The notice that the game cannot save: a small strip along the bottom of
// the window, shown at the first failed save of a run (the engine's
// save-failure notice) for kShownSeconds of real time, then gone. Later
// failures of the run go to the log only.
//
// It is an interface panel of its own canvas "SaveNotice" (sortOrder
// kSortOrder: above the game and the host's panels, below the developer
// overlay; kept on scene loads) whose parts take no presses, so play goes
// on under it.
//
// Lifetime: owned by the front-end; Attach() it to an engine that outlives it.
#include <ostream>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace platform {
class Label;
}

namespace desktop_app {

class SaveNotice {
 public:
  static constexpr std::string_view kObjectName = "SaveNotice";
  static constexpr int kSortOrder = 900;
  static constexpr double kShownSeconds = 8.0;  // real seconds, > 0
  // The words before the store's reason.
  static constexpr std::string_view kLead = "Your progress cannot be saved: ";

  // Builds the hidden strip in `engine` (kept on scene loads) and becomes the
  // engine's save-failure notice: the first failed save writes one line to
  // `console` and shows the strip. Once.
  void Attach(platform::Engine& engine, std::ostream& console);

  // Shows the strip with `reason` (one line, as the store gives it).
  void Show(const std::string& reason);
  // After every frame: `frameSeconds` of real time have passed (negative or
  // not finite is ignored); hides the strip once its time is up.
  void Update(double frameSeconds);

  bool shown() const { return shownFor_ >= 0.0; }
  // What the strip says (empty before the first Show).
  const std::string& text() const { return text_; }

 private:
  platform::Ref<platform::SceneObject> root_;
  platform::Ref<platform::Label> label_;
  double shownFor_ = -1.0;  // real seconds since Show(); negative while hidden
  std::string text_;
};

}  // namespace desktop_app
