#pragma once
// Forms: the room's form switcher, on the controller object "Main".
//
// The room's dialog panels ("forms": about, shop, rating, level-up, game
// choice, chat, invite, daily reward, exit) hang under one root object
// "Forms". The switcher shows one panel at a time, hides the root, and
// switches between the room camera and the shop's preview camera. Form
// indices are MainPrefs::FORM_* (room/main_prefs.h); camera indices are
// MainPrefs::PREVIEW_CAMERA_MAIN (0) and PREVIEW_CAMERA_PREVIEW (1).
//
// Usage (from a component of the room):
//   if (auto* f = engine().Find("Main")->Get<room::Forms>()) f->ShowForm(MainPrefs::FORM_LEVELUP);
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/status.h"

namespace room {

class Forms : public platform::ComponentOf<Forms> {
 public:
  static constexpr std::string_view kTypeName = "Forms";
  // Slots the panel and camera lists hold when the component is made; the
  // scene may give the panel list any length (the room gives it nine).
  static constexpr int kDefaultFormSlots = 8;
  static constexpr int kCameraSlots = 2;

  Forms();
  Forms(const Forms&) = default;

  // ---- Settings ----
  // Root object of every form; set when the scene starts to the object named
  // "Forms" (null if the scene has none: then ShowForm and HideForms only
  // change the panels).
  platform::Ref<platform::SceneObject> form;
  // Panels by form index. Empty slots (or removed panels) are skipped.
  std::vector<platform::Ref<platform::SceneObject>> forms;
  // Camera objects: [0] the room view, [1] the shop's preview view. Empty
  // slots are skipped.
  std::vector<platform::Ref<platform::SceneObject>> cameras;

  // ---- Operations ----
  // Shows the root and exactly panel `formIndex`, hiding every other panel.
  // An index outside `forms` changes nothing and returns an error.
  platform::Status ShowForm(int formIndex);
  // Hides the root only; the panels keep their own active flags, so the
  // panel last shown reappears with the root only through ShowForm.
  void HideForms();
  // true: the preview camera is active and the room camera inactive;
  // false: the other way round.
  void ShowPreview(bool activity);

  // True while the preview camera is shown.
  bool PreviewShown() const;

  // The panel at `formIndex`, or null (out of range, empty or removed).
  platform::SceneObject* Panel(int formIndex) const;

  // ---- Lifecycle ----
  // Finds "Forms", hides every form and shows the room camera.
  void OnSceneStart() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room
