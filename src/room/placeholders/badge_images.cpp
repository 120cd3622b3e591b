/*
 * Replaces the list with fresh default pictures at scene start and reports only their number.
 */
#include "room/placeholders/badge_images.h"

namespace room {

void BadgeImages::OnSceneStart() { badges.assign(kBadgeCount, BlankTexture{}); }

void BadgeImages::VisitFields(platform::FieldVisitor& v) {
  v.ReadOnly("badges", [&] { return static_cast<int>(badges.size()); });
}

}  // namespace room
