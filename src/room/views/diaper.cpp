/*
 * Turns pointer motion into a clamped drag and completes a diaper change when the press ends over
 * the target. The trigger callbacks only keep diaperSeted up to date; OnFrame() reads it on
 * release, after the frame's drag. The baby found at scene start gives access to the animation,
 * the cameras and the household stock.
 */
#include "room/views/diaper.h"

#include <algorithm>

#include "care/main.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/input.h"
#include "room/baby/main_baby.h"
#include "room/main_prefs.h"

namespace room {

void Diaper::OnSceneStart() {
  defaultTransform = transform().localPosition();
  lastVector = engine().input().pointerPosition();
  if (platform::SceneObject* baby = engine().Find(MainPrefs::GAMEOBJECT_BABY)) main = baby->Get<MainBaby>();
}

void Diaper::OnFrame() {
  platform::Input& input = engine().input();
  // A new press starts from its own position, so the distance from the last release to this touch
  // does not count as a drag.
  if (input.GetButtonDown(MainPrefs::BUTTON_TOUCH_SCREEN_CLICK)) lastVector = input.pointerPosition();
  if (input.pointerHeld()) {
    const glm::vec2 now = input.pointerPosition();
    const glm::vec2 d = now - lastVector;
    lastVector = now;
    // At 0.02 s per frame, speed 0.015 and scale 1, k is 0.0003, so a 100 pixel move shifts the
    // diaper by 0.03.
    const float k = engine().time().frameTime() * movementSpeed * ScreenScale();
    const glm::vec3 at = transform().localPosition();
    CheckForMaxPosition({at.x + d.x * k, at.y + d.y * k, at.z});
  }
  if (input.pointerUp() && diaperSeted) {
    DiaperChanged();
    // Cleared by hand because the diaper has just been moved back; another release must not count
    // as a change until the trigger is entered again.
    diaperSeted = false;
    // The check above 0 keeps the stock from going negative.
    if (main && main->mainStats && main->mainStats->diaper > 0) {
      main->mainStats->diaper -= 1;
      main->mainStats->UpdateDiaperCount();
    }
  }
}

float Diaper::ScreenScale() const {
  const int height = engine().screen().height();
  // Also avoids a division by zero. With reference 800, a screen 1600 pixels high gives 0.5, so
  // twice the pixels move the diaper equally far.
  if (referenceScreenHeight <= 0.0f || height <= 0) return 1.0f;
  return referenceScreenHeight / static_cast<float>(height);
}

void Diaper::CheckForMaxPosition(glm::vec3 pos) {
  // The limits are centred on local 0, not on the starting position: x 0.2 becomes 0.105. They
  // must not be negative, since std::clamp needs its lower bound at or below the upper.
  transform().SetLocalPosition(
      {std::clamp(pos.x, -maxX, maxX), std::clamp(pos.y, -maxY, maxY), defaultTransform.z});
}

void Diaper::DiaperChanged() {
  if (diaperMagicEffect) {
    // Switching off first makes an effect that is still active from an earlier change start again.
    diaperMagicEffect->SetActive(false);
    diaperMagicEffect->SetActive(true);
  }
  if (main) main->PlayAnimation(MainPrefs::Indexed(MainPrefs::ANIMATION_CHANGE_DIAPERS, 2));
  // Set directly, without the clamp, so the exact starting position returns.
  transform().SetLocalPosition(defaultTransform);
  if (main) main->SwitchCamera(main->mainCamera.get());
}

void Diaper::OnTriggerEnter(const platform::TriggerEvent& e) {
  if (e.otherName == MainPrefs::GAMEOBJECT_DIAPER_MAIN) diaperSeted = true;
}

void Diaper::OnTriggerExit(const platform::TriggerEvent& e) {
  if (e.otherName == MainPrefs::GAMEOBJECT_DIAPER_MAIN) diaperSeted = false;
}

void Diaper::VisitFields(platform::FieldVisitor& v) {
  v.Field("diaperSeted", diaperSeted);
  v.Field("referenceScreenHeight", referenceScreenHeight);
  v.Field("defaultTransform", defaultTransform);
  v.Field("lastVector", lastVector);
  v.Field("main", main);
  v.Field("diaperMagicEffect", diaperMagicEffect);
}

}  // namespace room
