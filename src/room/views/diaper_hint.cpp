/*
 * Plays a delayed up-and-down pointer movement and then fades it out, if the stored counter still
 * allows it. OnFrame() passes through three stages: waiting with the picture off, moving, and
 * fading while the movement code still runs. The flags isActivated, goDown and fadeOut hold the
 * stage.
 */
#include "room/views/diaper_hint.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/media/rendering.h"
#include "room/main_prefs.h"

namespace room {

void DiaperHint::OnSceneStart() {
  newY = maxY;
  platform::PreferenceStore& prefs = engine().prefs();
  const int n = prefs.GetInt(MainPrefs::PREFS_DIAPER_HINT);
  if (n >= maxTimes) {
    object().SetActive(false);
    return;
  }
  goDown = true;
  prefs.SetInt(MainPrefs::PREFS_DIAPER_HINT, n + 1);
  // Only the renderer is switched off; the object stays active so that OnFrame() can count the
  // delay.
  ShowPicture(false);
}

void DiaperHint::OnFrame() {
  const float dt = engine().time().frameTime();
  if (!isActivated) {
    activateTimer += dt;
    if (activateTimer > activateTime) {
      activateTimer = activateTime;
      isActivated = true;
      ShowPicture(true);
    }
  } else {
    if (goDown) {
      newY -= dt * speed;
      if (newY < -maxY) {
        newY = -maxY;
        goDown = false;
      }
    } else {
      newY += dt * speed;
      if (newY > maxY) {
        newY = maxY;
        // With movementTimes 1, the first return to the top (0 < 1) starts a second trip, and the
        // next one starts the fade.
        if (currentMovementTime < movementTimes) {
          goDown = true;
          ++currentMovementTime;
        } else {
          // goDown stays false from here on, so newY is clamped to maxY each frame and the pointer
          // rests at the top while fading.
          fadeOut = true;
        }
      }
    }
    newPos.y = newY;
    transform().SetLocalPosition(newPos);
  }
  if (fadeOut) {
    fade -= dt;
    if (fade < 0.0f) object().SetActive(false);
    if (auto* r = object().Get<platform::Renderer>()) r->material.color = {1.0f, 1.0f, 1.0f, fade};
  }
}

void DiaperHint::ShowPicture(bool shown) {
  if (auto* r = object().Get<platform::Renderer>()) r->SetEnabled(shown);
}

void DiaperHint::VisitFields(platform::FieldVisitor& v) {
  v.Field("newY", newY);
  v.Field("goDown", goDown);
  v.Field("currentMovementTime", currentMovementTime);
  v.Field("isActivated", isActivated);
  v.Field("fadeOut", fadeOut);
  v.Field("fade", fade);
}

}  // namespace room
