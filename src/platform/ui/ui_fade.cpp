/*
 * Works out the drawn look of an interface object by walking from it up through its parents and
 * folding in each live UiFade on the way.
 */
#include "platform/ui/ui_fade.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"

namespace platform {

namespace {
// std::clamp would let a NaN through and spoil every later product, so non-finite values become
// the neutral 1.
float Safe(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 1.0f; }
}  // namespace

void UiFade::VisitFields(FieldVisitor& v) {
  v.Field("alpha", alpha);
  v.Field("scale", scale);
  v.Field("outSeconds", outSeconds);
}

FadedRect Faded(const SceneObject& object, Rect rect) {
  FadedRect out{rect};
  for (const SceneObject* at = &object; at; at = at->parent()) {
    const UiFade* fade = at->Get<UiFade>();
    if (!fade || !fade->isLive()) continue;
    // The first usable length sticks: 1 on the object and 5 above gives 1, while a lone 5 is cut
    // to 2.
    if (out.outSeconds == 0.0f && std::isfinite(fade->outSeconds) && fade->outSeconds > 0.0f)
      out.outSeconds = std::min(fade->outSeconds, UiFade::kMaxOutSeconds);
    const float s = Safe(fade->scale, 0.0f, 4.0f);
    out.alpha *= Safe(fade->alpha, 0.0f, 1.0f);
    if (s == 1.0f) continue;
    out.scale *= s;
    const glm::vec2 c = (at == &object ? rect : ScreenRect(*at)).center();
    // With x 60, w 80 and s 0.5 about centre 100, x becomes 80 and w 40.
    out.rect = Rect{c.x + (out.rect.x - c.x) * s, c.y + (out.rect.y - c.y) * s, out.rect.w * s, out.rect.h * s};
  }
  return out;
}

}  // namespace platform
