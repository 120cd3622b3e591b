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
// game left running pays out instead of drifting up an empty sky.
//
// Forms: 0 start ("Button_Start"), 1 pause ("Button_Resume", "Button_Reply",
// "Button_Exit"), 2 game over ("Button_Reply", "Button_Exit").
#include <string_view>
#include <vector>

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
  // Banks the results: care::PayOut with amount `score` and `coins`.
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

  void OnSceneStart() override;
  void OnFrame() override;
  // Entering the application's pause (another app, a hidden page) opens
  // the pause form, as the back key does (no ad).
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  static constexpr int FORM_GAME_OVER_INDEX = 2;
  // The back key's pause: the pause form, unless already paused.
  void PauseByKey();
};

}  // namespace minefield
