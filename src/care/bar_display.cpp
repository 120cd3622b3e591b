/*
 * Turns a bar's value into a whole percent and writes it out as a picture and as text. Callers
 * convert once with ShownPercent and pass the same number to both writers, so the two agree.
 */
#include "care/bar_display.h"

#include <cmath>
#include <limits>

#include "care/care_prefs.h"
#include "care/texts.h"
#include "platform/media/rendering.h"

namespace care {

int ShownPercent(float value) {
  // NaN must be caught first: it fails both range tests below, and converting it to int is
  // undefined.
  if (std::isnan(value)) return 0;
  const float t = std::trunc(value);
  // As a float the int maximum rounds up to 2147483648, so >= stops every value too large for the
  // cast.
  if (t >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (t <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(t);
}

std::string PercentText(int intProgress) {
  return std::to_string(intProgress) + std::string(CarePrefs::PROGRESS_PERCENT);
}

void ShowBarPicture(platform::SceneObject& object, const std::vector<std::string>& progressBar, int shown) {
  // Integer division: 99 gives step 19 and 100 gives 20, while -3 still gives 0.
  const int step = shown / 5;
  if (step < 0 || step >= static_cast<int>(progressBar.size())) return;
  if (auto* renderer = object.Get<platform::Renderer>()) renderer->material.mainTexture = progressBar[step];
}

void ShowBarPercent(const platform::Ref<platform::SceneObject>& text,
                    const std::vector<platform::Ref<platform::SceneObject>>& contours, int intProgress) {
  const std::string shown = PercentText(intProgress);
  SetShownText(text, shown);
  SetShownText(contours, shown);
}

}  // namespace care
