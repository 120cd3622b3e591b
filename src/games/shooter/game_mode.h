#pragma once
// GameMode: the shooter's mode controller on "main_camera": waiting for the
// start button, running, paused, over. Every frame it halts the ship
// (PigPlayer::isGamePaused) and shows the pause form while a pause is asked
// for in a started game that is not over, runs it again otherwise, and
// shows the game-over form once the game is over (that step comes second,
// so a finished game stays halted).
//
// Scene start: "ship" and its PigPlayer, "form_pause" (active when the
// scene loads; hidden on the first frame). The game-over form is set by the
// builder; it starts hidden. GameMode must start before the ship.
#include "games/shooter/initializer.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace shooter {

class PigPlayer;

class GameMode : public platform::ComponentOf<GameMode>, public Initializer {
 public:
  static constexpr std::string_view kTypeName = "GameMode";

  platform::Ref<platform::SceneObject> formPause;
  platform::Ref<platform::SceneObject> formGameOver;
  bool isFormPauseShowed = false;     // a pause has been asked for
  bool isFormGameOverShowed = false;  // the game is over
  platform::Ref<platform::SceneObject> playerObject;
  platform::Ref<PigPlayer> player;
  bool isStarted = false;  // the start button has been pressed

  void Initialize() override;
  // Halts the ship (isGamePaused := true).
  void StartPauseGame();
  void ShowFormPause();
  void ShowFormGameOver();

  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace shooter
