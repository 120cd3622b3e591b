/*
 * Lists the component's fields, the sound by its name, and passes its three object references
 * through a copy map.
 */
#include "room/video_ad_control.h"

namespace room {

void VideoAdControl::Describe(platform::Fields& out) const {
  out.Add("appId", appId);
  out.Add("winSound", winSound.name);
  out.Add("hint", hint);
  out.Add("main", main);
  out.Add("videoReward", videoReward);
}

void VideoAdControl::RemapReferences(const platform::CopyMap& map) {
  hint = map.Remap(hint);
  main = map.Remap(main);
  videoReward = map.Remap(videoReward);
}

}  // namespace room
