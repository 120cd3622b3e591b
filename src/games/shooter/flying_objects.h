#pragma once
// The shooter's flying objects: one component per kind, each on its
// template; the ship's schedule (PigPlayer) and the enemy ships make copies.
// A copy finds "ship" and its PigPlayer at its start, counts its lifetime
// and moves only while the game runs (PigPlayer::isGamePaused is false),
// removes itself when its lifetime is over, and reacts by name to the
// shots that enter its trigger:
//   "ship_bullet(Clone)"   asteroid, coin, enemy ship, power-up: shot (the bullet is removed)
//   "rockets_four(Clone)"  asteroid, coin, enemy ship: shot (the volley flies on)
// Being shot scores (asteroid 5, enemy ship 7), pays a coin (times the
// day's factor) or opens a power-up, and leaves an explosion copy in the
// copy's place and scale. A ship bullet entering "power_rocket(Clone)" or
// "power_shield(Clone)" grants the rocket volley or the shield.
// Explosions play their picture frames at 12 per second, paused or not,
// and remove themselves after the last one.
//
// Axes: flying objects move toward -x, the ship's shots toward +x; copies
// are made unrotated, so their own axes are the world's.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "games/shooter/initializer.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/audio.h"

namespace shooter {

class PigPlayer;

// Shared by the drifting kinds (asteroid, coin, power-up): a straight drift
// toward -x at D::TRANSLATE_SPEED with a spin about the own z axis, a
// lifetime of D::DESTROY_TIME seconds of running game.
template <class D>
class Drifting : public platform::ComponentOf<D>, public Initializer {
 public:
  static constexpr float kMinSpin = 10.0f, kMaxSpin = 25.0f;  // degrees per second

  float rotationSpeed = 0.0f;
  glm::vec3 newPosition{0.0f};
  float newX = 0.0f;
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // spin axis, (0, 0, +-1)
  platform::Ref<platform::SceneObject> explosion;
  platform::Ref<platform::SceneObject> playerObject;
  platform::Ref<PigPlayer> player;
  float destoyTime = 0.0f;

  void Initialize() override;
  void InitDirection();
  void DestroyCurrentObj();
  void Drift();

  void OnSceneStart() override;
  void OnFrame() override;
  void OnTriggerEnter(const platform::TriggerEvent& event) override;

 protected:
  void VisitHead(platform::FieldVisitor& v);
  void VisitTail(platform::FieldVisitor& v);
};

class AnimationAsteroid : public Drifting<AnimationAsteroid> {
 public:
  static constexpr std::string_view kTypeName = "AnimationAsteroid";
  static constexpr float TRANSLATE_SPEED = 2.0f;  // world units per second
  static constexpr float DESTROY_TIME = 14.0f;    // seconds
  static constexpr bool kRocketsHit = true;
  const int SCORE = 5;

  void TranslateAsteroid() { Drift(); }
  // +5 points, an explosion, and the asteroid goes.
  void Explosion();
  void VisitFields(platform::FieldVisitor& v) override;
};

class AnimationCoin : public Drifting<AnimationCoin> {
 public:
  static constexpr std::string_view kTypeName = "AnimationCoin";
  static constexpr float TRANSLATE_SPEED = 1.0f;
  static constexpr float DESTROY_TIME = 25.0f;
  static constexpr bool kRocketsHit = true;
  platform::AudioClip pickCoin;
  const int SCORE = 1;  // coins, before the day's factor

  void TranslateCoin() { Drift(); }
  // pickCoin on the ship, +1 coin (times the day's factor), an explosion.
  void Explosion();
  void VisitFields(platform::FieldVisitor& v) override;
};

class AnimationPowerUp : public Drifting<AnimationPowerUp> {
 public:
  static constexpr std::string_view kTypeName = "AnimationPowerUp";
  static constexpr float TRANSLATE_SPEED = 2.0f;
  static constexpr float DESTROY_TIME = 14.0f;
  static constexpr bool kRocketsHit = false;  // only a ship bullet opens a power-up

