#pragma once
// LandminesMain: the minefield's game controller, on "Main Camera".
//
// States of one visit: waiting (start form, paused), playing, paused (pause
// form), burst (balloon hidden, paused, 1 s), game over (game-over form,
// paused). "GamePlayed" carries the started state across a replay: the
// first visit waits on the start form, a replay starts at once.
//
// Every frame: a pointer press casts a ray from this camera; a hit during
// play pushes the balloon away from the hit point (explosion force 500 N,
// radius 10 units, one physics step), and a hit on a LandminesButton plays
// the click and starts its press (both, so a touch on a button during play
// also pushes). The back key (Escape or Back) pauses a running game
// (pause form, no ad). Unless paused the camera climbs kClimbSpeed along its
// own up axis; when it has climbed past the last row (kFieldTop) the field
// is done and the game ends as if the balloon had met the bottom wall, so a
// game left running pays out instead of drifting up an empty sky. A balloon
// wholly below the view's bottom edge ends the game the same way (it got
// past the bottom wall in a long frame and would fall for ever).
//
// "GamePlayed" is taken when the scene is made and cleared in the store
// until the scene starts (then a replay sets it again): a quit that comes
// between a replay's reload and its start, which no started component
// hears, still leaves the next visit on the start form.
//
// Forms: 0 start ("Button_Start"), 1 pause ("Button_Resume", "Button_Reply",
// "Button_Exit"), 2 game over ("Button_Reply", "Button_Exit").
#include <string_view>
#include <vector>

#include "care/pay_out.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"

namespace minefield {

class LandminesMain : public platform::ComponentOf<LandminesMain> {
 public:
  static constexpr std::string_view kTypeName = "LandminesMain";

  static constexpr float kPushForce = 500.0f;  // newtons at the touched point
  static constexpr float kPushRadius = 10.0f;  // world units; no push beyond
  static constexpr float kClimbSpeed = 1.0f;   // world units per second
  static constexpr float kFieldTop = 505.0f;   // camera height (units) at which the field is done
  static constexpr int kFormStart = 0, kFormPause = 1;

  // ---- Settings ----
  platform::Ref<platform::SceneObject> balloon;
  platform::Ref<platform::Text3D> coinsObj, scoreObj, highScoreObj;  // game-over form labels
  std::vector<platform::Ref<platform::Text3D>> coinsText;            // running coin count
  std::vector<platform::Ref<platform::SceneObject>> forms;           // start, pause, game over
  platform::AudioClip clickSound;

  // ---- State ----
  bool gamePaused = false;
  int coins = 0;  // collected in this game (each coin counts dailyFactor)
  int score = 0;  // 2 x coins from the moment the game-over form opens
  // 2 when the minefield is the game of the day ("Money_Gift" = GAME_PIG), else 1.
  int dailyFactor = 1;
  platform::Ref<platform::AudioSource> mainAudio;

  // Hides every form and shows form `formIndex` (0..forms.size()-1; others
  // show none). The game-over form (2) also settles score and best score.
  void EnableForm(int formIndex);
  void HideForms();
  // Writes `coins` into every label of coinsText.
  void UpdateCoinInfo();
  // Banks the results: care::PayOut with amount `score` and `coins`, once
  // per run ("Play again" and "To the room" in one frame pay once).
  void SaveStats();
  // Reloads the active scene by its build index.
  void Replay();
  void TouchScreenClick();
  void CameraMovement();
  // Sets gamePaused and freezes (kinematic) or frees the balloon's body.
  void SetGamePauseActivity(bool pause);
  // A coin: coins += dailyFactor, labels updated.
  void AddCoin();
  // The game ends at once on the game-over form (the bottom wall, the top of
  // the field); the balloon side of it is Baloon's.
  void EndGame();
  // The balloon met a mine: paused, over; the game-over form follows (Baloon).
  void Burst();
  // True from the game's end (a mine, the bottom, the top of the field) on:
  // nothing counts any more, no coin and no second end.
  bool isOver() const { return over_; }

  void OnCreate() override;
  void OnSceneStart() override;
  void OnFrame() override;
  // Entering the application's pause (another app, a hidden page) opens
  // the pause form, as the back key does (no ad).
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  static constexpr int FORM_GAME_OVER_INDEX = 2;
  // The balloon wholly below the view's bottom edge (it got past the
  // bottom wall, say in a long frame): it can never come back.
  bool BalloonBelowView() const;
  // The balloon gone (hidden, the game-over sound) and the game over.
  void EndWithoutBalloon();
  // The back key's pause: the pause form, unless already paused.
  void PauseByKey();

  care::PayOutToken payOut_;  // this run's one pay-out
  bool over_ = false;
  bool startedBefore_ = false;  // "GamePlayed" as this visit found it
};

}  // namespace minefield
