/*
 * Reports a badge's five fields under their own names, and on remapping replaces its two renderer
 * references with what the copy map returns for them.
 */
#include "room/badge.h"

namespace room {

void Badge::Describe(platform::Fields& out) const {
  out.Add("url_1", url_1);
  out.Add("url_2", url_2);
  out.Add("appStartedValue", appStartedValue);
  out.Add("babyBadgeRenderer_1", babyBadgeRenderer_1);
  out.Add("babyBadgeRenderer_2", babyBadgeRenderer_2);
}

void Badge::RemapReferences(const platform::CopyMap& map) {
  babyBadgeRenderer_1 = map.Remap(babyBadgeRenderer_1);
  babyBadgeRenderer_2 = map.Remap(babyBadgeRenderer_2);
}

}  // namespace room
