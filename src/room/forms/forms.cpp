/*
 * Switches between dialog panels under a shared root object and between two camera objects. All of
 * it works by setting active flags, and a null entry is passed over. OnSceneStart finds the root
 * and brings everything to the closed state, with the room camera on.
 */
#include "room/forms/forms.h"

#include <string>

#include "platform/core/engine.h"
#include "room/main_prefs.h"

namespace room {

using platform::Ref;
using platform::SceneObject;

namespace {

void SetActiveIfThere(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->SetActive(active);
}

// Turns a bad index, an empty slot and a removed object into the same null, so callers need one
// test.
SceneObject* At(const std::vector<Ref<SceneObject>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

Forms::Forms() : forms(kDefaultFormSlots), cameras(kCameraSlots) {}

platform::Status Forms::ShowForm(int formIndex) {
  // Checked before anything changes, so a refused index leaves the current form on screen.
  if (formIndex < 0 || formIndex >= static_cast<int>(forms.size()))
    return platform::Status::Error("no form at index " + std::to_string(formIndex));
  SetActiveIfThere(form, true);
  // The requested panel is switched off here too, so a panel that is already open goes off and on
  // again.
  for (const Ref<SceneObject>& panel : forms) SetActiveIfThere(panel, false);
  SetActiveIfThere(forms[static_cast<std::size_t>(formIndex)], true);
  return platform::Status::Ok();
}

void Forms::HideForms() { SetActiveIfThere(form, false); }

void Forms::ShowPreview(bool activity) {
  if (SceneObject* room = At(cameras, MainPrefs::PREVIEW_CAMERA_MAIN)) room->SetActive(!activity);
  if (SceneObject* preview = At(cameras, MainPrefs::PREVIEW_CAMERA_PREVIEW)) preview->SetActive(activity);
}

// Looks at the whole hierarchy, so an inactive parent also makes this false.
bool Forms::PreviewShown() const {
  const SceneObject* preview = At(cameras, MainPrefs::PREVIEW_CAMERA_PREVIEW);
  return preview && preview->activeInHierarchy();
}

SceneObject* Forms::Panel(int formIndex) const { return At(forms, formIndex); }

void Forms::OnSceneStart() {
  // Replaces any earlier root and must come before HideForms, which acts on it.
  form = Ref<SceneObject>(engine().Find(MainPrefs::GAMEOBJECT_FORM));
  HideForms();
  ShowPreview(false);
}

void Forms::VisitFields(platform::FieldVisitor& v) {
  v.Field("form", form);
  v.Field("forms", forms);
  v.Field("cameras", cameras);
}

}  // namespace room
