#pragma once
// GameManager: the jumper's controller. Intro (the eight interface
// elements slide in from 700 units off their resting places), start, the
// pillar routine "SpawnPillar" (a pillar every `spawnTime` s at a random
// height), scoring by the coin factor of the day, game over with the result
// board, the hit effects (a bouncing camera shake, a white flash played
// twice), and leaving: replay and exit both pay the coins out once.
//
// Every running frame a press of the pointer or of Space makes the flyer
// jump.
//
// Scene start finds by name: "ResultScore", "ResultBestScore", "GameScore",
// "BestScore" (it shows the current score too), "DamageSprite", "RankBoard",
// "GameTitle", "AreYouReady", "GameOver", "TapToJump", "OverButton",
// "StartButton", "ExitButton", and the main camera. A missing element is
// skipped; a missing `player` leaves the intro without the flyer, and the
// start and the jump then do nothing.
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "care/pay_out.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"

namespace jumper {

class Player;

class GameManager : public platform::ComponentOf<GameManager> {
 public:
  static constexpr std::string_view kTypeName = "GameManager";
  // How far off screen the interface waits, in canvas units.
  static constexpr float kOffScreen = 700.0f;
  // Seconds of an interface move (quadratic out) and of the camera shake (bounce out).
  static constexpr float kMoveSeconds = 0.4f;
  // The camera shake's start offset to the right, in world units.
  static constexpr float kShakeOffset = 0.2f;
  // The flash: alpha up to kFlashAlpha in kFlashSeconds, kFlashLoops times.
  static constexpr float kFlashAlpha = 0.5f, kFlashSeconds = 0.05f;
  static constexpr int kFlashLoops = 2;
  static constexpr int kTargetFrameRate = 60;

  platform::Ref<Player> player;
  platform::Ref<platform::SceneObject> pillarTemplate;
  float spawnTime = 4.0f;  // seconds between pillars, > 0
  std::vector<platform::Ref<platform::SceneObject>> sceneFiles =
      std::vector<platform::Ref<platform::SceneObject>>(8);  // hidden when leaving
  platform::Ref<platform::SceneObject> loading;
  bool isGameStart = false;
  bool isGameOver = false;
  platform::Ref<platform::SceneObject> startButton, exitButton, overButton, readyLabel, overLabel, tabLabel, titleLabel,
      rankBoard;
  glm::vec3 posStartButton{0.0f}, posExitButton{0.0f}, posOverButton{0.0f}, posReadyLabel{0.0f}, posOverLabel{0.0f},
      posTabLabel{0.0f}, posTitleLabel{0.0f}, posRankBoard{0.0f};
  int oldScore = 0;
  int score = 0;
  int daily = 1;
  platform::Ref<platform::Label> scoreLabel, resultScore, resultBestScore, oldScoreLabel;
  platform::Ref<platform::Image> damageSprite;
  platform::Ref<platform::Camera> cam;
  glm::vec3 camPosition{0.0f};
  glm::vec3 playerPosition{0.0f};

  void StartGame();
  // Pays out, then loads this scene again.
  void ReloadGame();
  // Shows the loading screen, hides `sceneFiles`, pays out, loads the room.
  void ExitGame();
  void OpenLeaderBoard() {}
  // One pillar passed: score += daily; nothing once the game is over.
  void AddScore();
  void StopGame();
  void ShakeCam();
  void DamageEffect();

  void ShowIntro();
  void ShowGameOver();
  void SaveNewScore();
  void LoadOldScore();
  // Banks `score` (care::PayOut) once per scene: a second leave request pays nothing.
  void SaveStats();
  void CheckForDailyReward();
  void TweenMove(platform::SceneObject* tr, glm::vec3 pos1, glm::vec3 pos2);
  void DelayActoin(float dtime, std::function<void()> callback);

  // True from the application's pause in a running flight until the next
  // tap: the game has no pause form, so game time stands still (time scale
  // 0) and a player back from another app finds the flyer where it was; the
  // tap gives the time scale back and jumps.
  bool heldAfterPause() const { return heldScale_.has_value(); }

  void OnSceneStart() override;
  void OnFrame() override;
  void OnAppPause(bool paused) override;
  void OnRemove() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void LetGo();
  platform::Routine SpawnPillar();
  void FindInterface();
  void ShowScore(platform::Label* label);
  care::PayOutToken payOut_;        // this run's one pay-out
  std::optional<float> heldScale_;  // the time scale to give back, while held
};

}  // namespace jumper
