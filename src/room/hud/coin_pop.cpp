/*
 * Runs a timed badge animation as a small state machine driven by `running_`. Pop() only sets the
 * range to count over and restarts the clock; OnFrame() then works out figure, scale and alpha
 * from the elapsed time, and Show() writes them to whichever parts exist.
 */
#include "room/hud/coin_pop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace room {

namespace {
// 0 -> 1 with an overshoot to about 1.1 on the way: a pop rather than a slide.
float BackOut(float t) {
  constexpr float k = 1.7f;
  const float u = t - 1.0f;
  return 1.0f + (k + 1.0f) * u * u * u + k * u * u;
}
}  // namespace

void CoinPop::Pop(int coins) {
  if (coins <= 0) return;
  // Both lines read `running_` before it is set below, so a finished pop's figures are dropped.
  // Pop(5), then Pop(3) while 2 shows, counts from 2 to 8.
  from_ = running_ ? shown_ : 0;
  total_ = (running_ ? total_ : 0) + coins;
  elapsed_ = 0.0f;
  running_ = true;
  if (platform::SceneObject* b = badge.get()) b->SetActive(true);
}

void CoinPop::OnSceneStart() {
  if (platform::SceneObject* b = badge.get()) b->SetActive(false);
}

void CoinPop::OnFrame() {
  if (!running_) return;
  elapsed_ += engine().time().frameTime();
  // The floor keeps the fade's divisor, a quarter of the length, above zero.
  const float length = std::max(seconds, 0.01f);
  if (elapsed_ >= length) {
    running_ = false;
    // Lands on the full total even when countSeconds is longer than the pop.
    shown_ = total_;
    if (platform::SceneObject* b = badge.get()) b->SetActive(false);
    return;
  }
  const float count = countSeconds > 0.0f ? std::min(elapsed_ / countSeconds, 1.0f) : 1.0f;
  shown_ = from_ + static_cast<int>(std::lround(static_cast<float>(total_ - from_) * count));
  const float grow = growSeconds > 0.0f ? BackOut(std::min(elapsed_ / growSeconds, 1.0f)) : 1.0f;
  // The last quarter fades: with 1.6 s it starts at 1.2 s, and alpha is 0.5 at 1.4 s.
  const float fadeFrom = length * 0.75f;
  const float alpha = elapsed_ < fadeFrom ? 1.0f : 1.0f - (elapsed_ - fadeFrom) / (length - fadeFrom);
  Show(grow, std::clamp(alpha, 0.0f, 1.0f));
}

void CoinPop::Show(float scale, float alpha) {
  platform::SceneObject* b = badge.get();
  if (!b) return;
  b->transform().SetLocalScale({scale, scale, 1.0f});
  if (platform::Image* image = coin.get()) image->color.a = alpha;
  if (platform::Label* text = label.get()) {
    text->text = "+" + std::to_string(shown_);
    text->color.a = alpha;
  }
}

void CoinPop::VisitFields(platform::FieldVisitor& v) {
  v.Field("badge", badge);
  v.Field("label", label);
  v.Field("coin", coin);
  v.Field("seconds", seconds);
  v.Field("countSeconds", countSeconds);
  v.Field("growSeconds", growSeconds);
  v.ReadOnly("total", total_);
  v.ReadOnly("shown", shown_);
  v.ReadOnly("running", running_);
}

}  // namespace room
