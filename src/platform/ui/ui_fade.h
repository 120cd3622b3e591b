#pragma once
// UiFade: how an interface object and everything below it are drawn, and
// only drawn: a share of their alpha and a size about the object's
// rectangle's centre. Layout, hits and every other field stay as they are,
// so a panel that eases in is already there for a press, a tool and the
// runner from its first frame; only the picture catches up. With
// `outSeconds` > 0 a renderer also keeps drawing the object's parts for that
// long after it is hidden, fading out (see ui_fade_out.h); hidden, they take
// no press at once.
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/ui.h"

namespace platform {

class UiFade : public ComponentOf<UiFade> {
 public:
  static constexpr std::string_view kTypeName = "UiFade";

  float alpha = 1.0f;  // 0..1 (clamped; not finite: 1), times every drawn alpha below
  float scale = 1.0f;  // 0..4 (clamped; not finite: 1), drawn size about the rectangle's centre
  float outSeconds = 0.0f;  // 0..kMaxOutSeconds real seconds drawn fading after a hide; 0 or not finite: gone at once

  static constexpr float kMaxOutSeconds = 2.0f;

  void VisitFields(FieldVisitor& v) override;
};

// How a part is drawn under the live fades on its object and above it.
struct FadedRect {
  Rect rect;           // screen pixels
  float alpha = 1.0f;  // product of the fades' alphas
  float scale = 1.0f;  // product of their scales (text shrinks with its box)
  float outSeconds = 0.0f;  // the nearest fade's outSeconds > 0 (at most kMaxOutSeconds); 0: none
};

// `rect` (the object's ScreenRect) under the live UiFades of `object` and
// its parents, the innermost first: each scales about the centre of its own
// object's rectangle. No fade: `rect` as it is.
FadedRect Faded(const SceneObject& object, Rect rect);

}  // namespace platform
