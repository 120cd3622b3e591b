#pragma once
// VideoAdControl: the place of a rewarded-video button of an ad network, on
// the object "Ads". Rewarded videos go through the ad facade instead, so
// every operation does nothing and the references are never used.
#include <string>
#include <string_view>

#include "care/main.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/media/audio.h"
#include "room/shop/video_reward.h"

namespace room {

class VideoAdControl : public platform::ComponentOf<VideoAdControl> {
 public:
  static constexpr std::string_view kTypeName = "VideoAdControl";

  // The ad network's application identifier, 7 decimal digits; a deployment
  // setting that no operation uses.
  std::string appId = "0000000";
  platform::AudioClip winSound;
  platform::Ref<platform::Component> hint;
  platform::Ref<care::Main> main;
  platform::Ref<VideoReward> videoReward;

  // Called by the room button "Button_Video".
  void ShowVideo() {}
  void ShowReward(int /*rewardCount*/) {}
  void Reward() {}

  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room