  void TranslatePowerUps() { Drift(); }
  // An explosion only: the bullet that opened it grants the power.
  void Explosion();
  void VisitFields(platform::FieldVisitor& v) override;
};

// Flies along its own -x at SPEED, fires an enemy bullet every kFireSeconds
// and plays its picture frames.
class AnimationEnemyShip : public platform::ComponentOf<AnimationEnemyShip>, public Initializer {
 public:
  static constexpr std::string_view kTypeName = "AnimationEnemyShip";
  static constexpr float SPEED = 3.0f;
  static constexpr float DESTROY_TIME = 10.0f;
  static constexpr float ANIMATION_SPPED = 12.0f;  // frames per second
  static constexpr float kFireSeconds = 0.8f;

  float generateEnemyBullet = 0.0f;
  platform::Ref<platform::SceneObject> enemyBullet;  // template "enemy_bullet"
  platform::Ref<platform::SceneObject> explosion;
  platform::Ref<platform::SceneObject> playerObject;
  platform::Ref<PigPlayer> player;
  const int SCORE = 7;
  float destoyTime = 0.0f;
  std::vector<std::string> textures = std::vector<std::string>(8);
  float frameRate = 0.0f;
  int currentTexture = 0;
  platform::AudioClip deathSound;

  void Initialize() override;
  void DestroyCurrentObj();
  void TranslateAsteroid();
  void Shoot();
  void EnemyAnimation();
  // +7 points, an explosion, and the ship goes.
  void Explosion();

  void OnSceneStart() override;
  void OnFrame() override;
  void OnTriggerEnter(const platform::TriggerEvent& event) override;
  void VisitFields(platform::FieldVisitor& v) override;
};

// Shared by the shots (the enemy bullet, the ship's bullet, the rocket
// volley): a straight flight along the own x axis at D::SPEED, toward
// D::kDirection (+1 or -1), for D::DESTROY_TIME seconds of running game.
template <class D>
class Straight : public platform::ComponentOf<D>, public Initializer {
 public:
  platform::Ref<platform::SceneObject> playerObject;
  platform::Ref<PigPlayer> player;
  float destoyTime = 0.0f;

  void Initialize() override;
  void DestroyCurrentObj();
  void TranslateBullet();
  void OnSceneStart() override { static_cast<D&>(*this).Initialize(); }
  void OnFrame() override;

 protected:
  void VisitShared(platform::FieldVisitor& v);
};

// Flies along its own -x; one in three plays its shot sound at its start.
class AnimationEnemyBullet : public Straight<AnimationEnemyBullet> {
 public:
  static constexpr std::string_view kTypeName = "AnimationEnemyBullet";
  static constexpr float SPEED = 8.0f;
  static constexpr float kDirection = -1.0f;
  static constexpr float DESTROY_TIME = 3.0f;

  platform::AudioClip audioShoot;

  void Initialize() override;
  void PlayRandomShoot();
  void VisitFields(platform::FieldVisitor& v) override;
};

// The ship's bullet: along its own +x; grants the power-ups it enters.
class AnimationOurBullet : public Straight<AnimationOurBullet> {
 public:
  static constexpr std::string_view kTypeName = "AnimationOurBullet";
  static constexpr float SPEED = 8.0f;
  static constexpr float kDirection = 1.0f;
  static constexpr float DESTROY_TIME = 3.0f;

  void OnTriggerEnter(const platform::TriggerEvent& event) override;
  void VisitFields(platform::FieldVisitor& v) override { VisitShared(v); }
};

// The rocket volley: along its own +x; never removed by a hit.
class Animation4Rockts : public Straight<Animation4Rockts> {
 public:
  static constexpr std::string_view kTypeName = "Animation4Rockts";
  static constexpr float SPEED = 5.0f;
  static constexpr float kDirection = 1.0f;
  static constexpr float DESTROY_TIME = 5.0f;

  void Translate4Rocks() { TranslateBullet(); }
  void VisitFields(platform::FieldVisitor& v) override { VisitShared(v); }
};

// Plays `textures` at 12 frames per second, paused or not, and removes
// itself after the last frame (at once with no frames).
class AnimationExplosion : public platform::ComponentOf<AnimationExplosion> {
 public:
  static constexpr std::string_view kTypeName = "AnimationExplosion";
  static constexpr float kFramesPerSecond = 12.0f;

  std::vector<std::string> textures = std::vector<std::string>(9);
  float frameRate = 0.0f;
  int currentTexture = 0;

  void Explode();
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace shooter
