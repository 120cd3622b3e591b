// What a bar shows: its picture step and its whole-percent text, shared by
// the need bars and the experience bar.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace care {

// Number of outline copies of a bar's number text.
inline constexpr int kBarOutlineCount = 4;

// The whole percent shown for a bar value: truncated toward zero (99.99
// shows 99, 100.9 shows 100). Values beyond the int range saturate.
int ShownPercent(float value);
// A bar's number text: intProgress + "%".
std::string PercentText(int intProgress);
// Shows progressBar[shown / 5] as the main texture of the Renderer of
// `object`. A step outside the list, or no Renderer, changes nothing.
void ShowBarPicture(platform::SceneObject& object, const std::vector<std::string>& progressBar, int shown);

// A bar's number text and its kBarOutlineCount outline texts, as the
// scene's builder makes them for the bar; an empty Ref is skipped.
struct BarTexts {
  platform::Ref<platform::SceneObject> text;
  std::vector<platform::Ref<platform::SceneObject>> contours;
};
// Writes PercentText(intProgress) into `text` and every contour.
void ShowBarPercent(const platform::Ref<platform::SceneObject>& text,
                    const std::vector<platform::Ref<platform::SceneObject>>& contours, int intProgress);

// What a bar last wrote into its picture and texts. A bar's value moves by
// a hundredth of a percent a frame or less, so most frames show the same
// whole percent: the picture and the five texts are written only when it
// changes, which keeps a resting room free of string work. Nothing is known
// as shown until the first write.
struct ShownBar {
  static constexpr int kNothing = std::numeric_limits<int>::min();
  int percent = kNothing;
  // True when `shown` differs from what was written last; remembers it.
  bool Changes(int shown) {
    if (shown == percent) return false;
    percent = shown;
    return true;
  }
};

}  // namespace care
