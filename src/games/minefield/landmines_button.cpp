/*
 * Turns presses on the minefield's menu buttons into changes of LandminesMain, and forwards
 * pointer events to other objects as messages. For a LandminesButton, LandminesMain finds the
 * touched button and calls Press(); ButtonAction() later picks the command by object name. Button
 * instead polls the pointer itself each frame and casts its own ray.
 */
#include "games/minefield/landmines_button.h"

#include "games/minefield/landmines_main.h"
#include "games/minefield/landmines_prefs.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/physics/physics3d.h"
#include "publisher/ad_empty.h"

namespace minefield {

namespace {
void NativeAd(platform::Engine& engine, bool apply) {
  if (auto* ads = publisher::AdEmpty::Instance(engine)) ads->ADShowNative(apply);
}
}  // namespace

LandminesButton::LandminesButton() {
  mMaxX = mMaxY = mNewX = mNewY = 1.0f;
  // From 0 back to a rest scale of 1 takes a third of a second, which is the delay between press
  // and command.
  mScaleSpeed = 3.0f;
}

void LandminesButton::OnCreate() { InitScene(); }

void LandminesButton::InitScene() {
  InitScale();
  platform::SceneObject* camera = engine().Find(LandminesPrefs::GAMEOBJECT_MAIN_CAMERA);
  main = platform::Ref<LandminesMain>(camera ? camera->Get<LandminesMain>() : nullptr);
}

void LandminesButton::ButtonAction() {
  const std::string& name = object().name();
  engine().log().Debug(name);
  struct Command {
    std::string_view button;
    void (LandminesButton::*run)();
  };
  static constexpr Command kCommands[] = {
      {LandminesPrefs::BUTTON_START, &LandminesButton::Start},
      {LandminesPrefs::BUTTON_PAUSE, &LandminesButton::Pause},
      {LandminesPrefs::BUTTON_RESUME, &LandminesButton::Resume},
      {LandminesPrefs::BUTTON_REPLY, &LandminesButton::Reply},
      {LandminesPrefs::BUTTON_EXIT, &LandminesButton::Exit},
  };
  // The commands use main without a test of their own, so this check has to stay ahead of them.
  if (!main) return;
  for (const Command& c : kCommands)
    if (name == c.button) return (this->*c.run)();
}

void LandminesButton::Start() {
  // Lets the next load of this scene skip the start form; LandminesMain::OnCreate() reads the
  // flag.
  engine().prefs().SetInt(LandminesPrefs::GAME_PLAYED_PREF, 1);
  if (main->mainAudio) main->mainAudio->Play();
  main->gamePaused = false;
  main->HideForms();
}

void LandminesButton::Pause() {
  // The end of a game also sets gamePaused, so this keeps the pause form from replacing the
  // game-over form.
  if (main->gamePaused) return;
  engine().log().Debug("益智游戏内暂停按钮");
  NativeAd(engine(), true);
  main->gamePaused = true;
  main->EnableForm(LandminesMain::kFormPause);
}

void LandminesButton::Resume() {
  engine().log().Debug("继续");
  NativeAd(engine(), false);
  main->gamePaused = false;
  main->HideForms();
}

void LandminesButton::Reply() {
  engine().log().Debug("重新开始按钮");
  NativeAd(engine(), true);
  // Pays out before the reload, which discards this scene's counts. GAME_PLAYED_PREF is left
  // alone, so a started game starts again without the start form.
  main->SaveStats();
  main->Replay();
}

void LandminesButton::Exit() {
  engine().log().Debug("退出按钮");
  NativeAd(engine(), false);
  main->SaveStats();
  // Makes the next visit open with the start form. If the room fails to load, the player stays in
  // this scene and the failure is logged.
  engine().prefs().SetInt(LandminesPrefs::GAME_PLAYED_PREF, 0);
  if (platform::Status s = engine().LoadScene(kRoomSceneIndex); !s.ok())
    engine().log().Debug("to the room: " + s.message());
}

void LandminesButton::VisitFields(platform::FieldVisitor& v) {
  PressEffect::VisitFields(v);
  v.Field("main", main);
}

bool Button::UnderPointer() const {
  const platform::Camera* camera = platform::Camera::Main(engine());
  if (!camera) return false;
  const auto hit = engine().Use<platform::Physics3D>().RaycastFromCamera(*camera, engine().input().pointerPosition());
  // The ray must report this very object; a hit on another one does not count.
  return hit && hit->object.get() == &object();
}

bool Button::Send(const std::string& message) {
  if (!target || message.empty()) return false;
  bool handled = false;
  for (const auto& c : target->components())
    if (c->enabled()) handled = c->OnMessage(message, "") || handled;
  return handled;
}

void Button::OnFrame() {
  const platform::Input& input = engine().input();
  if (input.pointerDown() && UnderPointer()) (void)Send(downMessage);
  // A release counts wherever the press began, as no press is remembered.
  if (input.pointerUp() && UnderPointer()) (void)Send(upMessage);
}

void Button::VisitFields(platform::FieldVisitor& v) {
  v.Field("target", target);
  v.Field("downMessage", downMessage);
  v.Field("upMessage", upMessage);
}

}  // namespace minefield
