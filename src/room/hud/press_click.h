#pragma once
// PressClick: an interface button of the room answers the touch itself:
// the moment a press lands on it (its Button becomes pressed, which also
// shades it), the click sounds, though its command runs only when the
// press effect has grown it back after the release. It plays on the
// object "Main"'s audio source, found when the scene starts; it changes
// nothing the button or its command read.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/media/audio.h"

namespace room {

class PressClick : public platform::ComponentOf<PressClick> {
 public:
  static constexpr std::string_view kTypeName = "PressClick";

  platform::AudioClip click{"button_click", 0.15};
  platform::Ref<platform::AudioSource> voice;  // found on "Main" when the scene starts, if not given
  int clicks = 0;                              // touches answered so far

  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  bool wasPressed_ = false;
};

}  // namespace room
