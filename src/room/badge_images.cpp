/*
 * Fills the badge list with blank textures when the scene starts and reports its length.
 */
#include "room/badge_images.h"

namespace room {

void BadgeImages::OnSceneStart() { badges.assign(kBadgeCount, BlankTexture{}); }

void BadgeImages::Describe(platform::Fields& out) const { out.Add("badges", static_cast<int>(badges.size())); }

}  // namespace room
