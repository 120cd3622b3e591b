#pragma once
// Player: the flyer on "Player" (with a RigidBody2D and a trigger shape).
// It hovers (kinematic body) through the intro, falls and jumps once the
// game starts, tilts with its vertical speed, and ends the game on touching
// a pillar part ("pillar") or anything else (ground, ceiling). `pos` is the
// distance travelled that the backdrop layers follow.
//
// A missing `gameManager` (set by GameManager at each intro) or body makes
// the calls that need them do nothing.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/media/audio.h"
#include "platform/physics/physics2d.h"

namespace jumper {

class GameManager;

class Player : public platform::ComponentOf<Player> {
 public:
  static constexpr std::string_view kTypeName = "Player";

  platform::Ref<GameManager> gameManager;
  float pos = 0.0f;    // distance travelled
  float speed = 0.0f;  // travel speed per second, in [-1, 1]
  int direction = 0;   // -1, 0 or 1: the sign in which speed grows
  platform::AudioClip hitClip, jumpClip, deathClip, goodClip;
  platform::Ref<platform::AudioSource> hitSound, jumpSound, deathSound, goodSound;
  // Pictures of the flap, shown in turn while the flyer hovers or rises
  // (kFlapSeconds each); the first one while it falls. Empty: no flap.
  std::vector<std::string> flapFrames;
  static constexpr float kFlapSeconds = 0.1f;

  // The body becomes dynamic and the flyer makes its first jump.
  void StartPlayer();
  // Plays the jump sound and stops the flyer; at or below y = 8 it also
  // pushes it up for the next physics step.
  void OnJump();
  void OnRight() { direction = 1; }
  void OnLeft() { direction = -1; }
  void OnStop() {
    speed = 0.0f;
    direction = 0;
  }
  void SetSpeed(float spd) { speed = spd; }
  void OnAttack() {}
  // speed := clamp(speed + delta, -1, 1).
  void AddSpeed(float delta);
  // Speed grows by direction x 0.01 per 1/60 s; pos += speed x dt.
  void UpdateMovement(float dt);
  void PlayGoodSound();
  // Hit and death sounds, the camera shake and the flash.
  void DamageEffect();

  void OnSceneStart() override;
  void OnFrame() override;
  void OnTriggerEnter2D(const platform::TriggerEvent& e) override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  platform::RigidBody2D* body() const;
  void Tilt();
  void Flap();
  bool gameOver() const;
};

}  // namespace jumper
