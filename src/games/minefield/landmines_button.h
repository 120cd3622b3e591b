#pragma once
// LandminesButton: a menu button of the minefield, a world-space picture
// with a shape that the controller's touch ray hits (LandminesMain). A
// Press() sets both current scales to mMin (0); every frame both grow by
// mScaleSpeed per second, each clamped at its rest scale (taken at
// creation), and in the frame both are at rest the command named by the
// object runs. A press during the growth restarts it; the command runs once.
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

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace minefield {

class LandminesMain;

class LandminesButton : public platform::ComponentOf<LandminesButton> {
 public:
  static constexpr std::string_view kTypeName = "LandminesButton";

  float mNewX = 1.0f, mNewY = 1.0f;  // current scale
  float mMaxX = 1.0f, mMaxY = 1.0f;  // rest scale
  float mMin = 0.0f;                 // scale a press starts from
  float mScaleSpeed = 3.0f;          // scale units per second, > 0
  bool isClicked = false;
  platform::Ref<LandminesMain> main;

  void InitScene();
  // Starts the press effect (scales to mMin, isClicked).
  void Press();
  // Sets both current scales to mMin.
  void Resize();
  // Runs the command named by the button's object.
  void ButtonAction();

  void OnCreate() override;
  void OnFrame() override;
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
