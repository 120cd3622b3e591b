#pragma once
// The soccer ball, its hit flash and the goal banner.
//
// AnimationBall, on "Ball": flies at depth kDepth along `direction`,
// spinning, bounces off every solid shape (walls, paddles) by reflection
// about the contact normal, and books a goal when it enters one of the six
// goal zones. Scene start, in order: CheckForDailyReward, Initialize,
// NewGame, isPaused := true. FormOptions on "Main Camera" clears the pause in
// its own start, so the builder makes the camera before the ball: the ball's
// start runs last and the game waits for "Button Start".
//
// Flight, each frame while neither goooooooal nor isPaused: spin about the
// local depth axis at ROTATION_SPEED, position += direction x speed x
// (dt x 60), depth := kDepth. `speed` is a step per frame at 60 FPS; other
// rates move the same distance per second.
//
// Bounce (OnCollisionEnter): a touch of "Player Left" sets its `hit` and
// isPlayerLeftTurn, of "Player Right" sets its `hit` and clears the turn;
// both reset hitCount. Then hitCount += 1; on the 7th collision
// (hitCount > 6) the count restarts and the normal's x is tilted by +0.2
// (player's turn) or -0.2 (computer's turn), not normalised again. The
// direction is reflected about that normal (not normalised either), a copy
// of `ballHit` is made at the ball and `audioHit` plays.
//
// Goal (OnTriggerEnter): a left zone books a goal for the computer, a right
// zone one for the player, then the ball is served again. While a goal is
// being celebrated no further goal is booked (two adjacent zones entered in
// one step make one goal). A ball that is outside [tableMin, tableMax] after
// its step has left the table through a gap and is served again, no goal.
//
// Player goal: money += 2 x daily, the left label shows the score,
// audioGooalFans plays. Computer goal: the right label, audioLose; coins
// are not touched.
#include <array>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"

namespace soccer {

class AnimationPlayerLeft;
class AnimationPlayerRight;

class AnimationBall : public platform::ComponentOf<AnimationBall> {
 public:
  static constexpr std::string_view kTypeName = "AnimationBall";
  static constexpr float ROTATION_SPEED = 200.0f;  // degrees per second of spin
  static constexpr float kDepth = -0.4f;           // the ball's z while it flies
  static constexpr int kTiltAfter = 6;             // the collision after this many is tilted
  static constexpr float kTilt = 0.2f;             // added to the normal's x on a tilted bounce
  static constexpr int kCoinsPerGoal = 2;          // times `daily`
  // The serve point: the unit vector along (0.3, 1.3, 0).
  static constexpr glm::vec3 kServeAt{0.22485f, 0.97435f, 0.0f};

  // ---- Fields, in declared order ----
  glm::vec3 direction{0.0f};  // unit after a serve; bounces may change its length
  const float speed = 0.22f;  // scene units per frame at 60 FPS
  platform::Ref<platform::SceneObject> textLeftObj, textRightObj;
  platform::Ref<platform::Text3D> textMeshLeft, textMeshRight;
  int scoreLeft = 0;  // the player's goals this visit
  int money = 0;      // coins won this visit (already times daily)
  int scoreRight = 0;
  int daily = 1;  // coin factor of the day: 1 or 2
  bool isPlayerLeftTurn = true;
  int hitCount = 0;
  bool goooooooal = false;
  bool isPaused = false;
  platform::Ref<platform::SceneObject> playerLeftObj;
  platform::Ref<AnimationPlayerLeft> playerLeftAnimation;
  platform::Ref<platform::SceneObject> playerRightObj;
  platform::Ref<AnimationPlayerRight> playerRightAnimation;
  platform::Ref<platform::SceneObject> ballHit;  // template of the hit flash
  platform::AudioClip audioHit, audioGooalFans, audioLose;
  std::array<float, 2> pattern1{-4.68f, -2.0f};
  std::array<float, 2> pattern2{-3.96f, 3.59f};
  std::array<float, 2> pattern3{0.6f, 0.6f};
  std::array<float, 2> pattern4{0.6f, -0.6f};
  // The table's extent in x and y, world units; a ball outside is served again.
  glm::vec2 tableMin{-1.0e6f}, tableMax{1.0e6f};
  // The inner faces of the side walls (world y, floorY < ceilingY). A ball
  // whose centre has passed one while heading on outward (a corner hit
  // whose wall contact came in the same step as another, and so was never
  // reported) is put back on the face and bounces off it.
  float floorY = -1.0e6f, ceilingY = 1.0e6f;

  // ---- Operations ----
  void CheckForDailyReward();
  void Initialize();
  // Serves from kServeAt along a pattern drawn uniformly.
  void NewGame();
  // Books a goal: `left` true is the player's.
  void UpdateScoreStatus(bool left);
  // One of the four patterns, drawn uniformly.
  std::array<float, 2> RandomBallPattern();
  // The bounce off a shape named `other` with contact normal `normal`.
  void Bounce(std::string_view other, glm::vec3 normal);
  // The goal (or nothing) for entering a zone named `zone`.
  void EnterZone(std::string_view zone);
  // Serves caused by leaving the table (for tools and tests).
  int lostBalls() const { return lostBalls_; }

  void OnSceneStart() override;
  void OnFrame() override;
  void OnCollisionEnter(const platform::CollisionEvent& event) override;
  void OnTriggerEnter(const platform::TriggerEvent& event) override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  std::array<float, 2> Pattern(int index) const;
  void Play(const platform::AudioClip& clip);
  void KeepOffTheWalls(glm::vec3& at);  // see floorY, ceilingY
  int lostBalls_ = 0;
};

// AnimationBallHit, on the hit flash: shows `textures` one after another at
// kFramesPerSecond and removes its object after the last.
class AnimationBallHit : public platform::ComponentOf<AnimationBallHit> {
 public:
  static constexpr std::string_view kTypeName = "AnimationBallHit";
  static constexpr float kFramesPerSecond = 12.0f;
  std::vector<std::string> textures = std::vector<std::string>(9);
  float frameRate = 0.0f;
  int currentTexture = 0;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

// AnimationGOOOOAL, on "Goal Banner": while the ball's goooooooal is set
// (paused or not), shows its picture and flies from depth 0 to MAX_Z at
// `speed`, holds there HOLD_SECONDS, then clears goooooooal and hides the
// picture. Only the picture is hidden: the object keeps running its step.
class AnimationGOOOOAL : public platform::ComponentOf<AnimationGOOOOAL> {
 public:
  static constexpr std::string_view kTypeName = "AnimationGOOOOAL";
  static constexpr float HOLD_SECONDS = 1.5f;
  const float speed = 9.0f;  // units per second
  float newZ = 0.0f;
  float helpTimer = 0.0f;  // seconds held at MAX_Z
  static constexpr float MAX_Z = -5.25f;
  platform::Ref<AnimationBall> ball;
  platform::Ref<platform::SceneObject> ballObj;
  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Show(bool on);
};

}  // namespace soccer
