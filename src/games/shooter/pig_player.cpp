/*
 * Runs the ship and the round around it: steering, firing, power-ups, spawning, score, coins and
 * the end of the game. Flying objects report back by calling UpdateScoreGUI, UpdateMoneyGUI and
 * ResetShieldTime or by setting rockets4Boom, and the next running frame acts on the last two.
 * Pausing and game over are only requested here, through flags on GameMode, which sets
 * isGamePaused in return. CollideAndDestroy ends the round once; from then on destroyed_ freezes
 * score and money.
 */
#include "games/shooter/pig_player.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "care/care_prefs.h"
#include "care/pay_out.h"
#include "games/shooter/asteroids_buttons.h"
#include "games/shooter/asteroids_scenery.h"
#include "games/shooter/asteroids_values.h"
#include "games/shooter/game_mode.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/physics/physics3d.h"
#include "publisher/ad_empty.h"

namespace shooter {

using platform::Ref;
using platform::SceneObject;

namespace {
const glm::quat kUnrotated{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

// The game-over texts are reached through linked objects instead of a search by name. A missing
// link leaves its text reference empty, and ShowText then skips it.
void PigPlayer::OnCreate() {
  engine().log().Debug("这里因为要用game over脚本调用游戏结束插屏,所以失活游戏对象,变成手动关联而不是用find");
  if (gameOverScoreObj) textGameOverScore = Ref<platform::Text3D>(gameOverScoreObj->Get<platform::Text3D>());
  if (gameOverHighScoreObj)
    textGameOverHighScore = Ref<platform::Text3D>(gameOverHighScoreObj->Get<platform::Text3D>());
  if (gameOverCoinsObj) textGameOverCoins = Ref<platform::Text3D>(gameOverCoinsObj->Get<platform::Text3D>());
}

void PigPlayer::OnSceneStart() {
  // Fetched before play begins because UpdateMoneyGUI multiplies each coin by it as the coin is
  // earned.
  CheckForDailyReward();
  Initialize();
}

void PigPlayer::Initialize() {
  platform::Engine& e = engine();
  ship = Ref<SceneObject>(e.Find(AsteroidsValues::SHIP));
  // The shield's name is this object's own name plus a suffix, so renaming the ship object means
  // renaming its shield as well.
  shipShield = Ref<SceneObject>(e.Find(object().name() + std::string(AsteroidsValues::SHIP_SHIELD)));
  scoreObj = Ref<SceneObject>(e.Find(AsteroidsValues::SCORE));
  scoreText = Ref<platform::Label>(scoreObj ? scoreObj->Get<platform::Label>() : nullptr);
  moneyObj = Ref<SceneObject>(e.Find(AsteroidsValues::MONEY));
  moneyText = Ref<platform::Label>(moneyObj ? moneyObj->Get<platform::Label>() : nullptr);
  meshRenderer = Ref<platform::Renderer>(object().Get<platform::Renderer>());
  mainCamera = Ref<SceneObject>(e.Find(AsteroidsValues::MAIN_CAMERA));
  gameModesScript = Ref<GameMode>(mainCamera ? mainCamera->Get<GameMode>() : nullptr);
  loading = Ref<SceneObject>(e.Find(kLoadingObject));
  if (loading) loading->SetActive(false);
  mOrientation = Ref<AsteroidsOrientation>(mainCamera ? mainCamera->Get<AsteroidsOrientation>() : nullptr);

  // From here on x and z stay fixed; steering changes only y. Shots and spawned objects take their
  // depth from this z.
  const glm::vec3 local = ship ? ship->transform().localPosition() : transform().localPosition();
  shipPositions.x = local.x;
  shipPositions.z = local.z;
  if (shipShield) shipShield->SetActive(false);
  // The height is a constant because no pointer has set shipPositions.y yet.
  if (ourBullet) e.Copy(*ourBullet, {shipPositions.x, kFirstBulletY, shipPositions.z}, kUnrotated);
  // Needs `gameModesScript` from above and a GameMode that has already found the ship; the round
  // then stays halted until the start button.
  if (gameModesScript) gameModesScript->StartPauseGame();
}

void PigPlayer::CheckForDailyReward() {
  dailyReward = care::DailyCoinFactor(engine().prefs(), care::CarePrefs::GAME_PENGUIN);
}

void PigPlayer::OnFrame() {
  if (!isGamePaused) {
    // Steering comes before the shots so that a bullet of this frame leaves from the height the
    // pointer has just set.
    InputMouseButtonClick();
    GenerateOurBullet();
    Generate4Rockets();
    GenerateShipShield();
    GenerateTheGame();
    PlayerAnimation();
  }
  CheckForMaxPosition();
  // Runs during a pause too: the resume button is itself found by this click test, so skipping it
  // would leave no way to press it.
  InputMouseButtonDownClick();
}

// Returns the object under the pointer, or null without a camera or a hit. `point` may be null and
// is written only on a hit, so callers check the result before reading it.
SceneObject* PigPlayer::PointerHit(glm::vec3* point) {
  const platform::Camera* camera = mainCamera ? mainCamera->Get<platform::Camera>() : nullptr;
  if (!camera) return nullptr;
  const auto hit = engine().Use<platform::Physics3D>().RaycastFromCamera(*camera, engine().input().pointerPosition());
  if (!hit || !hit->object) return nullptr;
  if (point) *point = hit->point;
  return hit->object.get();
}

void PigPlayer::InputMouseButtonClick() {
  if (!engine().input().pointerHeld()) return;
  glm::vec3 point{0.0f};
  SceneObject* hit = PointerHit(&point);
  if (!hit) return;
  const std::string& name = hit->name();
  // These buttons are scene objects found by the same ray, so without this test pressing one would
  // also drag the ship to its height.
  if (name == AsteroidsValues::PAUSE || name == AsteroidsValues::BUTTON_RESUME || name == AsteroidsValues::BUTTON_REPLY)
    return;
  shipPositions.y = point.y;
  if (ship) ship->transform().SetPosition(shipPositions);
}

void PigPlayer::CheckForMaxPosition() {
  if (!ship) return;
  const glm::vec3 at = ship->transform().position();
  movementNewY = at.y;
  // Clamps the height after steering: with limits of -3 and 3, a pointer at 5 puts the ship at 3,
  // and one at -4 puts it at -3.
  if (movementNewY > movementMaxY) movementNewY = movementMaxY;
  if (movementNewY < movementMinY) movementNewY = movementMinY;
  movementNewPos = {at.x, movementNewY, at.z};
  ship->transform().SetPosition(movementNewPos);
}

void PigPlayer::GenerateOurBullet() {
  generateBullet += engine().time().frameTime();
  if (generateBullet > kFireSeconds) {
    generateBullet = 0.0f;
    if (ourBullet) engine().Copy(*ourBullet, shipPositions, kUnrotated);
  }
}

// Launches one volley per raised flag. Two rocket powers taken before this runs still give a
// single volley, since the flag doesn't count.
void PigPlayer::Generate4Rockets() {
  if (!rockets4Boom) return;
  PlayOnShip(rocketSound);
  if (rockets4)
    engine().Copy(*rockets4, {shipPositions.x, shipPositions.y, shipPositions.z - kRocketDepth}, kUnrotated);
  rockets4Boom = false;
}

void PigPlayer::GenerateShipShield() {
  if (!shipShieldON) return;
  // Counts running time only, as OnFrame skips this step while paused. A second shield resets the
  // count to 0 through ResetShieldTime, so it gives a full new period and does not add to what was
  // left.
  shipShieldTime += engine().time().frameTime();
  if (shipShield) shipShield->SetActive(true);
  if (shipShieldTime > kShieldSeconds) {
    shipShieldON = false;
    if (shipShield) shipShield->SetActive(false);
  }
}

void PigPlayer::GenerateTheGame() {
  const float dt = engine().time().frameTime();
  generatePowerUps += dt;
  if (generatePowerUps > kPowerUpSeconds) {
    generatePowerUps = 0.0f;
    GenerateEnemiesObjects(powerUps, kPowerUpDepth);
  }
  // The timer advances once per pass, so asteroidNumbers sets how often waves come, not their
  // size. With a value of 3 and a frame of 0.02 s it gains 0.06, and waves arrive about three
  // times as often as kWaveSeconds says.
  for (int i = 0; i < asteroidNumbers; ++i) {
    generateAsteroid += dt;
    if (generateAsteroid > kWaveSeconds) {
      generateAsteroid = 0.0f;
      // A wave is one random pick from each list, and each pick draws its own height.
      GenerateEnemiesObjects(asteroids, kAsteroidDepth);
      GenerateEnemiesObjects(enemies, kEnemyDepth);
      GenerateEnemiesObjects(coin, kCoinDepth);
    }
  }
}

void PigPlayer::GenerateEnemiesObjects(const std::vector<Ref<SceneObject>>& items, float z) {
  if (items.empty()) return;
  // The upper bound is left out: four items give an index from 0 to 3. The empty test above keeps
  // a range without values from being drawn.
  const int index = engine().random().Range(0, static_cast<int>(items.size()));
  GenerateEnemiesObjects(items[static_cast<std::size_t>(index)], z);
}

void PigPlayer::GenerateEnemiesObjects(const Ref<SceneObject>& item, float z) {
  const float y = engine().random().Range(ASTEROID_MIN_Y, ASTEROID_MAX_Y);
  // `z` is a distance subtracted from the ship's depth, not a position, so the object moves along
  // if the ship's depth in the scene is changed.
  if (item) engine().Copy(*item, {ASTEROID_X, y, shipPositions.z - z}, kUnrotated);
}

void PigPlayer::PlayerAnimation() {
  frameRate += engine().time().frameTime() * ANIMATION_SPPED;
  currentTexture = platform::WholeFrames(frameRate);  // a long frame runs past the end: back to 0
  // With no pictures the last index is -1, so the counter falls back to 0 on each frame, and the
  // test below keeps textures[0] from being read.
  if (currentTexture > static_cast<int>(textures.size()) - 1) {
    frameRate = 0.0f;
    currentTexture = 0;
  }
  if (meshRenderer && !textures.empty())
    meshRenderer->material.mainTexture = textures[static_cast<std::size_t>(currentTexture)];
}

void PigPlayer::InputMouseButtonDownClick() {
  platform::Input& input = engine().input();
  // Acts on release, while steering acts on hold, so one touch can steer first and press a button
  // when it ends.
  if (input.pointerUp()) {
    PlayOnShip(clickSound);
    SceneObject* hit = PointerHit(nullptr);
    if (hit) {
      if (hit->name() == AsteroidsValues::PAUSE) {
        engine().log().Debug("你用射线检测写UI你是不是有病啊?");
        engine().log().Debug("暂停");
        if (auto* ads = publisher::AdEmpty::Instance(engine())) ads->ADShowNative(true);
        // Only asks for the pause; GameMode halts the ship and shows the form in its own frame
        // step, and does so only in a started game that is not over.
        if (gameModesScript) gameModesScript->isFormPauseShowed = true;
      }
      if (auto* button = hit->Get<AsteroidsButtons>()) {
        button->Click();
        PlayOnShip(clickSound);
      }
    }
  }
  if ((input.GetKeyDown(platform::Key::Escape) || input.GetKeyDown(platform::Key::Back)) && gameModesScript)
    gameModesScript->isFormPauseShowed = true;
}

// A player back from another app finds the game paused, as after the back key.
void PigPlayer::OnAppPause(bool paused) {
  // Coming back does not clear the request, so the player has to resume by hand.
  if (paused && gameModesScript) gameModesScript->isFormPauseShowed = true;
}

// Only an enemy bullet or one of four numbered asteroid copies ends the game; other names are
// ignored. For i = 2 the name is ASTEROID, then "2", then CLONE, so a fifth asteroid template
// would pass through the ship until the loop covers it.
void PigPlayer::OnTriggerEnter(const platform::TriggerEvent& event) {
  const std::string& name = event.otherName;
  if (name == AsteroidsValues::ENEMY_BULLET && !shipShieldON) CollideAndDestroy();
  for (int i = 1; i <= 4; ++i) {
    const std::string asteroid =
        std::string(AsteroidsValues::ASTEROID) + std::to_string(i) + std::string(AsteroidsValues::CLONE);
    if (name == asteroid && !shipShieldON) CollideAndDestroy();
  }
}

void PigPlayer::CollideAndDestroy() {
  // Two harmful hits in one physics step would otherwise end the game twice.
  if (destroyed_) return;
  // Set before anything else, so points and coins arriving later no longer change the totals shown
  // below.
  destroyed_ = true;
  SceneObject& self = ship ? *ship : object();
  if (explosion) {
    explosion->transform().SetLocalScale(self.transform().localScale());
    engine().Copy(*explosion, self.transform().position(), explosion->transform().rotation());
  }
  // Hides the ship but keeps the object: its audio source and this component, which still reads
  // clicks for the game-over form, are needed.
  if (meshRenderer) meshRenderer->SetEnabled(false);
  if (gameModesScript) gameModesScript->isFormGameOverShowed = true;
  ShowText(textGameOverScore, std::to_string(score));
  // This call also stores a new record, so it belongs after `destroyed_` has frozen the score.
  ShowText(textGameOverHighScore, std::to_string(CallculateHighScore()));
  ShowText(textGameOverCoins, std::to_string(money) + std::string(AsteroidsValues::DOLLAR));
}

void PigPlayer::ShowText(const Ref<platform::Text3D>& text, const std::string& value) {
  if (text) text->text = value;
}

int PigPlayer::CallculateHighScore() {
  platform::PreferenceStore& prefs = engine().prefs();
  const int best = prefs.GetInt(AsteroidsValues::PREF_HIGH_SCORE, 0);
  // A tie writes nothing. With a best of 40, a score of 40 returns 40 untouched, while 55 is
  // stored and returned; a first game with score 0 matches the default and stores nothing.
  if (best >= score) return best;
  prefs.SetInt(AsteroidsValues::PREF_HIGH_SCORE, score);
  // A new record must survive a closed or killed app: replay saves nothing.
  if (platform::Status s = prefs.Flush(); !s.ok())
    engine().log().Debug("asteroid_high_score not saved: " + s.message());
  return score;
}

void PigPlayer::UpdateScoreGUI(int newScore) {
  // Once over nothing counts: the game-over form, the stored best and the
  // pay-out all hold what the game had when it ended.
  if (destroyed_) return;
  score += newScore;
  if (scoreText) scoreText->text = std::to_string(score);
}

void PigPlayer::UpdateMoneyGUI(int newMoney) {
  if (destroyed_) return;  // as the score
  // The day's factor is applied here and the product is kept: with a factor of 2, three coins make
  // `money` 6. Later users of `money` must not multiply again.
  money += newMoney * dailyReward;
  if (moneyText) moneyText->text = std::to_string(money) + std::string(AsteroidsValues::DOLLAR);
}

void PigPlayer::ResetShieldTime() {
  shipShieldON = true;
  shipShieldTime = 0.0f;
}

void PigPlayer::SaveStats() {
  if (mOrientation) mOrientation->RestoreOrientation();
  // `money` already includes the day's factor from UpdateMoneyGUI.
  care::PayOut(engine(), payOut_, money, money);
}

// Replays by loading the current scene again, so the round's fields start afresh, while the best
// score survives in the preference store. A failed load is only logged, and the finished round
// stays on screen.
void PigPlayer::ResetGame() {
  if (platform::Status s = engine().LoadScene(engine().activeSceneIndex()); !s.ok())
    engine().log().Debug("replay: " + s.message());
}

// Flying objects use this as well, for sounds that must outlast their own removal. Without a found
// ship it falls back to this object, and without an audio source it stays silent.
void PigPlayer::PlayOnShip(const platform::AudioClip& sound) {
  SceneObject& self = ship ? *ship : object();
  if (auto* source = self.Get<platform::AudioSource>()) source->PlayOneShot(sound);
}

void PigPlayer::VisitFields(platform::FieldVisitor& v) {
  v.Field("ship", ship);
  v.Field("ourBullet", ourBullet);
  v.Field("rockets4", rockets4);
  v.Field("explosion", explosion);
  v.Field("shipShield", shipShield);
  v.Field("scoreObj", scoreObj);
  v.Field("scoreText", scoreText);
  v.Field("moneyObj", moneyObj);
  v.Field("moneyText", moneyText);
  v.Field("asteroids", asteroids);
  v.Field("enemies", enemies);
  v.Field("powerUps", powerUps);
  v.Field("coin", coin);
  v.Field("shipPositions", shipPositions);
  v.Field("loading", loading);
  v.Field("generateBullet", generateBullet);
  v.Field("generatePowerUps", generatePowerUps);
  v.Field("generateAsteroid", generateAsteroid);
  v.Field("asteroidNumbers", asteroidNumbers);
  v.ReadOnly("ASTEROID_X", ASTEROID_X);
  v.ReadOnly("ASTEROID_MIN_Y", ASTEROID_MIN_Y);
  v.ReadOnly("ASTEROID_MAX_Y", ASTEROID_MAX_Y);
  v.Field("rockets4Boom", rockets4Boom);
  v.Field("shipShieldON", shipShieldON);
  v.Field("shipShieldTime", shipShieldTime);
  v.Field("score", score);
  v.Field("money", money);
  v.Field("movementMaxY", movementMaxY);
  v.Field("movementMinY", movementMinY);
  v.Field("movementNewY", movementNewY);
  v.Field("movementNewPos", movementNewPos);
  v.Field("isGamePaused", isGamePaused);
  v.Field("meshRenderer", meshRenderer);
  v.Field("mainCamera", mainCamera);
  v.Field("gameModesScript", gameModesScript);
  v.Field("mOrientation", mOrientation);
  v.Field("gameOverScoreObj", gameOverScoreObj);
  v.Field("gameOverHighScoreObj", gameOverHighScoreObj);
  v.Field("gameOverCoinsObj", gameOverCoinsObj);
  v.Field("textGameOverScore", textGameOverScore);
  v.Field("textGameOverHighScore", textGameOverHighScore);
  v.Field("textGameOverCoins", textGameOverCoins);
  // The lambda supplies the clip's name, as the clip itself is not listed.
  v.ReadOnly("rocketSound", [&] { return rocketSound.name; });
  v.ReadOnly("clickSound", [&] { return clickSound.name; });
  v.Field("textures", textures);
  v.Field("frameRate", frameRate);
  v.Field("currentTexture", currentTexture);
  v.ReadOnly("ANIMATION_SPPED", ANIMATION_SPPED);
  v.Field("dailyReward", dailyReward);
  v.ReadOnly("destroyed", destroyed_);
}

}  // namespace shooter
