/*
 * Walks a new player through a fixed list of buttons, with `step` as the single position in it.
 * OnSceneStart() restores that position from the prefs, and Next() and Skip() move it through
 * Keep(), which stores it. Each frame first looks for fresh presses, then decides whether the hint
 * may show, and only then moves the finger and sets the text.
 */
#include "room/hud/first_run_hint.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "care/store.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/ui/language.h"
#include "room/forms/forms.h"
#include "room/hud/click_effect_button_action.h"
#include "room/main_prefs.h"

namespace room {

void FirstRunHint::OnSceneStart() {
  // `step` indexes the targets and texts, so a stored value outside 0..kSteps is pulled into
  // range.
  step = std::clamp(engine().prefs().GetInt(MainPrefs::PREFS_FIRST_RUN_HINT), 0, kSteps);
  Show(false);
}

void FirstRunHint::Next() {
  if (step < kSteps) Keep(step + 1);
}

void FirstRunHint::Skip() { Keep(kSteps); }

void FirstRunHint::Keep(int done) {
  step = done;
  engine().prefs().SetInt(MainPrefs::PREFS_FIRST_RUN_HINT, step);
  care::FlushStore(engine());
}

bool FirstRunHint::Clear() const {
  const platform::SceneObject* room = roomCamera.get();
  // Without a room camera the hint stays hidden, while a missing Forms below counts as nothing in
  // front.
  if (!room || !room->activeInHierarchy()) return false;  // a close-up view or the preview
  const Forms* f = forms.get();
  if (!f) return true;
  for (const auto& panel : f->forms)
    if (panel && panel->activeInHierarchy()) return false;
  return true;
}

void FirstRunHint::OnFrame() {
  clock += engine().time().frameTime();
  // A press that starts now on the step's button ends the step; one begun
  // before (another step's button still growing back) does not.
  for (int k = 0; k < kSteps; ++k) {
    const ClickEffectButtonAction* target = targets[static_cast<std::size_t>(k)].get();
    const bool clicked = target && target->isClicked;
    // Presses count even while the hint is hidden. A diaper press during step 0 is only remembered
    // in `wasClicked_`, so it does not end step 1 when that begins.
    if (clicked && !wasClicked_[static_cast<std::size_t>(k)] && k == step) Next();
    wasClicked_[static_cast<std::size_t>(k)] = clicked;
  }
  // Tested after the loop, since a press may just have raised `step` to kSteps, which is no valid
  // index below.
  const bool shown = step < kSteps && Clear();
  Show(shown);
  if (!shown) return;
  const platform::SceneObject* target = targets[static_cast<std::size_t>(step)] ? &targets[step]->object() : nullptr;
  if (platform::SceneObject* finger = pointer.get(); finger && target) {
    // One bounce per bobSeconds: with the defaults the finger is 0.22 above the button at 0 s,
    // 0.26 at 0.4 s and back at 0.8 s.
    const float bob = bobHeight * std::abs(std::sin(glm::pi<float>() * clock / std::max(bobSeconds, 1e-3f)));
    finger->transform().SetLocalPosition(target->transform().localPosition() + glm::vec3(0.0f, lift + bob, -0.01f));
  }
  // `shownStep_` starts at -1, so step 0 is written too.
  if (platform::Label* line = text.get(); line && shownStep_ != step) {  // said once per step, not every frame
    line->text = platform::Say(engine(), kTexts[static_cast<std::size_t>(step)]);
    shownStep_ = step;
  }
}

void FirstRunHint::Show(bool shown) {
  for (const auto& part : {pointer, card})
    if (platform::SceneObject* o = part.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void FirstRunHint::VisitFields(platform::FieldVisitor& v) {
  v.Field("bottle", targets[0]);
  v.Field("diaper", targets[1]);
  v.Field("games", targets[2]);
  v.Field("pointer", pointer);
  v.Field("card", card);
  v.Field("text", text);
  v.Field("roomCamera", roomCamera);
  v.Field("forms", forms);
  v.Field("lift", lift);
  v.Field("bobHeight", bobHeight);
  v.Field("bobSeconds", bobSeconds);
  v.Field("step", step);
  v.Field("clock", clock);
}

}  // namespace room
