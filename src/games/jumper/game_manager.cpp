/*
 * Runs a round of the jumper game from the intro through play to the result board, and pays out
 * the score on leaving. OnSceneStart() finds the interface, remembers where each element rests and
 * parks it off screen; later steps tween elements between those two places. isGameStart and
 * isGameOver steer the round: they decide whether taps jump, pillars keep coming and points count.
 * StopGame() closes the round, and ReloadGame() or ExitGame() pays out before loading a scene.
 */
#include "games/jumper/game_manager.h"

#include <string>

#include "care/care_prefs.h"
#include "care/pay_out.h"
#include "games/jumper/global_var_manager.h"
#include "games/jumper/jumper_values.h"
#include "games/jumper/pillar.h"
#include "games/jumper/player.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/media/tweens.h"

namespace jumper {

using platform::Ref;
using platform::SceneObject;

namespace {
// These are whole local positions, not offsets from a resting place: an element sent to kUp ends
// at x 0 whatever its resting x.
constexpr glm::vec3 kUp{0.0f, GameManager::kOffScreen, 0.0f};
constexpr glm::vec3 kDown{0.0f, -GameManager::kOffScreen, 0.0f};
constexpr glm::vec3 kLeft{-GameManager::kOffScreen, 0.0f, 0.0f};
constexpr glm::vec3 kRight{GameManager::kOffScreen, 0.0f, 0.0f};

std::string Coins(int amount) { return std::to_string(amount) + "$"; }
}  // namespace

void GameManager::OnSceneStart() {
  CheckForDailyReward();
  engine().time().SetTargetFrameRate(kTargetFrameRate);
  LoadOldScore();
  cam = Ref<platform::Camera>(platform::Camera::Main(engine()));
  if (cam) camPosition = cam->transform().position();
  FindInterface();
  // The interface waits off screen, 700 units from the canvas centre.
  const struct {
    // References to the members, so the loop below writes each resting place straight into its pos
    // field.
    Ref<SceneObject>& element;
    glm::vec3& rest;
    glm::vec3 away;
  } placements[] = {{rankBoard, posRankBoard, kRight},  {titleLabel, posTitleLabel, kUp},
                    {readyLabel, posReadyLabel, kLeft}, {startButton, posStartButton, kDown},
                    {exitButton, posExitButton, kDown}, {overButton, posOverButton, kDown},
                    {overLabel, posOverLabel, kUp},     {tabLabel, posTabLabel, kRight}};
  for (const auto& p : placements) {
    if (!p.element) continue;
    // Read before the element is moved; the other way round, the off-screen point would be kept as
    // its resting place.
    p.rest = p.element->transform().localPosition();
    p.element->transform().SetLocalPosition(p.away);
  }
  if (player) playerPosition = player->transform().position();
  // Comes last because the intro uses the resting places and playerPosition gathered above.
  ShowIntro();
}

void GameManager::FindInterface() {
  platform::Engine& e = engine();
  auto object = [&](std::string_view name) { return Ref<SceneObject>(e.Find(name)); };
  auto label = [&](std::string_view name) {
    SceneObject* o = e.Find(name);
    // A name that finds no object gives an empty reference, which the code writing scores tests
    // for.
    return Ref<platform::Label>(o ? o->GetInChildren<platform::Label>() : nullptr);
  };
  resultScore = label("ResultScore");
  resultBestScore = label("ResultBestScore");
  scoreLabel = label("GameScore");
  oldScoreLabel = label("BestScore");
  SceneObject* flash = e.Find("DamageSprite");
  damageSprite = Ref<platform::Image>(flash ? flash->Get<platform::Image>() : nullptr);
  rankBoard = object("RankBoard");
  titleLabel = object("GameTitle");
  readyLabel = object("AreYouReady");
  overLabel = object("GameOver");
  tabLabel = object("TapToJump");
  overButton = object("OverButton");
  startButton = object("StartButton");
  exitButton = object("ExitButton");
}

void GameManager::CheckForDailyReward() {
  daily = care::DailyCoinFactor(engine().prefs(), care::CarePrefs::GAME_PENGUIN);
}

void GameManager::LoadOldScore() {
  // Without a GlobalVarManager, oldScore keeps the value it had.
  if (GlobalVarManager* records = GlobalVarManager::Instance(engine())) oldScore = records->GetScoreValue();
}

void GameManager::ShowIntro() {
  isGameStart = false;
  isGameOver = false;
  // Without a player the interface stays parked, and StartGame() refuses as well.
  if (!player) return;
  player->transform().SetPosition(playerPosition);
  player->gameManager = Ref<GameManager>(this);
  player->OnRight();
  TweenMove(titleLabel.get(), kUp, posTitleLabel);
  // TweenMove() sets its own starting point, so this label rises from below although it was parked
  // at the left.
  TweenMove(readyLabel.get(), kDown, posReadyLabel);
  // Tested here because the label's position is read before TweenMove() can check for null.
  if (tabLabel) TweenMove(tabLabel.get(), tabLabel->transform().localPosition(), posTabLabel);
  DelayActoin(0.2f, [this] {
    TweenMove(startButton.get(), kDown, posStartButton);
    TweenMove(exitButton.get(), kDown, posExitButton);
    if (scoreLabel) scoreLabel->text = Coins(0);
    ShowScore(oldScoreLabel.get());
  });
}

void GameManager::StartGame() {
  // StopGame() leaves isGameStart true, so a finished round cannot start again until ShowIntro()
  // clears it.
  if (isGameStart || !player) return;
  // Ends a spawn routine that may still be waiting, so two never feed pillars side by side.
  StopRoutine("SpawnPillar");
  score = 0;
  isGameStart = true;
  player->StartPlayer();
  StartRoutine("SpawnPillar", SpawnPillar());
  TweenMove(titleLabel.get(), posTitleLabel, kUp);
  TweenMove(startButton.get(), posStartButton, kDown);
  TweenMove(exitButton.get(), posExitButton, kDown);
  DelayActoin(0.2f, [this] { TweenMove(readyLabel.get(), posReadyLabel, kDown); });
  DelayActoin(0.5f, [this] { TweenMove(tabLabel.get(), posTabLabel, kRight); });
}

void GameManager::OnFrame() {
  const platform::Input& input = engine().input();
  const bool tap = input.pointerDown() || input.GetKeyDown(platform::Key::Space);
  // Time has to run again before the jump below; the tap that resumes a held round also counts as
  // its jump.
  if (tap) LetGo();
  if (isGameStart && !isGameOver && player && tap) player->OnJump();
}

void GameManager::OnAppPause(bool paused) {
  // A scale already held must not be stored again: a second pause would read the 0 set below, and
  // LetGo() would then restore a frozen game. Outside a running round nothing is held.
  if (!paused || heldScale_ || !isGameStart || isGameOver) return;
  heldScale_ = engine().time().timeScale();
  engine().time().SetTimeScale(0.0f);
}

// The time scale belongs to the engine and outlives this object, so a hold left in place would
// carry over to whatever runs next.
void GameManager::OnRemove() { LetGo(); }

void GameManager::LetGo() {
  if (!heldScale_) return;
  engine().time().SetTimeScale(*heldScale_);
  heldScale_.reset();
}

platform::Routine GameManager::SpawnPillar() {
  co_await platform::WaitSeconds(spawnTime);
  if (pillarTemplate) {
    // r is negated when used as the height, so pillars appear between -kPillarHighest and
    // -kPillarLowest.
    const float r = engine().random().Range(kPillarLowest, kPillarHighest);
    SceneObject& copy = engine().Copy(*pillarTemplate, {kPillarSpawnX, -r, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* pillar = copy.Get<Pillar>()) {
      pillar->gameManager = Ref<GameManager>(this);
      pillar->ok = false;
    }
  }
  // One run makes at most one pillar and then starts the next run under the same name, so
  // StopRoutine() can end the chain by that name. The flags are read after the wait, and a changed
  // spawnTime counts from the next run.
  if (isGameStart && !isGameOver) StartRoutine("SpawnPillar", SpawnPillar());
}

void GameManager::ShowScore(platform::Label* label) {
  if (label) label->text = Coins(score);
}

void GameManager::AddScore() {
  // Once over nothing counts: a pillar passing in the crash frame would
  // change the score after the result board and the best were written.
  if (isGameOver) return;
  // daily is what one call is worth: with a factor of 2, three calls make 6 and the labels read
  // "6$".
  score += daily;
  ShowScore(scoreLabel.get());
  ShowScore(oldScoreLabel.get());
  if (player) player->PlayGoodSound();
}

void GameManager::StopGame() {
  if (!isGameOver) {
    StopRoutine("SpawnPillar");
    // Comes before ShowGameOver(), which prints oldScore as the high score and would otherwise
    // show the beaten record.
    SaveNewScore();
    ShowGameOver();
  }
  // Set on the first call, so further calls in the same round neither save nor replay the result
  // board.
  isGameOver = true;
}

void GameManager::SaveNewScore() {
  LoadOldScore();
  // A tie writes nothing: against a stored 12, a round of 12 is left alone and 13 becomes the
  // record.
  if (oldScore >= score) return;
  if (GlobalVarManager* records = GlobalVarManager::Instance(engine())) records->SetScoreValue(score);
  oldScore = score;
}

void GameManager::ShowGameOver() {
  ShowScore(resultScore.get());
  if (resultBestScore) resultBestScore->text = "High Score:" + Coins(oldScore);
  TweenMove(overLabel.get(), kUp, posOverLabel);
  TweenMove(overButton.get(), kDown, posOverButton);
  TweenMove(rankBoard.get(), kRight, posRankBoard);
}

void GameManager::ShakeCam() {
  if (!cam) return;
  SceneObject& camera = cam->object();
  // Starts from the position stored at scene start, not the present one, so shakes that overlap do
  // not push the camera further each time.
  camera.transform().SetPosition(camPosition + glm::vec3(kShakeOffset, 0.0f, 0.0f));
  Ref<SceneObject> target(&camera);
  const glm::vec3 rest = camPosition;
  // The tween moves the local position while rest is a world position. The two agree for a camera
  // without a parent, and the callback sets the world position at the end in either case. It
  // captures a reference and a copy instead of this, so it can test that the camera still exists.
  engine().Use<platform::Tweens>().TweenLocalPosition(target, rest, kMoveSeconds, platform::Ease::BounceOut, 1,
                                                      [target, rest] {
                                                        if (target) target->transform().SetPosition(rest);
                                                      });
}

void GameManager::DamageEffect() {
  if (!damageSprite) return;
  const glm::vec4 clear{1.0f, 1.0f, 1.0f, 0.0f};
  // Made transparent before it is enabled, so no colour left from an earlier flash shows.
  damageSprite->color = clear;
  damageSprite->SetEnabled(true);
  Ref<platform::Image> flash = damageSprite;
  engine().Use<platform::Tweens>().TweenImageColor(flash, {1.0f, 1.0f, 1.0f, kFlashAlpha}, kFlashSeconds,
                                                   platform::Ease::Linear, kFlashLoops, [flash, clear] {
                                                     if (!flash) return;
                                                     flash->color = clear;
                                                     // Switched off again once the loops end, so the
                                                     // clear image does not stay enabled between hits.
                                                     flash->SetEnabled(false);
                                                   });
}

void GameManager::SaveStats() {
  care::PayOut(engine(), payOut_, score, score);  // two leave requests in one frame bank the game once
}

void GameManager::ReloadGame() {
  // The score lives in this object, so it is paid out before the load replaces the scene.
  SaveStats();
  engine().log().IfFailed(engine().LoadScene(engine().activeSceneIndex()), "reloading the jumper");
}

void GameManager::ExitGame() {
  if (loading) loading->SetActive(true);
  for (auto& o : sceneFiles)
    if (o) o->SetActive(false);
  SaveStats();
  engine().log().IfFailed(engine().LoadScene(kRoomScene), "leaving the jumper for the room");
}

void GameManager::TweenMove(SceneObject* tr, glm::vec3 pos1, glm::vec3 pos2) {
  // Callers pass Ref::get() unchecked; an element that was not found arrives as null and is
  // skipped.
  if (!tr) return;
  // The element jumps to pos1 at once, wherever it was, and only the way to pos2 is animated.
  tr->transform().SetLocalPosition(pos1);
  engine().Use<platform::Tweens>().TweenLocalPosition(Ref<SceneObject>(tr), pos2, kMoveSeconds,
                                                      platform::Ease::QuadraticOut);
}

void GameManager::DelayActoin(float dtime, std::function<void()> callback) {
  CallAfter(dtime, std::move(callback), "DelayActoin");
}

void GameManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("player", player);
  v.Field("pillarTemplate", pillarTemplate);
  v.Field("spawnTime", spawnTime);
  v.Field("sceneFiles", sceneFiles);
  v.Field("loading", loading);
  v.Field("isGameStart", isGameStart);
  v.Field("isGameOver", isGameOver);
  // Read-only because the value comes from a call and there is no member to write back to.
  v.ReadOnly("heldAfterPause", [&] { return heldAfterPause(); });
  v.Field("startButton", startButton);
  v.Field("exitButton", exitButton);
  v.Field("overButton", overButton);
  v.Field("readyLabel", readyLabel);
  v.Field("overLabel", overLabel);
  v.Field("tabLabel", tabLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("rankBoard", rankBoard);
  v.Field("posStartButton", posStartButton);
  v.Field("posExitButton", posExitButton);
  v.Field("posOverButton", posOverButton);
  v.Field("posReadyLabel", posReadyLabel);
  v.Field("posOverLabel", posOverLabel);
  v.Field("posTabLabel", posTabLabel);
  v.Field("posTitleLabel", posTitleLabel);
  v.Field("posRankBoard", posRankBoard);
  v.Field("oldScore", oldScore);
  v.Field("score", score);
  v.Field("daily", daily);
  v.Field("scoreLabel", scoreLabel);
  v.Field("resultScore", resultScore);
  v.Field("resultBestScore", resultBestScore);
  v.Field("oldScoreLabel", oldScoreLabel);
  v.Field("damageSprite", damageSprite);
  v.Field("cam", cam);
  v.Field("camPosition", camPosition);
  v.Field("playerPosition", playerPosition);
}

}  // namespace jumper
