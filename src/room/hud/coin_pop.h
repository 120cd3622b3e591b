#pragma once
// CoinPop: the badge beside the coin count that pops up when coins are won:
// it grows in with a small overshoot, counts "+N" up from +0 to the coins
// won over `countSeconds`, holds, then fades out; `seconds` after the last
// Pop it hides again. Coins won while it shows add to the figure and start
// it over, counting on from what it showed. It sits on an object that stays
// active; `badge` (an interface object, often a child) is what shows and
// hides and grows, `label` writes the figure and `coin` is the picture
// beside it; only their scale, text and colours' alpha change.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

namespace room {

class CoinPop : public platform::ComponentOf<CoinPop> {
 public:
  static constexpr std::string_view kTypeName = "CoinPop";

  platform::Ref<platform::SceneObject> badge;  // shown while the pop runs
  platform::Ref<platform::Label> label;        // "+N"
  platform::Ref<platform::Image> coin;         // the coin picture
  float seconds = 1.6f;                        // > 0, game seconds from a Pop to hidden
  float countSeconds = 0.6f;                   // 0..seconds, the count-up
  float growSeconds = 0.25f;                   // 0..seconds, the grow-in

  // Shows `coins` (> 0; other amounts are ignored) more.
  void Pop(int coins);
  // The figure the badge shows now, and the total it counts to.
  int shown() const { return shown_; }
  int total() const { return total_; }
  bool running() const { return running_; }

  void OnSceneStart() override;  // hides the badge
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Show(float scale, float alpha);
  int total_ = 0, from_ = 0, shown_ = 0;
  float elapsed_ = 0.0f;
  bool running_ = false;
};

}  // namespace room
