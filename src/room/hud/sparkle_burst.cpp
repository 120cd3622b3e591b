/*
 * Plays one growing, fading burst when the object is enabled again. OnSceneStart takes the rest
 * scale and alpha, OnEnable starts the clock, and OnFrame derives each pose from those rest values
 * until the time is up or OnDisable ends it.
 */
#include "room/hud/sparkle_burst.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/media/rendering.h"

namespace room {

void SparkleBurst::OnSceneStart() {
  started_ = true;
  restScale_ = transform().localScale();
  if (const auto* r = object().Get<platform::Renderer>()) restAlpha_ = r->material.color.a;
  // Created by its first showing, which is no burst: a burst follows a restart.
  Show(false);
  running_ = false;
}

void SparkleBurst::OnEnable() {
  elapsed_ = 0.0f;
  // Before OnSceneStart has run, started_ is false and enabling starts no burst.
  running_ = started_;
  Show(running_);
}

void SparkleBurst::OnDisable() {
  running_ = false;
  Show(false);
}

void SparkleBurst::OnFrame() {
  if (!running_) return;
  elapsed_ += engine().time().frameTime();
  const float t = std::min(elapsed_ / std::max(seconds, 1e-3f), 1.0f);
  // Halfway through, growth 1.6 gives 1.3 times the rest scale at half the rest alpha.
  transform().SetLocalScale(restScale_ * (1.0f + (growth - 1.0f) * t));
  if (auto* r = object().Get<platform::Renderer>()) r->material.color.a = restAlpha_ * (1.0f - t);
  if (t >= 1.0f) {
    running_ = false;
    Show(false);
  }
}

void SparkleBurst::Show(bool shown) {
  auto* r = object().Get<platform::Renderer>();
  if (r) r->SetEnabled(shown);
  if (!started_) return;  // the rest pose is not taken yet
  if (r) r->material.color.a = restAlpha_;
  transform().SetLocalScale(restScale_);
}

void SparkleBurst::VisitFields(platform::FieldVisitor& v) {
  v.Field("seconds", seconds);
  v.Field("growth", growth);
  v.ReadOnly("running", running_);
}

}  // namespace room
