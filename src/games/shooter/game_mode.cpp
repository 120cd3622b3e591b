/*
 * Turns the flags for started, pause asked for and game over into the ship's halt and the visible
 * forms. Other code sets the flags; OnFrame applies them again each frame, so a direct change to
 * isGamePaused may last only until the next one. Initialize must have found the ship before
 * StartPauseGame is called.
 */
#include "games/shooter/game_mode.h"

#include "games/shooter/asteroids_values.h"
#include "games/shooter/pig_player.h"
#include "platform/core/check.h"
#include "platform/core/engine.h"

namespace shooter {

using platform::Ref;
using platform::SceneObject;

void GameMode::OnSceneStart() { Initialize(); }

void GameMode::Initialize() {
  playerObject = Ref<SceneObject>(engine().Find(AsteroidsValues::SHIP));
  player = Ref<PigPlayer>(playerObject ? playerObject->Get<PigPlayer>() : nullptr);
  formPause = Ref<SceneObject>(engine().Find(AsteroidsValues::FORM_PAUSE));
  isFormPauseShowed = false;
}

void GameMode::StartPauseGame() {
  BABYCARE_ASSERT(player,
                  "GameMode::StartPauseGame before GameMode::Initialize: build \"main_camera\" before \"ship\"");
  if (player) player->isGamePaused = true;
}

void GameMode::OnFrame() {
  ShowFormPause();
  ShowFormGameOver();
}

void GameMode::ShowFormPause() {
  if (isFormPauseShowed && !isFormGameOverShowed && isStarted) {
    if (player) player->isGamePaused = true;
    if (formPause) formPause->SetActive(true);
    return;
  }
  // Before the start neither branch touches the halt, so the one set by StartPauseGame holds until
  // `isStarted` turns true. Afterwards, clearing `isFormPauseShowed` is enough to resume.
  if (isStarted && player) player->isGamePaused = false;
  if (formPause) formPause->SetActive(false);
}

void GameMode::ShowFormGameOver() {
  if (!isFormGameOverShowed) return;
  if (player) player->isGamePaused = true;
  if (formGameOver) formGameOver->SetActive(true);
}

void GameMode::VisitFields(platform::FieldVisitor& v) {
  v.Field("formPause", formPause);
  v.Field("formGameOver", formGameOver);
  v.Field("isFormPauseShowed", isFormPauseShowed);
  v.Field("isFormGameOverShowed", isFormGameOverShowed);
  v.Field("playerObject", playerObject);
  v.Field("player", player);
  v.Field("isStarted", isStarted);
}

}  // namespace shooter
