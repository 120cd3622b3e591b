/*
 * Shows a reward amount in a text object and hides its own object again after a set time. The text
 * is looked up once at creation, and UpdateRewardInfo() writes through that stored reference.
 */
#include "room/shop/video_reward.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace room {

namespace {

// Depth first, this object included, hidden children too.
platform::SceneObject* FirstTextObject(platform::SceneObject& object) {
  // The object itself is tested before its children, so a text on it wins over those below.
  if (object.Get<platform::Label>() || object.Get<platform::Text3D>()) return &object;
  for (platform::SceneObject* child : object.children())
    if (platform::SceneObject* found = FirstTextObject(*child)) return found;
  return nullptr;
}

}  // namespace

void VideoReward::UpdateRewardInfo(int rewardCount) { care::SetShownText(hintReward, std::to_string(rewardCount)); }

void VideoReward::OnCreate() { hintReward = care::TextRef(FirstTextObject(object())); }

void VideoReward::OnFrame() {
  hintTimer += engine().time().frameTime();
  if (hintTimer > hintEnabledTime) {
    // Rewinding before hiding gives the next activation its full time; otherwise it would hide on
    // its first frame.
    hintTimer = hintMinTime;
    object().SetActive(false);
  }
}

void VideoReward::VisitFields(platform::FieldVisitor& v) {
  v.Field("hintTimer", hintTimer);
  v.Field("hintEnabledTime", hintEnabledTime);
  v.Field("hintMinTime", hintMinTime);
  v.Field("hintReward", hintReward);
}

}  // namespace room
