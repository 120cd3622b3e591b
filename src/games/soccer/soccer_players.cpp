/*
 * Moves the two paddles and plays their kick pictures. AnimationBall::Bounce sets a paddle's
 * `hit`, and the shared Kick function then steps through the textures and clears the flag at the
 * end. The left paddle follows the pointer and the arrow keys; the right one steers itself by the
 * ball's height while isPlayerLeftTurn is set. Both read the ball's state through a reference
 * taken at scene start.
 */
#include "games/soccer/soccer_players.h"

#include <algorithm>

#include "games/soccer/animation_ball.h"
#include "games/soccer/prefs_soccer.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/physics/physics3d.h"

namespace soccer {

using platform::Ref;
using platform::SceneObject;

namespace {

// Fills the caller's ballObj as well as returning the component; both are null when the scene has
// no ball.
Ref<AnimationBall> FindBall(platform::Engine& engine, Ref<SceneObject>& ballObj) {
  ballObj = Ref<SceneObject>(engine.Find(PrefsSoccer::BALL));
  return Ref<AnimationBall>(ballObj ? ballObj->Get<AnimationBall>() : nullptr);
}

// One kick step; `lastShown` is the highest index the cycle shows.
void Kick(platform::Component& self, const std::vector<std::string>& textures, float& frameRate, int& currentTexture,
          bool& hit, int lastShown) {
  // A new touch during a kick only sets a flag that is already set, so the running cycle goes on
  // and does not start over.
  if (!hit) return;
  frameRate += self.engine().time().frameTime() * AnimationPlayerLeft::KICK_FPS;
  currentTexture = platform::WholeFrames(frameRate);
  // Past the last picture the count returns to 0, and the code below then shows texture 0, which
  // stays as the resting picture until the next hit.
  if (currentTexture > lastShown) {
    hit = false;
    frameRate = 0.0f;
    currentTexture = 0;
  }
  if (currentTexture >= static_cast<int>(textures.size())) return;  // an empty list shows nothing
  if (auto* r = self.object().Get<platform::Renderer>())
    r->material.mainTexture = textures[static_cast<std::size_t>(currentTexture)];
}

}  // namespace

void AnimationPlayerLeft::OnSceneStart() {
  ball = FindBall(engine(), ballObj);
  // The starting x and z are kept in playerLeft because FollowPointer writes the whole vector back
  // and changes only its y.
  const glm::vec3 local = transform().localPosition();
  playerLeft.x = local.x;
  playerLeft.y = local.y;
  playerLeft.z = local.z;
}

void AnimationPlayerLeft::hitAnimation() {
  // The last texture is left out of the left paddle's cycle: with six textures, indices 0 to 4 are
  // shown. The right paddle shows its whole list.
  Kick(*this, textures, frameRate, currentTexture, hit, static_cast<int>(textures.size()) - 2);
}

// Without a ball the paddle still moves. Keys come after the pointer and start from the position
// it has just set, so both can act in one frame.
void AnimationPlayerLeft::OnFrame() {
  if (ball && ball->isPaused) return;
  hitAnimation();
  FollowPointer();
  FollowKeys();
}

void AnimationPlayerLeft::FollowPointer() {
  platform::Engine& e = engine();
  if (!e.input().pointerHeld()) return;
  e.log().Debug("点击");
  SceneObject* cam = e.Find(PrefsSoccer::MAIN_CAMERA);
  const platform::Camera* camera = cam ? cam->Get<platform::Camera>() : nullptr;
  if (!camera) return;
  const auto hitAt = e.Use<platform::Physics3D>().RaycastFromCamera(*camera, e.input().pointerPosition());
  if (!hitAt || !hitAt->object) return;
  const std::string& name = hitAt->object->name();
  // Holding the pointer on the options button or on the right-hand collider must not pull the
  // paddle along.
  if (name == PrefsSoccer::BUTTON_OPTIONS || name == PrefsSoccer::COLLIDER_RIGHT) return;
  playerLeft.y = std::clamp(hitAt->point.y, MIN_Y, MAX_Y);
  transform().SetLocalPosition(playerLeft);
}

void AnimationPlayerLeft::FollowKeys() {
  const platform::Input& input = engine().input();
  // `speed` is a step per frame at 60 FPS, so a frame of 1/30 s moves the paddle by twice that.
  const float step = speed * engine().time().frameTime() * kReferenceFps;
  glm::vec3 at = transform().localPosition();
  if (input.GetKey(platform::Key::Up) && at.y < MAX_Y) at.y += step;
  if (input.GetKey(platform::Key::Down) && at.y > MIN_Y) at.y -= step;
  transform().SetLocalPosition(at);
}

void AnimationPlayerLeft::VisitFields(platform::FieldVisitor& v) {
  v.Field("speed", speed);
  v.ReadOnly("MAX_Y", MAX_Y);
  v.ReadOnly("MIN_Y", MIN_Y);
  v.Field("ballObj", ballObj);
  v.Field("ball", ball);
  v.Field("playerLeft", playerLeft);
  v.Field("textures", textures);
  v.Field("frameRate", frameRate);
  v.Field("currentTexture", currentTexture);
  v.Field("hit", hit);
}

void AnimationPlayerRight::OnSceneStart() { ballScript = FindBall(engine(), ballObj); }

void AnimationPlayerRight::hitAnimation() {
  Kick(*this, textures, frameRate, currentTexture, hit, static_cast<int>(textures.size()) - 1);
}

void AnimationPlayerRight::OnFrame() {
  // Runs before the tests below because the touch that sets `hit` also ends the left player's
  // turn; placed after them, the kick would not play until the turn came back.
  hitAnimation();
  if (!ballScript || !ballScript->isPlayerLeftTurn || ballScript->isPaused) return;
  const float ballY = ballScript->transform().position().y;
  // The ball's height acts as a velocity, not as a target: the paddle climbs while the ball is
  // above y = 0 and sinks while it is below, faster the farther away it is.
  nextY += ballY * FOLLOW * engine().time().frameTime() * kReferenceFps;
  nextY = std::clamp(nextY, AnimationPlayerLeft::MIN_Y, AnimationPlayerLeft::MAX_Y);
  // Set after the clamp so that the limits do not apply to it. The serve that follows a goal sets
  // isPlayerLeftTurn, which is why this line is reached during the celebration; the paddle then
  // moves on from this height.
  if (ballScript->goooooooal) nextY = CELEBRATION_Y;
  const glm::vec3 at = transform().position();
  nextPosition = {at.x, nextY, at.z};
  transform().SetPosition(nextPosition);
}

void AnimationPlayerRight::VisitFields(platform::FieldVisitor& v) {
  v.Field("ballObj", ballObj);
  v.Field("ballScript", ballScript);
  v.Field("nextY", nextY);
  v.Field("nextPosition", nextPosition);
  v.Field("textures", textures);
  v.Field("frameRate", frameRate);
  v.Field("currentTexture", currentTexture);
  v.Field("hit", hit);
}

}  // namespace soccer
