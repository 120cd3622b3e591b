#pragma once
// NetworkButton: a press-effect button of the visit's disconnect controls:
// an overlay tile whose touch presses it, or a 3D shape that a visit
// camera's touch ray presses (see network_camera_movement.h).
//
// A press (Press()) shrinks it and it grows back (care::PressEffect, at 1
// scale unit per second); then the command runs, chosen by the button
// object's own name:
//   "Button_Disconnect"         opens the disconnect forms (Main::SetDisconnectFormActivity(true))
//   "Button_Disconnect_Ok"      leaves the visit (SetPlayersOffline of Main::invite: the link
//                               closes, so the peer is told, then the room ends the visit)
//   "Button_Disconnect_Cancel"  closes the disconnect forms
// Any other name runs nothing.
#include <string_view>

#include "care/main.h"
#include "care/press_effect.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace visit {

// The disconnect buttons' names.
inline constexpr std::string_view kButtonDisconnect = "Button_Disconnect";
inline constexpr std::string_view kButtonDisconnectOk = "Button_Disconnect_Ok";
inline constexpr std::string_view kButtonDisconnectCancel = "Button_Disconnect_Cancel";

class NetworkButton : public platform::ComponentOf<NetworkButton, care::PressEffect> {
 public:
  static constexpr std::string_view kTypeName = "NetworkButton";

  platform::Ref<care::Main> main;  // on "Main", found at scene start when empty

  // Rest and current scale from the local scale (care::PressEffect); finds "Main".
  void InitScene();
  // Runs the command of this button's name (see the file comment).
  void ButtonAction() override;

  void VisitFields(platform::FieldVisitor& v) override;
  void OnSceneStart() override { InitScene(); }
};

}  // namespace visit
