/*
 * Runs the minefield game from the camera's object: start, touches, climb, pause, end and scores.
 * gamePaused stops the climb and is read by the balloon and the clouds, while over_ marks a
 * finished game, which is paused as well. A game ends through Burst(), where the balloon shows the
 * form later, or through EndGame(), which shows it at once. EnableForm() works out the score when
 * the game-over form opens, and SaveStats() passes it on when the player replays or leaves.
 */
#include "games/minefield/landmines_main.h"

#include <algorithm>
#include <limits>
#include <string>

#include "care/care_prefs.h"
#include "care/pay_out.h"
#include "games/minefield/baloon.h"
#include "games/minefield/landmines_button.h"
#include "games/minefield/landmines_prefs.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/media/camera.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shapes3d.h"

namespace minefield {

void LandminesMain::OnCreate() {
  platform::PreferenceStore& prefs = engine().prefs();
  // The flag is read before it is cleared; OnSceneStart() sets it again if the game had been
  // started.
  startedBefore_ = prefs.GetInt(LandminesPrefs::GAME_PLAYED_PREF, 0) != 0;
  prefs.SetInt(LandminesPrefs::GAME_PLAYED_PREF, 0);  // a quit before the start clears it
}

void LandminesMain::OnSceneStart() {
  dailyFactor = care::DailyCoinFactor(engine().prefs(), care::CarePrefs::GAME_PIG);
  const bool firstVisit = !startedBefore_;
  if (!firstVisit) engine().prefs().SetInt(LandminesPrefs::GAME_PLAYED_PREF, 1);
  // On a first visit the music waits for the start button, since it plays below only when the game
  // is not paused.
  if (firstVisit) {
    EnableForm(kFormStart);
    gamePaused = true;
  } else {
    if (!forms.empty() && forms[0]) forms[0]->SetActive(false);
    gamePaused = false;
  }
  mainAudio = platform::Ref<platform::AudioSource>(object().Get<platform::AudioSource>());
  if (!gamePaused && mainAudio) mainAudio->Play();
  UpdateCoinInfo();
}

void LandminesMain::OnFrame() {
  platform::Input& input = engine().input();
  if (input.pointerDown()) TouchScreenClick();
  if (input.GetKeyDown(platform::Key::Escape) || input.GetKeyDown(platform::Key::Back)) PauseByKey();
  CameraMovement();
  // CameraMovement() may just have ended the game; the two flags keep it from ending twice in one
  // frame.
  if (!gamePaused && !over_ && BalloonBelowView()) EndWithoutBalloon();
}

bool LandminesMain::BalloonBelowView() const {
  const platform::Camera* camera = object().Get<platform::Camera>();
  if (!camera || !balloon) return false;
  // Measures from the top, so the balloon counts as lost only when wholly out of view. A radius of
  // 0.5 at scale 2 gives a reach of 1; without a sphere shape the centre decides.
  float reach = 0.0f;  // the balloon's top above its centre
  if (const auto* shape = balloon->Get<platform::SphereShape>())
    reach = shape->radius * std::abs(balloon->transform().lossyScale().y);
  const glm::vec3 seen = camera->WorldToScreenPoint(balloon->transform().position() + glm::vec3{0.0f, reach, 0.0f});
  // A point behind the camera has no meaningful screen height, so z must be positive.
  return seen.z > 0.0f && seen.y < camera->pixelRect().y;
}

void LandminesMain::EndWithoutBalloon() {
  // The game ends even when the balloon or its component is missing; only the hiding and the sound
  // are skipped.
  if (Baloon* b = balloon ? balloon->Get<Baloon>() : nullptr) {
    b->Hide();
    b->PlaySound(Baloon::kSoundGameOver);
  }
  EndGame();
}

// A player back from another app finds the climb paused, as after the back key.
void LandminesMain::OnAppPause(bool paused) {
  if (paused) PauseByKey();
}

void LandminesMain::PauseByKey() {
  // Also true on the start form, after a burst and at the end, so the pause form cannot replace
  // those. A second press of the key does not resume.
  if (gamePaused) return;
  gamePaused = true;
  EnableForm(kFormPause);
}

void LandminesMain::OnAppQuit() {
  engine().prefs().SetInt(LandminesPrefs::GAME_PLAYED_PREF, 0);
  // Saves at once because the app is closing; a failure is only logged.
  engine().log().IfFailed(engine().SavePrefs(), "saving the minefield's started flag on quit");
}

void LandminesMain::TouchScreenClick() {
  const platform::Camera* camera = object().Get<platform::Camera>();
  if (!camera) return;
  const auto hit = engine().Use<platform::Physics3D>().RaycastFromCamera(*camera, engine().input().pointerPosition());
  if (!hit || !hit->object) return;
  // The push starts from the point hit, so a touch that meets no shape moves nothing. It does not
  // exclude the button below: touching one during play does both.
  if (!gamePaused && balloon) {
    if (auto* body = balloon->Get<platform::RigidBody>()) body->AddExplosionForce(kPushForce, hit->point, kPushRadius);
  }
  if (auto* button = hit->object->Get<LandminesButton>()) {
    if (mainAudio) mainAudio->PlayOneShot(clickSound);
    button->Press();
  }
}

void LandminesMain::CameraMovement() {
  if (gamePaused) return;
  transform().Translate({0.0f, kClimbSpeed * engine().time().frameTime(), 0.0f});
  if (transform().position().y < kFieldTop) return;
  // The last row is behind: the field is done, and so is the game.
  EndWithoutBalloon();
}

void LandminesMain::EndGame() {
  over_ = true;
  gamePaused = true;
  EnableForm(FORM_GAME_OVER_INDEX);
}

void LandminesMain::Burst() {
  // Shows no form: the balloon's timer opens it after bustTime. Until then over_ keeps further
  // coins from counting.
  over_ = true;
  gamePaused = true;
}

void LandminesMain::SetGamePauseActivity(bool pause) {
  gamePaused = pause;
  // Sets the body right away instead of waiting for the balloon's next OnFrame().
  if (auto* body = balloon ? balloon->Get<platform::RigidBody>() : nullptr) body->isKinematic = pause;
}

void LandminesMain::HideForms() {
  for (const auto& form : forms)
    if (form) form->SetActive(false);
}

// An index outside the list, or an empty entry, leaves all forms hidden.
void LandminesMain::EnableForm(int formIndex) {
  HideForms();
  if (formIndex >= 0 && formIndex < static_cast<int>(forms.size()) && forms[static_cast<std::size_t>(formIndex)])
    forms[static_cast<std::size_t>(formIndex)]->SetActive(true);
  if (formIndex != FORM_GAME_OVER_INDEX) return;
  if (coinsObj) coinsObj->text = std::to_string(coins);
  // Two points per coin, so 12 coins give 24. Above half the int range the score stays at the
  // maximum instead of overflowing.
  score = coins > 0 && coins > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() : 2 * coins;
  if (scoreObj) scoreObj->text = std::to_string(score);
  platform::PreferenceStore& prefs = engine().prefs();
  const int best = prefs.GetInt(LandminesPrefs::HIGH_SCORE_PREF, 0);
  // An equal score writes nothing. best keeps the old value, hence the max below: with 20 stored
  // and 24 scored, 24 is saved and shown.
  if (best < score) {
    prefs.SetInt(LandminesPrefs::HIGH_SCORE_PREF, score);
    engine().log().IfFailed(engine().SavePrefs(), "saving the minefield's best score");
  }
  if (highScoreObj) highScoreObj->text = std::to_string(std::max(best, score));
}

void LandminesMain::UpdateCoinInfo() {
  for (const auto& label : coinsText)
    if (label) label->text = std::to_string(coins);
}

void LandminesMain::AddCoin() {
  if (over_) return;  // a coin in the burst frame counts nothing
  // One pick-up is worth dailyFactor coins: with a factor of 2, 5 becomes 7. The room left is
  // compared before adding, so the sum cannot overflow.
  coins = coins > std::numeric_limits<int>::max() - dailyFactor ? std::numeric_limits<int>::max() : coins + dailyFactor;
  UpdateCoinInfo();
}

void LandminesMain::SaveStats() { care::PayOut(engine(), payOut_, score, coins); }

// Loads the active scene afresh; if that fails, the current scene stays and the reason is logged.
void LandminesMain::Replay() {
  if (platform::Status s = engine().LoadScene(engine().activeSceneIndex()); !s.ok())
    engine().log().Debug("replay: " + s.message());
}

// over_, startedBefore_ and payOut_ are not among the visited fields.
void LandminesMain::VisitFields(platform::FieldVisitor& v) {
  v.Field("balloon", balloon);
  v.Field("gamePaused", gamePaused);
  v.Field("coins", coins);
  v.Field("score", score);
  v.Field("dailyFactor", dailyFactor);
  v.Field("coinsObj", coinsObj);
  v.Field("scoreObj", scoreObj);
  v.Field("highScoreObj", highScoreObj);
  v.ReadOnly("FORM_GAME_OVER_INDEX", FORM_GAME_OVER_INDEX);
  v.Field("coinsText", coinsText);
  v.Field("forms", forms);
  v.ReadOnly("clickSound", [&] { return clickSound.name; });
  v.Field("mainAudio", mainAudio);
}

}  // namespace minefield
