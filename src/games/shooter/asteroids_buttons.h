#pragma once
// AsteroidsButtons: a menu button of the shooter scene, a world-space object
// with a shape that the ship's tap ray hits (PigPlayer). A Click() shrinks
// it to scale 0 in x and y at once; both grow back by animSpeed per second,
// each clamped at its resting scale, and in the frame both are at rest the
// command named by the object runs (care::PressEffect; its fields are shown
// as maxX, maxY, min, newX, newY, animSpeed, isClicked):
//   "button_start"      the game starts; the start form (the parent) is removed
//   "button_resume"     the pause ends
//   "button_pause_exit" the scene's loading screen, pay-out, the room
//   "button_reply"      the scene reloads; nothing is paid out
//   "button_exit"       pay-out and the room, behind the facade's Loading1
// A second click during the effect restarts it. Buttons work in every state
// of the game. A start button without a parent removes itself.
#include <string_view>

#include "care/press_effect.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace shooter {

class GameMode;
class PigPlayer;

class AsteroidsButtons : public platform::ComponentOf<AsteroidsButtons, care::PressEffect> {
 public:
  static constexpr std::string_view kTypeName = "AsteroidsButtons";

  // Rest scale 1 until InitScene(); grows back at 10 scale units per second.
  AsteroidsButtons();

  // Rest scale from the local scale; finds the camera's GameMode and the ship.
  void InitScene();
  // Starts the press effect and shows the shrunk scale in the same frame.
  void Click();
  // Scale := (newScaleX, newScaleY, current z).
  void UpdateScaleInfo(float newScaleX, float newScaleY);
  // Runs the command named by the button's object.
  void ButtonAction() override;

  void OnSceneStart() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Resume();
  void Start();
  void Reply();
  void PauseExit();
  void GameOverExit();

  platform::Ref<platform::SceneObject> playerObj_;
  platform::Ref<PigPlayer> player_;
  platform::Ref<platform::SceneObject> mainCamera_;
  platform::Ref<GameMode> gameModesScript_;
};

}  // namespace shooter
