#pragma once
// PigPlayer: the shooter's ship on "ship". It is steered up and down by
// holding the pointer (a camera ray onto the scene's shapes), fires by
// itself, spawns the waves, power-ups and rocket volleys, carries the
// shield, keeps score and coins, ends the game when it is hit, and pays the
// game out to the room's stored state on leaving.
//
// Frame step, while not paused, in order: steering, auto-fire every
// kFireSeconds, the due rocket volley, the shield, spawning, the ship's
// picture frames. Then, paused or not: the height clamp to
// [movementMinY, movementMaxY] and the taps (a release plays the click and
// presses the AsteroidsButtons it hits; a release on "pause" or the back key
// asks for the pause form).
//
// The height clamp moves the ship only: shots start at the touched height
// (`shipPositions.y`) even while the ship stands at a limit.
//
// Partners are looked up at scene start by name: "ship", "<ship>/ship_shield",
// "score", "money", "main_camera" (GameMode, AsteroidsOrientation), "Loading".
// The game-over form's three texts are set by the builder (the form starts
// hidden and cannot be found by name). GameMode must start before the ship.
//
// Empty lists and templates are never indexed: an empty template list
// spawns nothing, an empty picture list shows nothing.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "care/pay_out.h"
#include "games/shooter/initializer.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/audio.h"
#include "platform/media/rendering.h"
#include "platform/ui/ui.h"

namespace shooter {

class GameMode;
class AsteroidsOrientation;

class PigPlayer : public platform::ComponentOf<PigPlayer>, public Initializer {
 public:
  static constexpr std::string_view kTypeName = "PigPlayer";

  static constexpr float ASTEROID_X = 11.0f;      // spawn x of every flying object, world units
  static constexpr float ASTEROID_MIN_Y = -2.3f;  // spawn height range, world units
  static constexpr float ASTEROID_MAX_Y = 5.4f;
  static constexpr float ANIMATION_SPPED = 12.0f;  // ship picture frames per second
  static constexpr float kFireSeconds = 0.8f;      // auto-fire period, game seconds
  static constexpr float kPowerUpSeconds = 10.0f;  // power-up period, game seconds
  static constexpr float kWaveSeconds = 12.0f;     // wave-timer limit (the timer runs asteroidNumbers x faster)
  static constexpr float kShieldSeconds = 7.0f;    // shield duration, game seconds
  static constexpr float kFirstBulletY = -0.36f;   // height of the bullet made at start
  // Depth offsets (towards the camera, world units) of the spawned kinds.
  static constexpr float kPowerUpDepth = 0.2f, kAsteroidDepth = 0.4f, kEnemyDepth = 0.8f, kCoinDepth = 1.2f,
                         kRocketDepth = 1.2f;

  // ---- Fields, in declared order ----
  platform::Ref<platform::SceneObject> ship;
  platform::Ref<platform::SceneObject> ourBullet;  // template "ship_bullet"
  platform::Ref<platform::SceneObject> rockets4;   // template "rockets_four"
  platform::Ref<platform::SceneObject> explosion;  // template shown when the ship is destroyed
  platform::Ref<platform::SceneObject> shipShield;
  platform::Ref<platform::SceneObject> scoreObj;
  platform::Ref<platform::Label> scoreText;
  platform::Ref<platform::SceneObject> moneyObj;
  platform::Ref<platform::Label> moneyText;
  std::vector<platform::Ref<platform::SceneObject>> asteroids;  // templates "asteroid_01".."asteroid_04"
  std::vector<platform::Ref<platform::SceneObject>> enemies;
  std::vector<platform::Ref<platform::SceneObject>> powerUps;  // "power_rocket", "power_shield"
  platform::Ref<platform::SceneObject> coin;
  glm::vec3 shipPositions{0.0f};  // origin of the shots
  platform::Ref<platform::SceneObject> loading;
  float generateBullet = 0.0f;
  float generatePowerUps = 0.0f;
  float generateAsteroid = kWaveSeconds;  // the first wave comes on the first running frame
  int asteroidNumbers = 7;                // wave-timer steps per frame, >= 0
  bool rockets4Boom = false;
  bool shipShieldON = false;
  float shipShieldTime = 0.0f;
  int score = 0;
  int money = 0;  // already times dailyReward
  float movementMaxY = 6.0f;
  float movementMinY = -4.0f;
  float movementNewY = 0.0f;
  glm::vec3 movementNewPos{0.0f};
  bool isGamePaused = false;
  platform::Ref<platform::Renderer> meshRenderer;
  platform::Ref<platform::SceneObject> mainCamera;
  platform::Ref<GameMode> gameModesScript;
  platform::Ref<AsteroidsOrientation> mOrientation;
  platform::Ref<platform::SceneObject> gameOverScoreObj, gameOverHighScoreObj, gameOverCoinsObj;
  platform::Ref<platform::Text3D> textGameOverScore, textGameOverHighScore, textGameOverCoins;
  platform::AudioClip rocketSound, clickSound;
  std::vector<std::string> textures = std::vector<std::string>(8);  // the ship's picture frames
  float frameRate = 0.0f;
  int currentTexture = 0;
  int dailyReward = 1;  // coin factor of the day: 1 or 2

  // ---- Operations ----
  void Initialize() override;
  void CheckForDailyReward();
  // Adds `newScore` points and shows the score; nothing once the game is
  // over (a hit in the same physics step as the fatal one counts nothing).
  void UpdateScoreGUI(int newScore);
  // Adds newMoney x dailyReward coins and shows them with "$"; nothing once
  // the game is over.
  void UpdateMoneyGUI(int newMoney);
  // Raises the shield for a fresh kShieldSeconds (also while it is up).
  void ResetShieldTime();
  // Ends the game: the ship explodes, the game-over form shows score, best
  // and coins. Runs once per game; later hits change nothing.
  void CollideAndDestroy();
  // The best score after this game; a new best is stored and flushed.
  int CallculateHighScore();
  // Pays the game out (care::PayOut with the coins as amount and coins),
  // once per run: a second leave command pays nothing.
  void SaveStats();
  // Reloads the scene by its build index; nothing is saved.
  void ResetGame();

  void GenerateTheGame();
  void GenerateEnemiesObjects(const std::vector<platform::Ref<platform::SceneObject>>& items, float z);
  void GenerateEnemiesObjects(const platform::Ref<platform::SceneObject>& item, float z);
  void GenerateOurBullet();
  void Generate4Rockets();
  void GenerateShipShield();
  void PlayerAnimation();
  void InputMouseButtonClick();
  void InputMouseButtonDownClick();
  void CheckForMaxPosition();

  // Plays `sound` once on the ship's sound source (flying objects use it too).
  void PlayOnShip(const platform::AudioClip& sound);
  // True once CollideAndDestroy has run.
  bool destroyed() const { return destroyed_; }

  void OnCreate() override;
  void OnSceneStart() override;
  void OnFrame() override;
  // Entering the application's pause (another app, a hidden page) asks
  // for the pause form, as the back key does.
  void OnAppPause(bool paused) override;
  void OnTriggerEnter(const platform::TriggerEvent& event) override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  // The object hit by a ray from the main camera through the pointer, or null.
  platform::SceneObject* PointerHit(glm::vec3* point);
  void ShowText(const platform::Ref<platform::Text3D>& text, const std::string& value);

  bool destroyed_ = false;
  care::PayOutToken payOut_;  // this run's one pay-out
};

}  // namespace shooter
