/*
 * Applies a one-time layout correction chosen by the screen class that GUIFixer reports. OnFrame()
 * polls until the fixer and the orientation are ready, then calls UpdateGUI() and sets `callOnce`.
 * UpdateGUI() first fills the target position fields, and the two Update helpers then copy them to
 * the objects.
 */
#include "room/hud/gui_main.h"

#include "care/gui_fixer.h"
#include "platform/core/engine.h"

namespace room {

using platform::Ref;
using platform::SceneObject;

namespace {

// An empty reference gives the origin, which never reaches an object because Place() skips the
// same empty reference.
glm::vec3 CurrentPosition(const Ref<SceneObject>& object) {
  const SceneObject* o = object.get();
  return o ? o->transform().localPosition() : glm::vec3(0.0f);
}

// The object's own position with only y replaced.
glm::vec3 WithY(const Ref<SceneObject>& object, float y) {
  // A label at (0.3, -0.8, 0) given y -0.86 goes to (0.3, -0.86, 0). Because y is set rather than
  // shifted, a repeated layout does not drift.
  glm::vec3 p = CurrentPosition(object);
  p.y = y;
  return p;
}

void Place(const Ref<SceneObject>& object, glm::vec3 position) {
  if (SceneObject* o = object.get()) o->transform().SetLocalPosition(position);
}

}  // namespace

void GUIMain::Initialize(platform::Component& baby) { main = &baby; }

GUIFixer* GUIMain::Fixer() const {
  const platform::Component* baby = main.get();
  // This object is only the fallback when no baby is set; a baby whose object has no fixer gives
  // null.
  const SceneObject& holder = baby ? baby->object() : object();
  return holder.Get<GUIFixer>();
}

// Checks neither `callOnce`, the orientation nor whether the fixer is initialised: those
// conditions are kept by OnFrame(), so a direct call lays out at once.
void GUIMain::UpdateGUI() {
  const GUIFixer* fixer = Fixer();
  if (!fixer) return;
  if (fixer->IsBigScreenWithoutBottomButtons()) {
    localPositionHeader = {0.0f, 0.027f, 0.0f};
    localPositionFooter = {0.0f, -0.086f, 0.0f};
    // Stores the label's present position, so the shared placing step below leaves it where it is.
    localPositionTextLevel = CurrentPosition(transformTextLevel);
    localPositionTextName = WithY(transformTextName, -0.86f);
    localPositionTextCoins = WithY(transformTextCoins, -0.407f);
  } else if (fixer->IsiPhoneXr()) {
    localPositionHeader = {0.0f, 0.072f, 0.0f};
    localPositionFooter = {0.0f, -0.1f, 0.0f};
    localPositionTextLevel = WithY(transformTextLevel, -0.36f);
    localPositionTextName = WithY(transformTextName, -0.935f);
    localPositionTextCoins = WithY(transformTextCoins, -0.459f);
  } else {
    // Leaves before the placing step, so targets that were not filled are not applied.
    return;
  }
  UpdateHeaderFooter();
  UpdateComponentsInsideHeaderFooter();
}

void GUIMain::UpdateHeaderFooter() {
  Place(transformHeader, localPositionHeader);
  Place(transformFooter, localPositionFooter);
}

// Uses the target fields as they stand. They default to zero, so UpdateGUI() has to fill them
// first.
void GUIMain::UpdateComponentsInsideHeaderFooter() {
  Place(transformTextLevel, localPositionTextLevel);
  Place(transformTextName, localPositionTextName);
  Place(transformTextCoins, localPositionTextCoins);
}

void GUIMain::OnFrame() {
  if (callOnce) return;
  const GUIFixer* fixer = Fixer();
  if (!fixer || !fixer->IsInitialized() || !GUIFixer::IsPortrait(engine().screen().orientation())) return;
  UpdateGUI();
  // Set even when the screen class needed no move, which ends the polling on those screens as
  // well.
  callOnce = true;
}

void GUIMain::VisitFields(platform::FieldVisitor& v) {
  v.Field("transformHeader", transformHeader);
  v.Field("transformFooter", transformFooter);
  v.Field("transformTextLevel", transformTextLevel);
  v.Field("transformTextName", transformTextName);
  v.Field("transformTextCoins", transformTextCoins);
  v.Field("localPositionHeader", localPositionHeader);
  v.Field("localPositionFooter", localPositionFooter);
  v.Field("localPositionTextLevel", localPositionTextLevel);
  v.Field("localPositionTextName", localPositionTextName);
  v.Field("localPositionTextCoins", localPositionTextCoins);
  v.Field("main", main);
  v.Field("callOnce", callOnce);
}

}  // namespace room
