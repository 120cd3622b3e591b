#pragma once
// NetworkButton: a press-effect button of the visit's disconnect forms, a 3D
// shape in front of a visit camera (the camera's touch ray presses it, see
// network_camera_movement.h).
//
// A press (Press()) sets both current scales to mMin and marks the button
// clicked; every frame while clicked both grow by frame time x mScaleSpeed,
// each clamped to its rest scale (taken when the scene starts), and in the
// frame both are at rest the press ends and the command runs, chosen by the
// button object's own name:
//   "Button_Disconnect"         opens the disconnect forms (Main::SetDisconnectFormActivity(true))
//   "Button_Disconnect_Ok"      leaves the visit (SetPlayersOffline of Main::invite: the link
//                               closes, so the peer is told, then the room ends the visit)
//   "Button_Disconnect_Cancel"  closes the disconnect forms
// Any other name runs nothing.
#include <string_view>

#include "care/main.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace visit {

// The disconnect buttons' names.
inline constexpr std::string_view kButtonDisconnect = "Button_Disconnect";
inline constexpr std::string_view kButtonDisconnectOk = "Button_Disconnect_Ok";
inline constexpr std::string_view kButtonDisconnectCancel = "Button_Disconnect_Cancel";

class NetworkButton : public platform::ComponentOf<NetworkButton> {
 public:
  static constexpr std::string_view kTypeName = "NetworkButton";

  float mNewX = 0.0f, mNewY = 0.0f;  // current x and y scale
  float mMaxX = 0.0f, mMaxY = 0.0f;  // rest scale, taken at scene start
  float mMin = 0.0f;                 // the scale a press starts from, >= 0
  float mScaleSpeed = 1.0f;          // grow-back, scale units per second, > 0
  bool isClicked = false;            // a press is growing back
  platform::Ref<care::Main> main;    // on "Main", found at scene start when empty

  // Rest and current scale from the local scale; finds "Main".
  void InitScene();
  // Runs the command of this button's name (see the file comment).
  void ButtonAction();
  // Both current scales to mMin.
  void Resize();
  // A touch on the button: Resize() and mark it clicked.
  void Press();

  void VisitFields(platform::FieldVisitor& v) override;
  void OnSceneStart() override { InitScene(); }
  void OnFrame() override;
};

}  // namespace visit
