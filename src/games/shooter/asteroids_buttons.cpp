/*
 * Turns a press on a shooter menu button into the command chosen by its object's name. Click()
 * starts the inherited press effect, and ButtonAction(), called when the effect ends, finds the
 * name in a table and runs the matching member. The commands act through references to GameMode
 * and PigPlayer gathered at scene start, and test them before use, so a missing object skips that
 * step.
 */
#include "games/shooter/asteroids_buttons.h"

#include <string>

#include "games/shooter/asteroids_values.h"
#include "games/shooter/game_mode.h"
#include "games/shooter/pig_player.h"
#include "platform/core/engine.h"
#include "publisher/ad_empty.h"

namespace shooter {

using platform::Ref;
using platform::SceneObject;

namespace {
// The shooter shows its press fields under its own names, rest scale first.
using Press = care::PressEffect;
const Press::FieldNames kPressFieldNames = {
    .scales = {{{"maxX", &Press::mMaxX},
                {"maxY", &Press::mMaxY},
                {"min", &Press::mMin},
                {"newX", &Press::mNewX},
                {"newY", &Press::mNewY},
                {"animSpeed", &Press::mScaleSpeed}}},
    .clicked = "isClicked",
};
}  // namespace

// These values hold until InitScene() takes the rest scale from the object. At 10 units per
// second, growing from 0 back to 1 takes 0.1 s.
AsteroidsButtons::AsteroidsButtons() {
  mMaxX = mMaxY = mNewX = mNewY = 1.0f;
  mScaleSpeed = 10.0f;
}

void AsteroidsButtons::OnSceneStart() { InitScene(); }

void AsteroidsButtons::InitScene() {
  // Each lookup depends on the one before: without the camera or the ship, the component reference
  // is left null.
  mainCamera_ = Ref<SceneObject>(engine().Find(AsteroidsValues::MAIN_CAMERA));
  gameModesScript_ = Ref<GameMode>(mainCamera_ ? mainCamera_->Get<GameMode>() : nullptr);
  playerObj_ = Ref<SceneObject>(engine().Find(AsteroidsValues::SHIP));
  player_ = Ref<PigPlayer>(playerObj_ ? playerObj_->Get<PigPlayer>() : nullptr);
  InitScale();
}

void AsteroidsButtons::Click() {
  Press();
  UpdateScaleInfo(mNewX, mNewY);
}

void AsteroidsButtons::UpdateScaleInfo(float newScaleX, float newScaleY) {
  transform().SetLocalScale({newScaleX, newScaleY, transform().localScale().z});
}

void AsteroidsButtons::ButtonAction() {
  const std::string& name = object().name();
  engine().log().Debug(name);
  struct Command {
    std::string_view button;
    void (AsteroidsButtons::*run)();
  };
  // The names must match exactly; a name outside this table runs nothing.
  static constexpr Command kCommands[] = {
      {AsteroidsValues::BUTTON_RESUME, &AsteroidsButtons::Resume},
      {AsteroidsValues::BUTTON_START, &AsteroidsButtons::Start},
      {AsteroidsValues::BUTTON_REPLY, &AsteroidsButtons::Reply},
      {AsteroidsValues::BUTTON_PAUSE_EXIT, &AsteroidsButtons::PauseExit},
      {AsteroidsValues::BUTTON_GAME_OVER_EXIT, &AsteroidsButtons::GameOverExit},
  };
  for (const Command& c : kCommands)
    if (name == c.button) return (this->*c.run)();
}

namespace {
// Without an ad facade this does nothing, so callers need no check of their own.
void NativeAd(platform::Engine& engine, bool apply) {
  if (auto* ads = publisher::AdEmpty::Instance(engine)) ads->ADShowNative(apply);
}
void LoadRoom(platform::Engine& engine) {
  // A failed load is only logged, and the current scene stays.
  if (platform::Status s = engine.LoadScene(kRoomSceneIndex); !s.ok())
    engine.log().Debug("to the room: " + s.message());
}
}  // namespace

void AsteroidsButtons::Resume() {
  engine().log().Debug("继续");
  NativeAd(engine(), false);
  if (gameModesScript_) gameModesScript_->isFormPauseShowed = false;
}

void AsteroidsButtons::Start() {
  // The flags are set first, because removing the form takes this button with it.
  if (gameModesScript_) {
    gameModesScript_->isFormPauseShowed = false;
    gameModesScript_->isStarted = true;
  }
  // The start form is the parent; a stray start button takes itself away.
  SceneObject* form = object().parent();
  engine().Remove(form ? *form : object());
}

void AsteroidsButtons::Reply() {
  engine().log().Debug("重新开始");
  if (player_) player_->ResetGame();
}

void AsteroidsButtons::PauseExit() {
  NativeAd(engine(), false);
  // The loading screen goes up before the pay-out and the load, so it covers both.
  if (player_ && player_->loading) player_->loading->SetActive(true);
  if (player_) player_->SaveStats();
  LoadRoom(engine());
}

void AsteroidsButtons::GameOverExit() {
  engine().log().Debug("退出");
  NativeAd(engine(), false);
  platform::Engine* e = &engine();
  // The lambda copies the engine pointer and the player reference and does not capture this, so it
  // can run later without needing the button.
  const Ref<PigPlayer> player = player_;
  auto leave = [e, player] {
    if (player) player->SaveStats();
    LoadRoom(*e);
  };
  // The facade's panel covers the load and comes down a second later.
  auto* ads = publisher::AdEmpty::Instance(engine());
  if (ads) {
    ads->DelayLoad(ads->Loading1, leave);
  } else {
    leave();
  }
}

void AsteroidsButtons::VisitFields(platform::FieldVisitor& v) {
  VisitPressFields(v, kPressFieldNames);
  v.Field("playerObj", playerObj_);
  v.Field("player", player_);
  v.Field("mainCamera", mainCamera_);
  v.Field("gameModesScript", gameModesScript_);
}

}  // namespace shooter
