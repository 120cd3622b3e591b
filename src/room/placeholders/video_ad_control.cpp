/*
 * Shows the control's settings and references to a field visitor, the win sound as a read-only
 * name.
 */
#include "room/placeholders/video_ad_control.h"

namespace room {

void VideoAdControl::VisitFields(platform::FieldVisitor& v) {
  v.Field("appId", appId);
  v.ReadOnly("winSound", [&] { return winSound.name; });
  v.Field("hint", hint);
  v.Field("main", main);
  v.Field("videoReward", videoReward);
}

}  // namespace room
