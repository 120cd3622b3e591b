/*
 * Connects taps, the back key and the application's pause to the soccer match. SoccerRayCast finds
 * the tapped button and starts its press effect; when that effect ends, ButtonAction picks a
 * command by the object's name, and most commands go on to FormOptions. FormOptions keeps the
 * form's visibility and the ball's isPaused in step, and pays out the ball's money before it loads
 * another scene. SoccerOrientation sets the screen's orientation separately from all this.
 */
#include "games/soccer/soccer_menus.h"

#include <string>

#include "care/pay_out.h"
#include "games/soccer/animation_ball.h"
#include "games/soccer/prefs_soccer.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/media/camera.h"
#include "platform/physics/physics3d.h"
#include "publisher/ad_empty.h"

namespace soccer {

using platform::Ref;
using platform::SceneObject;

SoccerClickEffectButtonAction::SoccerClickEffectButtonAction() { mMaxX = mMaxY = mNewX = mNewY = 1.0f; }

void SoccerClickEffectButtonAction::OnCreate() { InitScene(); }

void SoccerClickEffectButtonAction::InitScene() {
  InitScale();
  FindOptions();
}

// A missing camera or controller leaves formOptions null. The commands test for that, and
// ButtonAction tries the lookup again on the next press.
void SoccerClickEffectButtonAction::FindOptions() {
  mainCamera = Ref<SceneObject>(engine().Find(PrefsSoccer::MAIN_CAMERA));
  formOptions = Ref<FormOptions>(mainCamera ? mainCamera->Get<FormOptions>() : nullptr);
}

void SoccerClickEffectButtonAction::ButtonAction() {
  const std::string& name = object().name();
  engine().log().Debug(name);
  // Made before the camera's controller. Only the controller is looked up:
  // the rest scale stays, the button is whole now.
  if (!formOptions) FindOptions();
  struct Command {
    std::string_view button;
    void (SoccerClickEffectButtonAction::*run)();
  };
  // To add a button, add its object name and its method here. The names must differ, because the
  // loop below runs the first match and returns; an object whose name is not listed does nothing.
  static constexpr Command kCommands[] = {
      {PrefsSoccer::BUTTON_START, &SoccerClickEffectButtonAction::Start},
      {PrefsSoccer::BUTTON_OPTIONS, &SoccerClickEffectButtonAction::Options},
      {PrefsSoccer::BUTTON_RESUME, &SoccerClickEffectButtonAction::Resume},
      {PrefsSoccer::BUTTON_REFRESH, &SoccerClickEffectButtonAction::Refresh},
      {PrefsSoccer::BUTTON_HOME, &SoccerClickEffectButtonAction::Home},
  };
  for (const Command& c : kCommands)
    if (name == c.button) return (this->*c.run)();
}

void SoccerClickEffectButtonAction::NativeAd(bool show) {
  if (auto* ads = publisher::AdEmpty::Instance(engine())) ads->ADShowNative(show);
}

// Undoes the waiting state set up at scene start, when the ball paused itself and FormOptions hid
// the options button. Each step has its own test, so one missing object does not stop the others.
void SoccerClickEffectButtonAction::Start() {
  if (formOptions && formOptions->ball) formOptions->ball->isPaused = false;
  if (formOptions && formOptions->optionsButton) formOptions->optionsButton->SetActive(true);
  if (SceneObject* start = engine().Find(PrefsSoccer::BUTTON_START)) start->SetActive(false);
}

void SoccerClickEffectButtonAction::Options() {
  engine().log().Debug("设置");
  NativeAd(true);
  if (formOptions) formOptions->ShowForm();
}

void SoccerClickEffectButtonAction::Resume() {
  engine().log().Debug("继续");
  NativeAd(false);
  if (formOptions) formOptions->HideForm();
}

void SoccerClickEffectButtonAction::Refresh() {
  if (formOptions) formOptions->ReloadLevel();
}

void SoccerClickEffectButtonAction::Home() {
  engine().log().Debug("返回页面");
  // Done before Exit and outside its test, so the ad is told to close even when no controller was
  // found.
  NativeAd(false);
  if (formOptions) formOptions->Exit();
}

void SoccerClickEffectButtonAction::VisitFields(platform::FieldVisitor& v) {
  PressEffect::VisitFields(v);
  v.Field("mainCamera", mainCamera);
  v.Field("formOptions", formOptions);
}

void SoccerRayCast::OnFrame() {
  platform::Engine& e = engine();
  if (e.input().GetButtonDown(PrefsSoccer::CLICK)) {
    const platform::Camera* camera = object().Get<platform::Camera>();
    // Without a camera on this object there is no ray, and the tap counts as a miss.
    const auto hit =
        camera ? e.Use<platform::Physics3D>().RaycastFromCamera(*camera, e.input().pointerPosition()) : std::nullopt;
    // Whatever the ray hits is ignored unless it carries the button component, so a tap on the
    // table or a paddle presses nothing.
    auto* button = hit && hit->object ? hit->object->Get<SoccerClickEffectButtonAction>() : nullptr;
    if (button) {
      // Only starts the effect. The command follows in a later step through ButtonAction, while
      // the click sound plays at once.
      button->Press();
      if (auto* source = object().Get<platform::AudioSource>()) source->PlayOneShot(clickAudio);
    }
  }
  if (e.input().GetKeyDown(platform::Key::Escape) || e.input().GetKeyDown(platform::Key::Back)) ShowPauseForm();
}

// A player back from another app finds the match held, as after the back key.
void SoccerRayCast::OnAppPause(bool paused) {
  // Only the start of an application pause is handled. On return the form is still open, and the
  // match stays held until the form is hidden.
  if (paused) ShowPauseForm();
}

void SoccerRayCast::ShowPauseForm() {
  if (auto* form = object().Get<FormOptions>()) form->ShowForm();
}

void SoccerRayCast::VisitFields(platform::FieldVisitor& v) {
  v.ReadOnly("clickAudio", [&] { return clickAudio.name; });
}

// Keeps references to the form and the options button before hiding them, because ShowForm and the
// start command later use these to show them again.
void FormOptions::OnSceneStart() {
  platform::Engine& e = engine();
  if (loading) loading->SetActive(false);
  ballObj = Ref<SceneObject>(e.Find(PrefsSoccer::BALL));
  ball = Ref<AnimationBall>(ballObj ? ballObj->Get<AnimationBall>() : nullptr);
  coin = Ref<SceneObject>(e.Find(PrefsSoccer::COIN_TEXT));
  coinText = Ref<platform::Text3D>(coin ? coin->Get<platform::Text3D>() : nullptr);
  optionsButton = Ref<SceneObject>(e.Find(PrefsSoccer::BUTTON_OPTIONS));
  if (optionsButton) optionsButton->SetActive(false);
  formOptions = Ref<SceneObject>(e.Find(PrefsSoccer::FORM_OPTIONS));
  // Must come after the lookups above, since HideForm works on formOptions and ball and skips
  // whichever is null.
  HideForm();
}

void FormOptions::OnFrame() {
  if (formOptions && formOptions->activeSelf()) UpdateMoneyText();
}

// Opening an open form changes nothing but the label, so the back key and an application pause may
// both call this. The label is written here as well as in OnFrame, so the form does not open with
// an old sum.
void FormOptions::ShowForm() {
  if (formOptions) formOptions->SetActive(true);
  if (ball) ball->isPaused = true;
  UpdateMoneyText();
}

void FormOptions::HideForm() {
  if (formOptions) formOptions->SetActive(false);
  if (ball) ball->isPaused = false;
}

void FormOptions::UpdateMoneyText() {
  if (coinText && ball) coinText->text = std::to_string(ball->money);
}

// The same sum is passed twice, once as the amount and once as the coins; a missing ball gives 0
// for both. payOut_ is the token that marks this visit's pay-out as spent.
void FormOptions::SaveStats() {
  const int money = ball ? ball->money : 0;
  care::PayOut(engine(), payOut_, money, money);
}

void FormOptions::ReloadLevel() {
  // The flag is shared with Exit, so whichever of the two comes first wins: with Refresh and Home
  // finishing in one frame, only the first one's scene is requested.
  if (leaving_) return;
  leaving_ = true;
  // The money lives on this scene's ball, so it has to be paid out before the load is requested.
  SaveStats();
  if (platform::Status s = engine().LoadScene(engine().activeSceneIndex()); !s.ok())
    engine().log().Debug("refresh: " + s.message());
}

void FormOptions::Exit() {
  if (leaving_) return;
  leaving_ = true;
  SaveStats();
  // Shown before the load is requested, so the loading screen is already active when the scene
  // change begins. OnSceneStart hides the same object.
  if (loading) loading->SetActive(true);
  if (platform::Status s = engine().LoadScene(kRoomSceneIndex); !s.ok())
    engine().log().Debug("to the room: " + s.message());
}

void FormOptions::VisitFields(platform::FieldVisitor& v) {
  v.Field("formOptions", formOptions);
  v.Field("ballObj", ballObj);
  v.Field("ball", ball);
  v.Field("coin", coin);
  v.Field("coinText", coinText);
  v.Field("loading", loading);
  v.Field("optionsButton", optionsButton);
  // Read from the token when asked, so it cannot differ from the real state of the pay-out.
  v.ReadOnly("banked", [&] { return payOut_.spent(); });
}

void SoccerOrientation::OnCreate() { engine().screen().SetOrientation(platform::ScreenOrientation::LandscapeLeft); }

void SoccerOrientation::RestoreOrientation() {
  engine().log().Debug("转成竖屏");
  engine().screen().SetOrientation(platform::ScreenOrientation::Portrait);
}

}  // namespace soccer
