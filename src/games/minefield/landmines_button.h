#pragma once
// LandminesButton: a menu button of the minefield, a world-space picture
// with a shape that the controller's touch ray hits (LandminesMain). A
// Press() sets both current scales to mMin (0); every frame both grow by
// mScaleSpeed per second, each clamped at its rest scale (taken at
// creation), and in the frame both are at rest the command named by the
// object runs (care::PressEffect). A press during the growth restarts it;
// the command runs once.
//   "Button_Start"   "GamePlayed" := 1 (not flushed), music, play, forms hidden
//   "Button_Pause"   only while playing: native ad, paused, pause form
//   "Button_Resume"  native ad off, play, forms hidden
//   "Button_Reply"   native ad, pay-out, the scene reloads (and starts at once)
//   "Button_Exit"    native ad off, pay-out, "GamePlayed" := 0, the room
//
// Button: a forwarder. A pointer press on its object's shape (through the
// main camera) asks `target` to run `downMessage` on whichever of its
// components handles it (OnMessage); a release over the shape sends
// `upMessage`. An empty message or target sends nothing; no receiver is no
// error.
#include <string>
#include <string_view>

#include "care/press_effect.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace minefield {

class LandminesMain;

class LandminesButton : public platform::ComponentOf<LandminesButton, care::PressEffect> {
 public:
  static constexpr std::string_view kTypeName = "LandminesButton";

  platform::Ref<LandminesMain> main;

  // Rest scale 1 until InitScene(); grows back at 3 scale units per second.
  LandminesButton();

  // Rest scale from the local scale; finds the camera's LandminesMain.
  void InitScene();
  // Runs the command named by the button's object.
  void ButtonAction() override;

  void OnCreate() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Start();
  void Pause();
  void Resume();
  void Reply();
  void Exit();
};

class Button : public platform::ComponentOf<Button> {
 public:
  static constexpr std::string_view kTypeName = "Button";

  platform::Ref<platform::SceneObject> target;
  std::string downMessage = "OnClickDown";
  std::string upMessage = "OnClickUp";

  // Sends `message` to target's components; false when nothing was sent.
  bool Send(const std::string& message);

  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  bool UnderPointer() const;
};

}  // namespace minefield
