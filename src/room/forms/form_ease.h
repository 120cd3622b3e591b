#pragma once
// FormEase: the room's forms ease in. It sits on the forms' root ("Forms"),
// which the form switcher shows and hides at once; each time the root shows,
// or another panel shows under it, the dimmer fades in and the panel grows
// from `fromScale` to its size while it fades in, over `seconds` of real
// time (so it eases in a paused game too). Only UiFades change: the panels,
// their buttons and what the runner reads are there from the first frame.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_fade.h"

namespace room {

class FormEase : public platform::ComponentOf<FormEase> {
 public:
  static constexpr std::string_view kTypeName = "FormEase";

  platform::Ref<platform::UiFade> dim;                       // the root's fade (alpha only)
  std::vector<platform::Ref<platform::SceneObject>> panels;  // each with a UiFade
  float seconds = 0.22f;                                     // > 0, real seconds of the ease
  float fromScale = 0.88f;                                   // 0..1, the panel's drawn size as it starts

  // 0 as an ease starts, 1 once it is over.
  float progress() const { return progress_; }

  void OnEnable() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Apply();
  const platform::SceneObject* shown_ = nullptr;  // the panel eased in last; compared, never followed
  float elapsed_ = 0.0f;
  float progress_ = 1.0f;
};

}  // namespace room
