/*
 * Darkens and restores the renderer's colour along a cosine wave. OnFrame pulses while PulseFor
 * time is left or the watched bar is low, and works each shade out from the colour taken in
 * OnSceneStart, so darkening never builds up.
 */
#include "room/hud/pulse.h"

#include <algorithm>
#include <cmath>

#include "care/progress.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"

namespace room {

void Pulse::PulseFor(float seconds) {
  // An infinite time would never run out; a negative or shorter one leaves the current run as it
  // is.
  if (std::isfinite(seconds)) left_ = std::max(left_, seconds);
}

void Pulse::OnSceneStart() {
  renderer_ = object().Get<platform::Renderer>();
  if (renderer_) rest_ = renderer_->material.color;
}

void Pulse::OnFrame() {
  const float dt = engine().time().frameTime();
  left_ = std::max(left_ - dt, 0.0f);
  const care::Progress* bar = whileLow.get();
  const bool wanted = left_ > 0.0f || (bar && bar->progress < lowBelow);
  platform::Renderer* r = renderer_.get();
  if (!wanted) {
    if (pulsing_ && r) r->material.color = rest_;
    pulsing_ = false;
    phase_ = 0.0f;
    return;
  }
  pulsing_ = true;
  const float turn = std::max(period, 0.01f);
  phase_ = std::fmod(phase_ + dt, turn);
  // With period 0.8 and depth 0.45, phase 0.4 gives trough 1 and shade 0.55.
  const float trough = 0.5f - 0.5f * std::cos(6.2831853f * phase_ / turn);  // 0 at rest, 1 darkest
  const float shade = 1.0f - std::clamp(depth, 0.0f, 1.0f) * trough;
  if (r) r->material.color = glm::vec4(glm::vec3(rest_) * shade, rest_.a);
}

void Pulse::VisitFields(platform::FieldVisitor& v) {
  v.Field("period", period);
  v.Field("depth", depth);
  v.Field("whileLow", whileLow);
  v.Field("lowBelow", lowBelow);
  v.Field("renderer", renderer_);
  v.ReadOnly("pulsing", pulsing_);
}

}  // namespace room
