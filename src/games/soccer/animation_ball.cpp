/*
 * Moves the ball one step per frame, redirects it on collisions and turns goal-zone entries into
 * points and coins. The flag goooooooal ties the ball to the banner: EnterZone raises it through
 * UpdateScoreStatus and serves again at once, the ball then waits at the serve point, and
 * AnimationGOOOOAL::OnFrame lowers it when its show ends, which lets the flight go on. isPaused
 * holds the flight too; after scene start the menus switch it. Objects are looked up by name at
 * scene start, and a missing one leaves a null reference that later code tests.
 */
#include "games/soccer/animation_ball.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "care/care_prefs.h"
#include "care/pay_out.h"
#include "games/soccer/prefs_soccer.h"
#include "games/soccer/soccer_players.h"
#include "platform/core/engine.h"
#include "platform/media/rendering.h"

namespace soccer {

using platform::Ref;
using platform::SceneObject;

namespace {
bool IsOneOf(std::string_view name, std::string_view a, std::string_view b, std::string_view c) {
  return name == a || name == b || name == c;
}
}  // namespace

void AnimationBall::OnSceneStart() {
  CheckForDailyReward();
  Initialize();
  NewGame();
  isPaused = true;
}

void AnimationBall::CheckForDailyReward() {
  daily = care::DailyCoinFactor(engine().prefs(), care::CarePrefs::GAME_PING_PONG);
}

void AnimationBall::Initialize() {
  platform::Engine& e = engine();
  isPlayerLeftTurn = true;
  textLeftObj = Ref<SceneObject>(e.Find(PrefsSoccer::TEXT_SCORE_LEFT));
  textRightObj = Ref<SceneObject>(e.Find(PrefsSoccer::TEXT_SCORE_RIGHT));
  textMeshLeft = Ref<platform::Text3D>(textLeftObj ? textLeftObj->Get<platform::Text3D>() : nullptr);
  textMeshRight = Ref<platform::Text3D>(textRightObj ? textRightObj->Get<platform::Text3D>() : nullptr);
  playerLeftObj = Ref<SceneObject>(e.Find(PrefsSoccer::PLAYER_LEFT));
  playerRightObj = Ref<SceneObject>(e.Find(PrefsSoccer::PLAYER_RIGHT));
  playerLeftAnimation = Ref<AnimationPlayerLeft>(playerLeftObj ? playerLeftObj->Get<AnimationPlayerLeft>() : nullptr);
  playerRightAnimation =
      Ref<AnimationPlayerRight>(playerRightObj ? playerRightObj->Get<AnimationPlayerRight>() : nullptr);
}

// `index` must be 0 to 3, as nothing here checks it. The table holds pointers to the fields, so a
// pattern changed at run time is used from the next serve on.
std::array<float, 2> AnimationBall::Pattern(int index) const {
  const std::array<float, 2>* patterns[] = {&pattern1, &pattern2, &pattern3, &pattern4};
  return *patterns[index];
}

std::array<float, 2> AnimationBall::RandomBallPattern() { return Pattern(engine().random().Range(0, 4)); }

// Resets only the rally: scores, money, goooooooal and isPaused stay as they are. EnterZone relies
// on this, since the flag it has just raised must survive the serve.
void AnimationBall::NewGame() {
  const std::array<float, 2> p = RandomBallPattern();
  transform().SetPosition(kServeAt);
  const glm::vec3 d{p[0], p[1], 0.0f};
  // A pattern gives only the angle of the serve, not its pace: pattern1 (-4.68, -2.0) has length
  // about 5.09 and becomes about (-0.92, -0.39). A pattern of (0, 0) cannot be normalised without
  // dividing by zero, so it serves straight along +x.
  direction = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec3(1.0f, 0.0f, 0.0f);
  hitCount = 0;
  isPlayerLeftTurn = true;
}

void AnimationBall::OnFrame() {
  if (goooooooal || isPaused) return;
  const float dt = engine().time().frameTime();
  platform::Log& log = engine().log();
  log.Debug("Direction: (" + std::to_string(direction.x) + ", " + std::to_string(direction.y) + ", " +
            std::to_string(direction.z) + ")");
  log.Debug("    Speed: " + std::to_string(speed));
  transform().Rotate(glm::vec3(0.0f, 0.0f, -1.0f) * dt * ROTATION_SPEED);
  // At 60 FPS the factor dt x 60 is 1 and a unit direction moves the ball 0.22; at 30 FPS it is 2
  // and the step is 0.44.
  glm::vec3 at = transform().position() + direction * speed * (dt * kReferenceFps);
  at.z = kDepth;
  // Written as "not inside" so that a NaN coordinate, for which every comparison is false, also
  // counts as outside and gets a new serve.
  const bool outside = !(at.x >= tableMin.x && at.x <= tableMax.x && at.y >= tableMin.y && at.y <= tableMax.y);
  if (!outside) KeepOffTheWalls(at);
  transform().SetPosition(at);
  if (outside) {
    // Through a gap or past a shape in one step: it would never come back.
    ++lostBalls_;
    log.Debug("ball off the table: served again");
    NewGame();
  }
}

// Testing the heading as well as the position keeps a ball that is already on its way back from
// being turned outward again. With floorY = -3, a ball at y = -3.1 with direction.y = -0.5 is set
// to y = -3 and direction.y = 0.5. This path plays no sound and leaves hitCount alone.
void AnimationBall::KeepOffTheWalls(glm::vec3& at) {
  if (at.y < floorY && direction.y < 0.0f) {
    at.y = floorY;
    direction.y = -direction.y;
  }
  if (at.y > ceilingY && direction.y > 0.0f) {
    at.y = ceilingY;
    direction.y = -direction.y;
  }
}

void AnimationBall::OnCollisionEnter(const platform::CollisionEvent& event) {
  Bounce(event.otherName, event.normal);
  if (ballHit) engine().Copy(*ballHit, transform().position(), transform().rotation());
  Play(audioHit);
}

void AnimationBall::Bounce(std::string_view other, glm::vec3 normal) {
  if (other == PrefsSoccer::PLAYER_LEFT) {
    if (playerLeftAnimation) playerLeftAnimation->hit = true;
    isPlayerLeftTurn = true;
    hitCount = 0;
  }
  if (other == PrefsSoccer::PLAYER_RIGHT) {
    if (playerRightAnimation) playerRightAnimation->hit = true;
    isPlayerLeftTurn = false;
    hitCount = 0;
  }
  glm::vec3 n = normal;
  // A paddle touch has just set the count to 0 and is itself counted as 1 here, so the tilted
  // bounce is the sixth further collision after it.
  if (++hitCount > kTiltAfter) {
    hitCount = 0;
    // The tilt breaks up a rally that would repeat itself. A ball going straight up, (0, 1), into
    // a ceiling with normal (0, -1) would come straight back down; with the normal tilted to (0.2,
    // -1) the dot product is -1 and the new direction is (0.4, -1), which drifts towards +x.
    n.x += isPlayerLeftTurn ? kTilt : -kTilt;
  }
  direction = direction - 2.0f * glm::dot(direction, n) * n;
}

void AnimationBall::OnTriggerEnter(const platform::TriggerEvent& event) { EnterZone(event.otherName); }

void AnimationBall::EnterZone(std::string_view zone) {
  const bool left = IsOneOf(zone, PrefsSoccer::COLLIDER_LEFT_GOAL, PrefsSoccer::COLLIDER_LEFT_UP_GOAL,
                            PrefsSoccer::COLLIDER_LEFT_DOWN_GOAL);
  const bool right = IsOneOf(zone, PrefsSoccer::COLLIDER_RIGHT_GOAL, PrefsSoccer::COLLIDER_RIGHT_UP_GOAL,
                             PrefsSoccer::COLLIDER_RIGHT_DOWN_GOAL);
  if (!left && !right) return;
  // The zones are adjacent: one ball may enter two in one step. One goal.
  if (goooooooal) return;
  // A ball in the right goal is the left player's point, so `right` is passed as the parameter
  // named `left`.
  UpdateScoreStatus(right);
  NewGame();
}

void AnimationBall::UpdateScoreStatus(bool left) {
  goooooooal = true;
  if (left) {
    ++scoreLeft;
    // Adds 2 coins when daily is 1 and 4 when it is 2. The sum stays on the ball until
    // FormOptions::SaveStats pays it out.
    money += kCoinsPerGoal * daily;
    if (textMeshLeft) textMeshLeft->text = std::to_string(scoreLeft);
    Play(audioGooalFans);
  } else {
    ++scoreRight;
    if (textMeshRight) textMeshRight->text = std::to_string(scoreRight);
    Play(audioLose);
  }
}

void AnimationBall::Play(const platform::AudioClip& clip) {
  if (auto* source = object().Get<platform::AudioSource>()) source->PlayOneShot(clip);
}

void AnimationBall::VisitFields(platform::FieldVisitor& v) {
  v.Field("direction", direction);
  v.Field("speed", speed);
  v.ReadOnly("ROTATION_SPEED", ROTATION_SPEED);
  v.Field("textLeftObj", textLeftObj);
  v.Field("textRightObj", textRightObj);
  v.Field("textMeshLeft", textMeshLeft);
  v.Field("textMeshRight", textMeshRight);
  v.Field("scoreLeft", scoreLeft);
  v.Field("money", money);
  v.Field("scoreRight", scoreRight);
  v.Field("daily", daily);
  v.Field("isPlayerLeftTurn", isPlayerLeftTurn);
  v.Field("hitCount", hitCount);
  v.Field("goooooooal", goooooooal);
  v.Field("isPaused", isPaused);
  v.Field("playerLeftObj", playerLeftObj);
  v.Field("playerLeftAnimation", playerLeftAnimation);
  v.Field("playerRightObj", playerRightObj);
  v.Field("playerRightAnimation", playerRightAnimation);
  v.Field("ballHit", ballHit);
  v.ReadOnly("audioHit", [&] { return audioHit.name; });
  v.ReadOnly("audioGooalFans", [&] { return audioGooalFans.name; });
  v.ReadOnly("audioLose", [&] { return audioLose.name; });
  v.Field("pattern1", pattern1);
  v.Field("pattern2", pattern2);
  v.Field("pattern3", pattern3);
  v.Field("pattern4", pattern4);
  v.Field("tableMin", tableMin);
  v.Field("tableMax", tableMax);
  v.Field("floorY", floorY);
  v.Field("ceilingY", ceilingY);
  v.ReadOnly("lostBalls", lostBalls_);
}

// frameRate is a running count of texture frames, not a rate. With nine textures it reaches 9
// after about 0.75 s, and the object is removed.
void AnimationBallHit::OnFrame() {
  frameRate += engine().time().frameTime() * kFramesPerSecond;
  currentTexture = platform::WholeFrames(frameRate);
  // The cast to int matters for an empty list: the limit becomes -1 and the flash is removed on
  // its first step, whereas an unsigned size minus 1 would wrap to a huge number. The return keeps
  // the index below within the list.
  if (currentTexture > static_cast<int>(textures.size()) - 1) {
    engine().Remove(object());
    return;
  }
  if (auto* r = object().Get<platform::Renderer>())
    r->material.mainTexture = textures[static_cast<std::size_t>(currentTexture)];
}

void AnimationBallHit::VisitFields(platform::FieldVisitor& v) {
  v.Field("textures", textures);
  v.Field("frameRate", frameRate);
  v.Field("currentTexture", currentTexture);
}

void AnimationGOOOOAL::OnSceneStart() {
  ballObj = Ref<SceneObject>(engine().Find(PrefsSoccer::BALL));
  ball = Ref<AnimationBall>(ballObj ? ballObj->Get<AnimationBall>() : nullptr);
  Show(false);
}

void AnimationGOOOOAL::Show(bool on) {
  // The picture, never the object: a hidden object would stop this step and
  // the ball would wait for ever.
  if (auto* r = object().Get<platform::Renderer>()) r->SetEnabled(on);
  // Only direct children are switched; a renderer deeper in the tree keeps its state.
  for (SceneObject* child : object().children())
    if (auto* r = child->Get<platform::Renderer>()) r->SetEnabled(on);
}

void AnimationGOOOOAL::OnFrame() {
  if (!ball || !ball->goooooooal) return;
  Show(true);
  const float dt = engine().time().frameTime();
  newZ -= dt * speed;
  if (newZ < MAX_Z) {
    // MAX_Z is negative, so it is the lowest z reached. Setting newZ back to it each frame makes
    // the next step pass it again, which keeps helpTimer running.
    newZ = MAX_Z;
    helpTimer += dt;
    if (helpTimer > HOLD_SECONDS) {
      ball->goooooooal = false;
      // Depth and timer are reset together so that the next goal starts a full show; the position
      // written below already uses the new depth 0.
      newZ = 0.0f;
      helpTimer = 0.0f;
      Show(false);
    }
  }
  const glm::vec3 at = transform().position();
  transform().SetPosition({at.x, at.y, newZ});
}

void AnimationGOOOOAL::VisitFields(platform::FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("newZ", newZ);
  v.Field("helpTimer", helpTimer);
  v.ReadOnly("MAX_Z", MAX_Z);
  v.Field("ball", ball);
  v.Field("ballObj", ballObj);
}

}  // namespace soccer
