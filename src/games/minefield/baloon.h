#pragma once
// Baloon: the player's balloon, a dynamic RigidBody pushed by touches
// (LandminesMain). A balloon floats: instead of the world's gravity it sinks
// by its own fallAcceleration while the game runs.
//
// Every frame: the pause mirror (the body is kinematic exactly while the
// game is paused), the burst timer (bustTime seconds after a mine, the
// game-over form and sound 2), and the field's bounds: the balloon keeps to
// the plane z = planeZ (a push has no depth) and a balloon pushed beyond
// |x| > sideLimit comes back to the edge with its sideways speed reversed
// and halved.
//
// Contacts, by the other object's name: "Landmine" bursts (the boom effect,
// sound 0, the mine removed, paused, burst timer); "WallCollider_Down" ends
// the game at once (game-over form, sound 2); "Coin" collects (the pick-up
// effect, a coin counted, sound 1, the coin removed). A burst or fallen
// balloon is hidden by turning off its pictures and shapes, so this
// component keeps running its timer. Mines and coins are triggers, so both
// trigger and collision contacts count.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/audio.h"
#include "platform/physics/rigid_body.h"

namespace minefield {

class LandminesMain;

class Baloon : public platform::ComponentOf<Baloon> {
 public:
  static constexpr std::string_view kTypeName = "Baloon";
  static constexpr int kSoundBurst = 0, kSoundCoin = 1, kSoundGameOver = 2;

  // ---- Settings ----
  platform::Ref<platform::SceneObject> boom;     // burst effect template
  platform::Ref<platform::SceneObject> getCoin;  // pick-up effect template
  std::vector<platform::AudioClip> sounds;       // 0 burst, 1 coin, 2 game over
  float bustTime = 1.0f;                         // seconds from the burst to the game-over form, > 0
  float planeZ = 0.0f;                           // the field's depth, world units
  float sideLimit = 4.5f;                        // half-width the balloon keeps within, world units, > 0
  float fallAcceleration = 2.5f;                 // downward, m/s^2, >= 0, applied while not paused
  // The picture (a child, so the body's own pose stays the physics') sways
  // swayDegrees either way about the string, once every swaySeconds.
  platform::Ref<platform::SceneObject> picture;
  float swayDegrees = 6.0f;
  float swaySeconds = 2.4f;  // > 0
  float swayTime = 0.0f;     // game seconds swayed

  // ---- State ----
  bool busted = false;
  float bustTimer = 0.0f;
  platform::Ref<platform::RigidBody> rigidBody;
  platform::Ref<platform::AudioSource> audioSource;
  platform::Ref<LandminesMain> main;

  // Turns off the balloon's pictures and shapes (the object stays active).
  void Hide();
  void PlaySound(int index);

  void OnSceneStart() override;
  void OnFrame() override;
  void OnCollisionEnter(const platform::CollisionEvent& event) override;
  void OnTriggerEnter(const platform::TriggerEvent& event) override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Contact(const std::string& name, platform::SceneObject* other);
  void KeepInField();
  void Sway();
};

}  // namespace minefield
