#pragma once
// UiFadeOuts: interface parts that were just hidden, still drawn for a
// moment. A renderer keeps one and notes each part it draws; a part
// drawn under a UiFade whose `outSeconds` > 0 that stops being drawn because
// it or a parent was hidden keeps its last look (rectangle, alpha, clip) and
// is drawn that way, fading to nothing over those seconds of real time.
//
// Drawing only: the hidden part is inactive at once for presses, layout,
// tools and the runner; nothing here changes a scene object. A part shown
// again, or removed, stops lingering at once.
#include <optional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_fade.h"

namespace platform {

// How a just-hidden part is drawn this frame.
struct LingeringPart {
  Ref<SceneObject> object;
  FadedRect look;            // its last drawn look, alpha already eased down
  std::optional<Rect> clip;  // its scroll view's clip as last drawn
};

class UiFadeOuts {
 public:
  // Once per drawn frame: Begin, then Note for each part drawn, in draw
  // order (`look` as Faded gives it, `clip` as ClipRectOf), then End with the
  // real time in seconds (FrameTime::unscaledTimeSinceStart). Drawing the
  // same frame twice gives the same parts. Allocates only as lists grow.
  void Begin() { next_.clear(); }
  void Note(SceneObject& object, const FadedRect& look, const std::optional<Rect>& clip);
  void End(double now);
  // The lingering parts in their last draw order, to be drawn over the live ones.
  const std::vector<LingeringPart>& parts() const { return out_; }
  // Forgets everything (a new engine or scene).
  void Clear();

 private:
  struct Entry {
    LingeringPart part;
    float seconds = 0.0f;   // the fade's length
    double hiddenAt = 0.0;  // real time it was first missing from the draw list
  };
  std::vector<Entry> live_;    // last frame's drawn parts under a fade with outSeconds > 0
  std::vector<Entry> next_;    // this frame's, swapped into live_
  std::vector<Entry> hidden_;  // parts fading out
  std::vector<LingeringPart> out_;
};

}  // namespace platform
