/*
 * Converts orientations to text names and back through one shared table, so both directions agree.
 */
#include "platform/core/screen.h"

#include <cstring>

namespace platform {

namespace {
struct OrientationNameEntry {
  ScreenOrientation value;
  const char* name;
};
constexpr OrientationNameEntry kOrientationNames[] = {
    {ScreenOrientation::Portrait, "portrait"},
    {ScreenOrientation::PortraitUpsideDown, "portrait-upside-down"},
    {ScreenOrientation::LandscapeLeft, "landscape-left"},
    {ScreenOrientation::LandscapeRight, "landscape-right"},
    {ScreenOrientation::AutoRotation, "auto"},
};
}  // namespace

const char* OrientationName(ScreenOrientation o) {
  for (const auto& e : kOrientationNames)
    if (e.value == o) return e.name;
  // Reached only by a value outside the enumerators, as each of them has a row.
  return "unknown";
}

// The match is exact, including case. `text` must not be null; `*out` is written only on success.
bool ParseOrientation(const char* text, ScreenOrientation* out) {
  for (const auto& e : kOrientationNames) {
    if (std::strcmp(e.name, text) == 0) {
      *out = e.value;
      return true;
    }
  }
  return false;
}

}  // namespace platform
