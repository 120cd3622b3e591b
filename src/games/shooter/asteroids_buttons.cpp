#include "games/shooter/asteroids_buttons.h"

#include <algorithm>
#include <string>

#include "games/shooter/asteroids_values.h"
#include "games/shooter/game_mode.h"
#include "games/shooter/pig_player.h"
#include "platform/engine.h"
#include "publisher/ad_empty.h"

namespace shooter {

using platform::Ref;
using platform::SceneObject;

void AsteroidsButtons::OnSceneStart() { InitScene(); }

void AsteroidsButtons::InitScene() {
  mainCamera_ = Ref<SceneObject>(engine().Find(AsteroidsValues::MAIN_CAMERA));
  gameModesScript_ = Ref<GameMode>(mainCamera_ ? mainCamera_->Get<GameMode>() : nullptr);
  playerObj_ = Ref<SceneObject>(engine().Find(AsteroidsValues::SHIP));
  player_ = Ref<PigPlayer>(playerObj_ ? playerObj_->Get<PigPlayer>() : nullptr);
  const glm::vec3 scale = transform().localScale();
  maxX_ = newX_ = scale.x;
  maxY_ = newY_ = scale.y;
}

void AsteroidsButtons::Click() {
  newX_ = newY_ = min_;
  UpdateScaleInfo(newX_, newY_);
  isClicked_ = true;
}

void AsteroidsButtons::UpdateScaleInfo(float newScaleX, float newScaleY) {
  transform().SetLocalScale({newScaleX, newScaleY, transform().localScale().z});
}

void AsteroidsButtons::OnFrame() {
  if (!isClicked_) return;
  const float grow = engine().time().frameTime() * animSpeed_;
  newX_ = std::min(newX_ + grow, maxX_);
  newY_ = std::min(newY_ + grow, maxY_);
  if (newX_ == maxX_ && newY_ == maxY_) {
    isClicked_ = false;
    ButtonAction();
  }
  UpdateScaleInfo(newX_, newY_);
}

void AsteroidsButtons::ButtonAction() {
  const std::string& name = object().name();
  engine().log().Debug(name);
  struct Command {
    std::string_view button;
    void (AsteroidsButtons::*run)();
  };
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
void NativeAd(platform::Engine& engine, bool apply) {
  if (auto* ads = publisher::AdEmpty::Instance(engine)) ads->ADShowNative(apply);
}
void LoadRoom(platform::Engine& engine) {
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
  if (player_ && player_->loading) player_->loading->SetActive(true);
  if (player_) player_->SaveStats();
  LoadRoom(engine());
}

void AsteroidsButtons::GameOverExit() {
  engine().log().Debug("退出");
  NativeAd(engine(), false);
  platform::Engine* e = &engine();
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
  v.Field("maxX", maxX_);
  v.Field("maxY", maxY_);
  v.Field("min", min_);
  v.Field("newX", newX_);
  v.Field("newY", newY_);
  v.Field("animSpeed", animSpeed_);
  v.Field("isClicked", isClicked_);
  v.Field("playerObj", playerObj_);
  v.Field("player", player_);
  v.Field("mainCamera", mainCamera_);
  v.Field("gameModesScript", gameModesScript_);
}

}  // namespace shooter
