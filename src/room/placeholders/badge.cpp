/*
 * Hands its fields to a visitor; the addresses and start flag are class-wide, so every badge
 * reports the same values.
 */
#include "room/placeholders/badge.h"

namespace room {

void Badge::VisitFields(platform::FieldVisitor& v) {
  v.Field("url_1", url_1);
  v.Field("url_2", url_2);
  v.Field("appStartedValue", appStartedValue);
  v.Field("babyBadgeRenderer_1", babyBadgeRenderer_1);
  v.Field("babyBadgeRenderer_2", babyBadgeRenderer_2);
}

}  // namespace room
