/*
 * Moves, tilts and animates the flyer and turns its touches into the end of the game. The body is
 * kinematic until StartPlayer, then gravity and the force from OnJump drive it, while `speed` and
 * `pos` carry the backdrop's travel and not the flyer's own position. OnTriggerEnter2D plays the
 * hit effects and stops the game through the GameManager.
 */
#include "games/jumper/player.h"

#include <algorithm>
#include <cmath>

#include "games/jumper/game_manager.h"
#include "games/jumper/jumper_values.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/media/rendering.h"

namespace jumper {

using platform::Ref;

platform::RigidBody2D* Player::body() const { return object().Get<platform::RigidBody2D>(); }

bool Player::gameOver() const { return gameManager && gameManager->isGameOver; }

void Player::OnSceneStart() {
  const struct {
    Ref<platform::AudioSource>& source;
    const platform::AudioClip& clip;
  } sounds[] = {{hitSound, hitClip}, {jumpSound, jumpClip}, {deathSound, deathClip}, {goodSound, goodClip}};
  for (const auto& s : sounds) {
    auto& source = object().Add<platform::AudioSource>();
    source.playOnAwake = false;
    source.clip = s.clip;
    s.source = Ref<platform::AudioSource>(&source);
  }
  pos = 0.0f;
  speed = 0.0f;
  if (auto* b = body()) b->SetKinematic(true);  // hovers through the intro
}

void Player::StartPlayer() {
  // The body must be dynamic before the jump, since a force does not move a kinematic one.
  if (auto* b = body()) b->SetKinematic(false);
  OnJump();
}

void Player::OnJump() {
  if (jumpSound) jumpSound->Play();
  auto* b = body();
  if (!b) return;
  // Clearing the fall first makes every jump equally strong. Above kJumpCeiling this still happens
  // without a push, so a tap there only breaks the motion.
  b->SetVelocity({0.0f, 0.0f});
  if (transform().position().y <= kJumpCeiling) b->AddForce({0.0f, kJumpForce}, platform::ForceMode2D::Force);
}

void Player::AddSpeed(float delta) { speed = std::clamp(speed + delta, -1.0f, 1.0f); }

void Player::UpdateMovement(float dt) {
  // The growth is per reference frame, so a fast screen speeds up no faster.
  if (direction != 0) AddSpeed(static_cast<float>(direction) * kSpeedStep * dt * kReferenceFps);
  pos += speed * dt;
}

void Player::Tilt() {
  const float y = transform().position().y;
  const auto* b = body();
  // Rising at 6 m/s tilts the flyer up by 12 degrees; below y = -2 the angle is -60 whatever the
  // speed.
  const float angle = y < kDiveHeight ? kDiveAngle : kTiltPerSpeed * (b ? b->velocity().y : 0.0f);
  transform().SetEulerAngles({0.0f, 0.0f, angle});
}

void Player::Flap() {
  auto* picture = object().Get<platform::Renderer>();
  if (!picture || flapFrames.empty()) return;
  const auto* b = body();
  // The wings beat while hovering or rising; a falling flyer shows the first frame.
  const bool flapping = !b || b->isKinematic() || b->velocity().y > 0.0f;
  // The beat within the cycle, taken in floating point: the beats since the
  // start outgrow any integer after a long enough frame.
  const double cycle =
      std::fmod(engine().time().timeSinceStart() / kFlapSeconds, static_cast<double>(flapFrames.size()));
  const auto beat =
      std::min(static_cast<std::size_t>(std::max(platform::WholeFrames(cycle), 0)), flapFrames.size() - 1);
  picture->material.mainTexture = flapFrames[flapping ? beat : 0];
}

void Player::OnFrame() {
  UpdateMovement(engine().time().frameTime());
  Tilt();
  Flap();
}

void Player::OnTriggerEnter2D(const platform::TriggerEvent& e) {
  const bool pillar = e.otherName == kPillarPart;
  if (!pillar) OnStop();  // the backdrop stops at once on the ground or the ceiling
  // Asked before StopGame, so the touch that ends the game gets its effects and a later one, such
  // as landing after a pillar hit, does not repeat them.
  if (!gameOver()) DamageEffect();
  if (gameManager) gameManager->StopGame();
  // After a pillar hit the body stays dynamic, so the flyer falls on until the ground holds it.
  if (!pillar)
    if (auto* b = body()) b->SetKinematic(true);
}

void Player::PlayGoodSound() {
  if (goodSound) goodSound->Play();
}

void Player::DamageEffect() {
  if (hitSound) hitSound->Play();
  if (deathSound) deathSound->Play();
  if (!gameManager) return;
  gameManager->ShakeCam();
  gameManager->DamageEffect();
}

void Player::VisitFields(platform::FieldVisitor& v) {
  v.Field("gameManager", gameManager);
  v.Field("pos", pos);
  v.Field("speed", speed);
  v.Field("direction", direction);
  v.ReadOnly("hitClip", [&] { return hitClip.name; });
  v.ReadOnly("jumpClip", [&] { return jumpClip.name; });
  v.ReadOnly("deathClip", [&] { return deathClip.name; });
  v.ReadOnly("goodClip", [&] { return goodClip.name; });
  v.Field("hitSound", hitSound);
  v.Field("jumpSound", jumpSound);
  v.Field("deathSound", deathSound);
  v.Field("goodSound", goodSound);
  v.Field("flapFrames", flapFrames);
}

}  // namespace jumper
