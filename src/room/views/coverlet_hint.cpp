/*
 * Decides at scene start, from a stored counter, whether the prompt runs, then blinks it frame by
 * frame. OnFrame() idles until isActivated is set from outside, and newA carries the blink from
 * frame to frame.
 */
#include "room/views/coverlet_hint.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/media/rendering.h"
#include "room/main_prefs.h"

namespace room {

void CoverletHint::OnSceneStart() {
  platform::PreferenceStore& prefs = engine().prefs();
  const int n = prefs.GetInt(MainPrefs::PREFS_COVERLET_HINT);
  // With maxStartTimes 2, counts 0 and 1 run and 2 hides. Returning here leaves the counter at 2.
  if (n >= maxStartTimes) {
    object().SetActive(false);
    return;
  }
  ApplyAlpha();
  fade = true;
  prefs.SetInt(MainPrefs::PREFS_COVERLET_HINT, n + 1);
}

void CoverletHint::OnFrame() {
  if (!isActivated) return;
  const float dt = engine().time().frameTime();
  if (fade) {
    newA += dt;
    if (newA > maxA) {
      newA = maxA;
      fade = false;
    }
  } else {
    newA -= dt;
    if (newA < minA) {
      newA = minA;
      // With maxFadeTimes 1, the first bottom (0 < 1) starts a second rise; the second bottom (1 <
      // 1 fails) hides the object.
      if (fadeTime < maxFadeTimes) {
        ++fadeTime;
        fade = true;
      } else {
        object().SetActive(false);
      }
    }
  }
  ApplyAlpha();
}

void CoverletHint::ApplyAlpha() {
  if (auto* r = object().Get<platform::Renderer>()) r->material.color = {1.0f, 1.0f, 1.0f, newA};
}

void CoverletHint::VisitFields(platform::FieldVisitor& v) {
  v.Field("newA", newA);
  v.Field("fade", fade);
  v.Field("fadeTime", fadeTime);
  v.Field("isActivated", isActivated);
}

}  // namespace room
