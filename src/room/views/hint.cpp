/*
 * Shows a picture and caption for a hint type and runs their shared fade. ShowHint() sets the
 * content and starts the fade, OnFrame() advances newA until showHint drops, and ApplyAlpha()
 * copies it to both. An empty renderer or caption reference is skipped while the timing goes on.
 */
#include "room/views/hint.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/fields.h"

namespace room {

Hint::Hint() : hintType(4), hintCaption(4) {}

void Hint::OnSceneStart() {
  hintRenderer = object().Get<platform::Renderer>();
  newA = minA;
  ApplyAlpha();
}

platform::Status Hint::ShowHint(int type) {
  engine().log().Debug("ShowHint - type=" + std::to_string(type));
  // Checked before anything is touched, so a bad type leaves a running hint as it was.
  if (type < 0 || type >= static_cast<int>(hintType.size()))
    return platform::Status::Error("no hint picture for type " + std::to_string(type));
  if (hintRenderer) hintRenderer->material.mainTexture = hintType[type];
  if (platform::Text3D* text = caption.get(); text && type < static_cast<int>(hintCaption.size()))
    text->text = hintCaption[static_cast<std::size_t>(type)];
  // Comes before the early return below, so a repeated milk or diaper hint asks for the pulse
  // again.
  if (Pulse* pulse = stockPulse.get(); pulse && (type == HINT_TYPE_DIAPER || type == HINT_TYPE_MILK))
    pulse->PulseFor(kStockPulseSeconds);
  // newA and fade are left alone: a hint requested during the fade-out gets only the time that
  // remains.
  if (showHint) return platform::Status::Ok();
  showHint = true;
  fade = true;
  return platform::Status::Ok();
}

void Hint::OnFrame() {
  if (!showHint) return;
  const float dt = engine().time().frameTime();
  if (fade) {
    newA += dt;
    // newA doubles as the clock here. Dropping from just above 3 to 1 is not visible, as both show
    // as opaque.
    if (newA > fadeTime) {
      fade = false;
      newA = maxA;
    }
  } else {
    newA -= dt;
    if (newA < minA) {
      newA = minA;
      showHint = false;
    }
  }
  ApplyAlpha();
}

void Hint::ApplyAlpha() {
  if (hintRenderer) hintRenderer->material.color = {1.0f, 1.0f, 1.0f, newA};
  // The caption's alpha is limited to 0..1, while the renderer above gets the raw value, up to
  // about 3.
  if (platform::Text3D* text = caption.get()) text->color.a = std::clamp(newA, 0.0f, 1.0f);
}

void Hint::VisitFields(platform::FieldVisitor& v) {
  v.Field("newA", newA);
  v.Field("showHint", showHint);
  v.Field("fade", fade);
  v.ReadOnly("picture", [&] { return hintRenderer ? hintRenderer->material.mainTexture : std::string(); });
  v.ReadOnly("captionText", [&] { return caption ? caption->text : std::string(); });
  v.Field("hintRenderer", hintRenderer);
  v.Field("caption", caption);
  v.Field("stockPulse", stockPulse);
}

}  // namespace room
