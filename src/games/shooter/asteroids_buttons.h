#pragma once
// AsteroidsButtons: a menu button of the shooter scene, a world-space object
// with a shape that the ship's tap ray hits (PigPlayer). A Click() shrinks
// it to scale 0 in x and y; both grow back by animSpeed per second, each
// clamped at its resting scale, and in the frame both are at rest the
// command named by the object runs:
//   "button_start"      the game starts; the start form (the parent) is removed
//   "button_resume"     the pause ends
//   "button_pause_exit" the scene's loading screen, pay-out, the room
//   "button_reply"      the scene reloads; nothing is paid out
//   "button_exit"       pay-out and the room, behind the facade's Loading1
// A second click during the effect restarts it. Buttons work in every state
// of the game. A start button without a parent removes itself.
#include <string_view>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace shooter {

class GameMode;
class PigPlayer;

class AsteroidsButtons : public platform::ComponentOf<AsteroidsButtons> {
 public:
  static constexpr std::string_view kTypeName = "AsteroidsButtons";

  void InitScene();
  // Starts the press effect.
  void Click();
  // Scale := (newScaleX, newScaleY, current z).
  void UpdateScaleInfo(float newScaleX, float newScaleY);
  // Runs the command named by the button's object.
  void ButtonAction();
  bool isClicked() const { return isClicked_; }

  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Resume();
  void Start();
  void Reply();
  void PauseExit();
  void GameOverExit();

  float maxX_ = 1.0f, maxY_ = 1.0f;  // resting scale
  float min_ = 0.0f;                 // scale a press starts from
  float newX_ = 1.0f, newY_ = 1.0f;
  float animSpeed_ = 10.0f;  // scale units per second, > 0
  bool isClicked_ = false;
  platform::Ref<platform::SceneObject> playerObj_;
  platform::Ref<PigPlayer> player_;
  platform::Ref<platform::SceneObject> mainCamera_;
  platform::Ref<GameMode> gameModesScript_;
};

}  // namespace shooter
