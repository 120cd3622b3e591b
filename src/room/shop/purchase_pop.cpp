/*
 * Detects purchases by comparing this frame's stock with the last frame's, so the shop need not
 * call it. OnEnable takes a fresh baseline and hides the pops. OnFrame restarts a pop's timer when
 * its stock has risen, and Show turns the time left into visibility, height and opacity.
 */
#include "room/shop/purchase_pop.h"

#include <algorithm>

#include "care/main.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace room {

std::array<int, 2> PurchasePop::Stock() const {
  const care::Main* s = stats.get();
  return s ? std::array<int, 2>{s->milk, s->diaper} : std::array<int, 2>{0, 0};
}

// Counted afresh each time the shop opens: what went elsewhere is no purchase.
void PurchasePop::OnEnable() {
  seen = Stock();
  for (int k = 0; k < 2; ++k) {
    left[k] = 0.0f;
    Show(k, 0.0f);
  }
}

void PurchasePop::OnFrame() {
  const float dt = engine().time().frameTime();
  const std::array<int, 2> now = Stock();
  for (int k = 0; k < 2; ++k) {
    // A rise of several at once starts one pop and counts as one answer; a fall only moves the
    // baseline.
    if (now[k] > seen[k]) {
      left[k] = seconds;
      ++answered;
    }
    seen[k] = now[k];
    Show(k, dt);
  }
}

void PurchasePop::Show(int item, float dt) {
  platform::SceneObject* pop = pops[item].get();
  if (!pop) return;
  left[item] = std::max(left[item] - dt, 0.0f);
  const bool shown = left[item] > 0.0f;
  if (pop->activeSelf() != shown) pop->SetActive(shown);
  if (!shown) return;
  // With seconds at 0.9 and 0.45 left, done is 0.5: half the rise and an alpha of 0.75. The floor
  // prevents a division by zero.
  const float done = 1.0f - left[item] / std::max(seconds, 1e-3f);  // 0 at the purchase, 1 at the end
  if (auto* rect = pop->Get<platform::UiRect>()) rect->SetAnchoredPosition(from[item] + glm::vec2(0.0f, rise * done));
  if (auto* label = pop->Get<platform::Label>()) label->color.a = 1.0f - done * done;
}

void PurchasePop::VisitFields(platform::FieldVisitor& v) {
  v.Field("stats", stats);
  v.Field("milkPop", pops[kMilk]);
  v.Field("diaperPop", pops[kDiaper]);
  v.Field("milkFrom", from[kMilk]);
  v.Field("diaperFrom", from[kDiaper]);
  v.Field("seconds", seconds);
  v.Field("rise", rise);
  v.Field("milkSeen", seen[kMilk]);
  v.Field("diaperSeen", seen[kDiaper]);
  v.Field("milkLeft", left[kMilk]);
  v.Field("diaperLeft", left[kDiaper]);
  v.Field("answered", answered);
}

}  // namespace room
