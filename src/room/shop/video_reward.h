#pragma once
// VideoReward: a reward label that hides its own object a few seconds after
// it is shown. Each activation shows it for hintEnabledTime seconds of game
// time: it hides in the first frame after that.
#include <string_view>

#include "care/texts.h"
#include "platform/core/component.h"

namespace room {

class VideoReward : public platform::ComponentOf<VideoReward> {
 public:
  static constexpr std::string_view kTypeName = "VideoReward";

  // ---- Settings ----
  float hintTimer = 0.0f;        // seconds shown so far
  float hintEnabledTime = 3.0f;  // seconds shown per activation
  float hintMinTime = 0.0f;      // the value the timer restarts from
  // The text object at or below this object (first with a Label or Text3D),
  // found at creation; empty when there is none.
  care::TextRef hintReward;

  // Writes `rewardCount` in decimal into hintReward.
  void UpdateRewardInfo(int rewardCount);

  void OnCreate() override;  // finds hintReward
  void OnFrame() override;   // counts, then hides the object
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room
