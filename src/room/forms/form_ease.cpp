/*
 * Computes one eased progress value per frame and writes it to the dimmer's fade and to the fade
 * of the panel now showing. OnFrame takes the first active panel in the list and restarts the
 * clock when that differs from shown_; Apply then spreads the result.
 */
#include "room/forms/form_ease.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/fields.h"

namespace room {

void FormEase::OnEnable() {
  shown_ = nullptr;  // the next frame starts an ease for whichever panel shows
  elapsed_ = 0.0f;
  progress_ = 0.0f;
  Apply();
}

void FormEase::OnFrame() {
  const platform::SceneObject* shown = nullptr;
  for (const auto& panel : panels)
    if (const platform::SceneObject* p = panel.get(); p && p->activeSelf()) {
      shown = p;
      break;
    }
  // With no active panel both sides are null, so the clock runs on and the dimmer still fades in.
  if (shown != shown_) {
    shown_ = shown;
    elapsed_ = 0.0f;
  } else {
    elapsed_ += engine().time().unscaledFrameTime();
  }
  const float t = std::clamp(elapsed_ / std::max(seconds, 0.01f), 0.0f, 1.0f);
  // Halfway through, t is 0.5 and progress is already 1 - 0.125 = 0.875.
  progress_ = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // quick at first, settling at the end
  Apply();
}

void FormEase::Apply() {
  if (platform::UiFade* d = dim.get()) d->alpha = progress_;
  const float scale = std::clamp(fromScale, 0.0f, 1.0f);
  for (const auto& panel : panels)
    if (platform::SceneObject* p = panel.get())
      if (auto* fade = p->Get<platform::UiFade>()) {
        // Other panels go back to full values, so one interrupted in mid-ease does not stay faint
        // or small.
        const bool easing = p == shown_;
        fade->alpha = easing ? progress_ : 1.0f;
        fade->scale = easing ? scale + (1.0f - scale) * progress_ : 1.0f;
      }
}

void FormEase::VisitFields(platform::FieldVisitor& v) {
  v.Field("dim", dim);
  v.Field("panels", panels);
  v.Field("seconds", seconds);
  v.Field("fromScale", fromScale);
  v.ReadOnly("progress", progress_);
}

}  // namespace room
