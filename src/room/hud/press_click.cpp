/*
 * Sounds a click on the frame a press begins on this object's button. OnSceneStart settles the
 * audio source, and OnFrame compares the button's state with that of the previous frame.
 */
#include "room/hud/press_click.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"
#include "room/main_prefs.h"

namespace room {

void PressClick::OnSceneStart() {
  if (voice) return;
  if (platform::SceneObject* main = engine().FindAny(MainPrefs::GAMEOBJECT_MAIN))
    voice = main->Get<platform::AudioSource>();
}

void PressClick::OnFrame() {
  const platform::Button* button = object().Get<platform::Button>();
  const bool pressed = button && button->isPressed() && button->interactable;
  // Only the change from up to down counts, so a held press clicks once.
  if (pressed && !wasPressed_) {
    ++clicks;
    if (platform::AudioSource* source = voice.get(); source && !click.empty()) source->PlayOneShot(click);
  }
  wasPressed_ = pressed;
}

void PressClick::VisitFields(platform::FieldVisitor& v) {
  v.Field("clickName", click.name);
  v.Field("clickSeconds", click.lengthSeconds);
  v.Field("voice", voice);
  v.Field("clicks", clicks);
}

}  // namespace room
