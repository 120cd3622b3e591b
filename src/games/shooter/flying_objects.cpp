/*
 * Moves, times out and blows up the shooter's asteroids, coins, power-ups, enemy ships and shots.
 * At its start such an object looks up the ship; its frame step then does nothing while the ship's
 * PigPlayer is paused, and otherwise ages and moves it, and lets an enemy ship fire and animate.
 * Hits come in through OnTriggerEnter, are sorted by name in ShotIn and end in the kind's
 * Explosion, which may report to PigPlayer before Burst swaps the object for an explosion copy.
 * Explosions stand apart: they need no ship and remove themselves.
 */
#include "games/shooter/flying_objects.h"

#include <glm/gtc/quaternion.hpp>

#include "games/shooter/asteroids_values.h"
#include "games/shooter/pig_player.h"
#include "platform/core/engine.h"
#include "platform/media/rendering.h"

namespace shooter {

using platform::Ref;
using platform::SceneObject;

namespace {

// glm takes w first, so this is the identity: a bullet copied with it has its own x axis along the
// world's.
const glm::quat kUnrotated{1.0f, 0.0f, 0.0f, 0.0f};

std::string CloneOf(std::string_view name) { return std::string(name) + std::string(AsteroidsValues::CLONE); }

// Leaves both references empty when there is no ship, and `player` empty when the ship has no
// PigPlayer, so callers test `player` before using it.
void FindShip(platform::Engine& engine, Ref<SceneObject>& playerObject, Ref<PigPlayer>& player) {
  playerObject = Ref<SceneObject>(engine.Find(AsteroidsValues::SHIP));
  player = Ref<PigPlayer>(playerObject ? playerObject->Get<PigPlayer>() : nullptr);
}

// A missing PigPlayer counts as running, so objects still move and expire in a scene without a
// ship.
bool Paused(const Ref<PigPlayer>& player) { return player && player->isGamePaused; }

// Adds the frame time; true (and the copy is removed) once it exceeds `limit`.
bool Expire(platform::Component& self, float& alive, float limit) {
  // With a limit of 3 and frames of 0.5 s, the sixth frame reaches 3.0 and the object stays; the
  // seventh reaches 3.5 and removes it.
  alive += self.engine().time().frameTime();
  if (alive <= limit) return false;
  alive = 0.0f;
  self.engine().Remove(self.object());
  return true;
}

// The move is along the object's own x axis, so a rotated copy would fly off in its rotated
// direction; the sign of `speed` picks the way.
void FlyAlongOwnX(platform::Component& self, float speed) {
  self.transform().Translate({speed * self.engine().time().frameTime(), 0.0f, 0.0f});
}

// An explosion copy in the shot object's place and scale, and the object goes.
void Burst(platform::Component& self, const Ref<SceneObject>& explosion) {
  if (explosion) {
    // Copy is given a place and a rotation but no scale, so the scale is set on the template
    // first. The template keeps it until the next burst overwrites it.
    explosion->transform().SetLocalScale(self.transform().localScale());
    self.engine().Copy(*explosion, self.transform().position(), explosion->transform().rotation());
  }
  // Outside the test above: a target without an explosion template still goes when shot.
  self.engine().Remove(self.object());
}

// What entered a target's trigger: the ship's bullet (removed by the hit),
// the rocket volley (flies on; counted only where `rocketsHit`), or no shot.
enum class Shot { kNone, kBullet, kRockets };
// SHIP_BULLET is compared as it stands, while ROCKETS4 is a bare template name and needs the copy
// suffix added. With `rocketsHit` false a volley counts as no shot and passes through.
Shot ShotIn(const platform::TriggerEvent& event, bool rocketsHit) {
  if (event.otherName == AsteroidsValues::SHIP_BULLET) return Shot::kBullet;
  if (rocketsHit && event.otherName == CloneOf(AsteroidsValues::ROCKETS4)) return Shot::kRockets;
  return Shot::kNone;
}
void RemoveBullet(platform::Component& self, const platform::TriggerEvent& event) {
  if (event.other) self.engine().Remove(*event.other);
}

// Frame `frame` of `textures` on the object's renderer.
void ShowFrame(platform::Component& self, const std::vector<std::string>& textures, int frame) {
  // Also covers an empty list: frame 0 of 0 textures is out of range, and the renderer keeps the
  // picture it has.
  if (frame < 0 || frame >= static_cast<int>(textures.size())) return;
  if (auto* renderer = self.object().Get<platform::Renderer>())
    renderer->material.mainTexture = textures[static_cast<std::size_t>(frame)];
}

// The running frame counter of a picture animation; wraps to 0 past the last frame.
void AdvanceFrames(float dt, float speed, std::size_t count, float& frameRate, int& currentTexture) {
  // `frameRate` holds frames played, not a rate. At speed 12 with 8 pictures, frames of 0.25 s add
  // 3 each: the counter goes 3, 6, then 9, which is past 7 and wraps to 0.
  frameRate += dt * speed;
  currentTexture = platform::WholeFrames(frameRate);
  // The cast to int matters for an empty list: 0 - 1 must give -1, where an unsigned count would
  // wrap to a huge number and the counter would never reset.
  if (currentTexture > static_cast<int>(count) - 1) {
    frameRate = 0.0f;
    currentTexture = 0;
  }
}

}  // namespace

// ---------------------------------------------------------------- drifting kinds

template <class D>
void Drifting<D>::OnSceneStart() {
  Initialize();
  InitDirection();
  // Must happen before the first Drift, which writes `newPosition` back as the whole position; its
  // initial zero would throw the object to the origin.
  newPosition = this->transform().position();
  newX = newPosition.x;
}

template <class D>
void Drifting<D>::Initialize() {
  FindShip(this->engine(), playerObject, player);
}

template <class D>
void Drifting<D>::InitDirection() {
  platform::Random& random = this->engine().random();
  // Range on integers leaves out its upper bound, so this draws 0 or 1 and both spin directions
  // are equally likely.
  direction = random.Range(0, 2) == 1 ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
  rotationSpeed = random.Range(kMinSpin, kMaxSpin);
}

template <class D>
void Drifting<D>::OnFrame() {
  // Returning before the lifetime step too means a pause doesn't use up any of the object's
  // seconds.
  if (Paused(player)) return;
  DestroyCurrentObj();
  Drift();
}

template <class D>
void Drifting<D>::DestroyCurrentObj() {
  Expire(*this, destoyTime, D::DESTROY_TIME);
}

template <class D>
void Drifting<D>::Drift() {
  const float dt = this->engine().time().frameTime();
  // An asteroid at 2 units per second for 14 seconds covers about 28 units, a coin at 1 for 25
  // seconds about 25. Changing a speed or a lifetime alone changes how far the kind gets.
  newX -= dt * D::TRANSLATE_SPEED;
  newPosition.x = newX;  // the position written this frame (y and z stay those of the start)
  this->transform().SetPosition(newPosition);
  // Degrees for this frame: a spin of 20 per second and a frame of 0.05 s turn the object by 1
  // degree about z.
  this->transform().Rotate(direction * dt * rotationSpeed);
}

template <class D>
void Drifting<D>::OnTriggerEnter(const platform::TriggerEvent& event) {
  const Shot shot = ShotIn(event, D::kRocketsHit);
  if (shot == Shot::kNone) return;
  // Explosion is not virtual; the cast picks the version of D at compile time, so a new drifting
  // kind must supply its own.
  static_cast<D&>(*this).Explosion();
  if (shot == Shot::kBullet) RemoveBullet(*this, event);
}

// Kept apart from VisitTail so that a kind can list its own fields between the two, as the
// asteroid does with SCORE.
template <class D>
void Drifting<D>::VisitHead(platform::FieldVisitor& v) {
  v.ReadOnly("TRANSLATE_SPEED", D::TRANSLATE_SPEED);
  v.Field("rotationSpeed", rotationSpeed);
  v.Field("newPosition", newPosition);
  v.Field("newX", newX);
  v.Field("direction", direction);
  v.Field("explosion", explosion);
  v.Field("playerObject", playerObject);
  v.Field("player", player);
}

template <class D>
void Drifting<D>::VisitTail(platform::FieldVisitor& v) {
  v.Field("destoyTime", destoyTime);
  v.ReadOnly("DESTROY_TIME", D::DESTROY_TIME);
}

// The template's members are defined in this .cpp, so a new drifting kind needs its own line here
// or it will not link.
template class Drifting<AnimationAsteroid>;
template class Drifting<AnimationCoin>;
template class Drifting<AnimationPowerUp>;

void AnimationAsteroid::Explosion() {
  if (player) player->UpdateScoreGUI(SCORE);
  Burst(*this, explosion);
}

void AnimationAsteroid::VisitFields(platform::FieldVisitor& v) {
  VisitHead(v);
  v.Field("SCORE", SCORE);
  VisitTail(v);
}

void AnimationCoin::Explosion() {
  if (player) {
    // Played on the ship because Burst removes the coin, and a source on the coin would go with
    // it.
    player->PlayOnShip(pickCoin);
    player->UpdateMoneyGUI(SCORE);
  }
  Burst(*this, explosion);
}

void AnimationCoin::VisitFields(platform::FieldVisitor& v) {
  VisitHead(v);
  v.ReadOnly("pickCoin", [&] { return pickCoin.name; });
  v.Field("SCORE", SCORE);
  VisitTail(v);
}

void AnimationPowerUp::Explosion() { Burst(*this, explosion); }

void AnimationPowerUp::VisitFields(platform::FieldVisitor& v) {
  VisitHead(v);
  VisitTail(v);
}

// ---------------------------------------------------------------- enemy ship

void AnimationEnemyShip::OnSceneStart() { Initialize(); }
void AnimationEnemyShip::Initialize() { FindShip(engine(), playerObject, player); }

void AnimationEnemyShip::OnFrame() {
  if (Paused(player)) return;
  DestroyCurrentObj();
  TranslateAsteroid();
  Shoot();
  EnemyAnimation();
}

void AnimationEnemyShip::DestroyCurrentObj() { Expire(*this, destoyTime, DESTROY_TIME); }
void AnimationEnemyShip::TranslateAsteroid() { FlyAlongOwnX(*this, -SPEED); }

// The timer restarts from 0 and drops the excess: with 0.3 s frames it reads 0.3, 0.6, 0.9 and
// fires on the third, so the real gap is 0.9 s, not 0.8.
void AnimationEnemyShip::Shoot() {
  generateEnemyBullet += engine().time().frameTime();
  if (generateEnemyBullet > kFireSeconds) {
    generateEnemyBullet = 0.0f;
    if (enemyBullet) engine().Copy(*enemyBullet, transform().position(), kUnrotated);
  }
}

void AnimationEnemyShip::EnemyAnimation() {
  AdvanceFrames(engine().time().frameTime(), ANIMATION_SPPED, textures.size(), frameRate, currentTexture);
  ShowFrame(*this, textures, currentTexture);
}

void AnimationEnemyShip::Explosion() {
  if (player) player->UpdateScoreGUI(SCORE);
  Burst(*this, explosion);
}

void AnimationEnemyShip::OnTriggerEnter(const platform::TriggerEvent& event) {
  const Shot shot = ShotIn(event, true);
  if (shot == Shot::kNone) return;
  Explosion();
  // A volley ends here: it has scored and burst the ship, but it flies on and plays no death
  // sound.
  if (shot != Shot::kBullet) return;
  if (player) player->PlayOnShip(deathSound);
  RemoveBullet(*this, event);
}

void AnimationEnemyShip::VisitFields(platform::FieldVisitor& v) {
  v.ReadOnly("SPEED", SPEED);
  v.Field("generateEnemyBullet", generateEnemyBullet);
  v.Field("enemyBullet", enemyBullet);
  v.Field("explosion", explosion);
  v.Field("playerObject", playerObject);
  v.Field("player", player);
  v.Field("SCORE", SCORE);
  v.Field("destoyTime", destoyTime);
  v.ReadOnly("DESTROY_TIME", DESTROY_TIME);
  v.Field("textures", textures);
  v.Field("frameRate", frameRate);
  v.Field("currentTexture", currentTexture);
  v.ReadOnly("ANIMATION_SPPED", ANIMATION_SPPED);
  v.ReadOnly("deathSound", [&] { return deathSound.name; });
}

// ---------------------------------------------------------------- shots

template <class D>
void Straight<D>::Initialize() {
  FindShip(this->engine(), playerObject, player);
}

template <class D>
void Straight<D>::OnFrame() {
  if (Paused(player)) return;
  DestroyCurrentObj();
  TranslateBullet();
}

template <class D>
void Straight<D>::DestroyCurrentObj() {
  Expire(*this, destoyTime, D::DESTROY_TIME);
}

template <class D>
void Straight<D>::TranslateBullet() {
  // The constants give the reach: bullets cover about 8 * 3 = 24 units, the volley about 5 * 5 =
  // 25.
  FlyAlongOwnX(*this, D::kDirection * D::SPEED);
}

template <class D>
void Straight<D>::VisitShared(platform::FieldVisitor& v) {
  v.ReadOnly("SPEED", D::SPEED);
  v.Field("playerObject", playerObject);
  v.Field("player", player);
  v.Field("destoyTime", destoyTime);
  v.ReadOnly("DESTROY_TIME", D::DESTROY_TIME);
}

template class Straight<AnimationEnemyBullet>;
template class Straight<AnimationOurBullet>;
template class Straight<Animation4Rockts>;

void AnimationEnemyBullet::Initialize() {
  // This override replaces the shared set-up, so it has to call it; otherwise `player` stays empty
  // and the bullet would fly on through a pause.
  Straight::Initialize();
  PlayRandomShoot();
}

void AnimationEnemyBullet::PlayRandomShoot() {
  // Draws 0, 1 or 2 and goes on only for 1.
  if (engine().random().Range(0, 3) != 1) return;
  if (auto* source = object().Get<platform::AudioSource>()) source->PlayOneShot(audioShoot);
}

void AnimationEnemyBullet::VisitFields(platform::FieldVisitor& v) {
  VisitShared(v);
  v.ReadOnly("audioShoot", [&] { return audioShoot.name; });
}

void AnimationOurBullet::OnTriggerEnter(const platform::TriggerEvent& event) {
  if (!player) return;
  // Only a flag is set; the ship's own frame step launches the volley. The bullet is not removed
  // here, since the power-up's trigger handler does that.
  if (event.otherName == CloneOf(AsteroidsValues::POWER_ROCKET)) player->rockets4Boom = true;
  if (event.otherName == CloneOf(AsteroidsValues::POWER_SHIELD)) player->ResetShieldTime();
}

// ---------------------------------------------------------------- explosion

void AnimationExplosion::OnFrame() { Explode(); }

void AnimationExplosion::Explode() {
  frameRate += engine().time().frameTime() * kFramesPerSecond;
  currentTexture = platform::WholeFrames(frameRate);
  // Nine pictures at 12 per second last 0.75 s. Reaching 9 removes the object before ShowFrame is
  // asked for a picture that doesn't exist.
  if (currentTexture > static_cast<int>(textures.size()) - 1) {
    engine().Remove(object());
    return;
  }
  ShowFrame(*this, textures, currentTexture);
}

void AnimationExplosion::VisitFields(platform::FieldVisitor& v) {
  v.Field("textures", textures);
  v.Field("frameRate", frameRate);
  v.Field("currentTexture", currentTexture);
}

}  // namespace shooter
