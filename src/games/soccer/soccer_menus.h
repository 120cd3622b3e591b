#pragma once
// The soccer table's menus: the buttons' press effect and commands, the tap
// and back-key input, the options form, the screen orientation.
//
// SoccerClickEffectButtonAction, on each menu button: a press (Press)
// collapses it to mMin in x and y; both grow back at mScaleSpeed per
// second, each clamped at its rest scale, and in the frame both are whole
// the command named by the object runs (care::PressEffect):
//   "Button Start"   the ball is unpaused, "Button Options" shown, the start button hidden
//   "Button Options" the native ad, the options form (pause)
//   "Button Resume"  the ad closed, the form hidden (play)
//   "Button Refresh" pay-out, then the scene again (a fresh game)
//   "Button Home"    the ad closed, pay-out, the loading screen, the room
// A second press while it grows back restarts the effect; the command runs
// once, when whole.
//
// SoccerRayCast, on "Main Camera": a "Fire1" press that goes down on a
// menu button presses it and plays `clickAudio`; the back key (Escape or
// Back) opens the options form, without the ad.
//
// FormOptions, on "Main Camera": the options form and the pay-out. A visit
// of the scene banks once and leaves once: after the first ReloadLevel or
// Exit, later ones (a second button finishing in the same frame) do nothing.
#include <string_view>

#include "care/pay_out.h"
#include "care/press_effect.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"

namespace soccer {

class AnimationBall;
class FormOptions;

class SoccerClickEffectButtonAction : public platform::ComponentOf<SoccerClickEffectButtonAction, care::PressEffect> {
 public:
  static constexpr std::string_view kTypeName = "SoccerClickEffectButtonAction";
  platform::Ref<platform::SceneObject> mainCamera;
  platform::Ref<FormOptions> formOptions;

  // Rest scale 1 until InitScene(); grows back at 1 scale unit per second
  // unless the builder sets mScaleSpeed.
  SoccerClickEffectButtonAction();

  // Rest scale from the local scale; finds the camera's FormOptions.
  void InitScene();
  void ButtonAction() override;
  void OnCreate() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  // mainCamera and its FormOptions, by name.
  void FindOptions();
  void Start();
  void Options();
  void Resume();
  void Refresh();
  void Home();
  void NativeAd(bool show);
};

class SoccerRayCast : public platform::ComponentOf<SoccerRayCast> {
 public:
  static constexpr std::string_view kTypeName = "SoccerRayCast";
  platform::AudioClip clickAudio;
  void OnFrame() override;
  // Entering the application's pause (another app, a hidden page) opens
  // the options form, as the back key does.
  void OnAppPause(bool paused) override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void ShowPauseForm();
};

class FormOptions : public platform::ComponentOf<FormOptions> {
 public:
  static constexpr std::string_view kTypeName = "FormOptions";
  platform::Ref<platform::SceneObject> formOptions;
  platform::Ref<platform::SceneObject> ballObj;
  platform::Ref<AnimationBall> ball;
  platform::Ref<platform::SceneObject> coin;
  platform::Ref<platform::Text3D> coinText;
  platform::Ref<platform::SceneObject> loading;
  platform::Ref<platform::SceneObject> optionsButton;

  void ShowForm();
  void HideForm();
  void UpdateMoneyText();
  AnimationBall* GetBall() { return ball.get(); }
  // Pay-out, then this scene again. Once per visit.
  void ReloadLevel();
  // care::PayOut with the ball's money as amount and coins. Once per visit.
  void SaveStats();
  // Pay-out, the loading screen, then the room. Once per visit.
  void Exit();
  bool banked() const { return payOut_.spent(); }

  void OnSceneStart() override;
  // While the form shows, its coin label follows the ball's money (a goal
  // booked in the frame the form opened shows too), so what the form says
  // is what leaving pays.
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  care::PayOutToken payOut_;  // this visit's one pay-out
  bool leaving_ = false;
};

// On "Main Camera": landscape-left at creation. RestoreOrientation logs and
// turns the screen to portrait; nothing in the scene calls it.
class SoccerOrientation : public platform::ComponentOf<SoccerOrientation> {
 public:
  static constexpr std::string_view kTypeName = "SoccerOrientation";
  void RestoreOrientation();
  void OnCreate() override;
};

}  // namespace soccer
