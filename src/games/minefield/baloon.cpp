/*
 * Drives the balloon through physics and contacts, while LandminesMain holds the state of the
 * game. OnSceneStart() looks up the body, the audio source and the camera's LandminesMain, and the
 * other methods test these references before use. Each frame passes the pause flag to the body,
 * applies the sink, runs the burst timer, then corrects the position and sways the picture. Both
 * kinds of contact end in Contact(), which reports to LandminesMain; the pause that may follow
 * reaches the body in the next OnFrame().
 */
#include "games/minefield/baloon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "games/minefield/landmines_main.h"
#include "games/minefield/landmines_prefs.h"
#include "platform/core/engine.h"
#include "platform/media/rendering.h"
#include "platform/physics/shapes3d.h"

namespace minefield {

using platform::SceneObject;

void Baloon::OnSceneStart() {
  audioSource = platform::Ref<platform::AudioSource>(object().Get<platform::AudioSource>());
  rigidBody = platform::Ref<platform::RigidBody>(object().Get<platform::RigidBody>());
  SceneObject* camera = engine().Find(LandminesPrefs::GAMEOBJECT_MAIN_CAMERA);
  main = platform::Ref<LandminesMain>(camera ? camera->Get<LandminesMain>() : nullptr);
}

void Baloon::OnFrame() {
  if (rigidBody && main) {
    if (main->gamePaused && !rigidBody->isKinematic) rigidBody->isKinematic = true;
    if (!main->gamePaused && rigidBody->isKinematic) rigidBody->isKinematic = false;
  }
  // VelocityChange adds to the speed directly, whatever the mass, so the frame time is multiplied
  // in here: 2.5 x 0.02 s adds 0.05 units per second downward. Coming after the pause mirror, it
  // skips a balloon paused in this very frame.
  if (rigidBody && !rigidBody->isKinematic)
    rigidBody->AddForce({0.0f, -fallAcceleration * engine().time().frameTime(), 0.0f},
                        platform::ForceMode::VelocityChange);
  // Must run while the game is paused, since Burst() has already paused it. Clearing busted makes
  // the form and the sound come once.
  if (busted) {
    bustTimer += engine().time().frameTime();
    if (bustTimer > bustTime) {
      bustTimer = bustTime;
      busted = false;
      if (main) main->EnableForm(2);
      PlaySound(kSoundGameOver);
    }
  }
  KeepInField();
  Sway();
}

void Baloon::Sway() {
  if (!picture || (main && main->gamePaused)) return;
  swayTime += engine().time().frameTime();
  // A quarter of the period gives the full swing: 0.6 s of 2.4 s turns the picture by 6 degrees.
  // The floor of 0.01 prevents a division by zero.
  const float turn = 2.0f * 3.14159265f * swayTime / std::max(swaySeconds, 0.01f);
  picture->transform().SetLocalEulerAngles({0.0f, 0.0f, swayDegrees * std::sin(turn)});
}

void Baloon::KeepInField() {
  glm::vec3 at = transform().position();
  glm::vec3 velocity = rigidBody ? rigidBody->velocity() : glm::vec3{0.0f};
  bool moved = false;
  if (at.z != planeZ) {
    at.z = planeZ;
    velocity.z = 0.0f;
    moved = true;
  }
  // With a limit of 4.5, a balloon at x = 4.8 moving at 2 is put at 4.5 moving at -1; copysign
  // keeps it on the side it left by.
  if (std::abs(at.x) > sideLimit) {
    at.x = std::copysign(sideLimit, at.x);
    velocity.x = -0.5f * velocity.x;
    moved = true;
  }
  if (!moved) return;
  transform().SetPosition(at);
  if (rigidBody) rigidBody->SetVelocity(velocity);
}

void Baloon::Hide() {
  for (auto* picture : object().GetAll<platform::Renderer>()) picture->SetEnabled(false);
  for (const auto& c : object().components())
    if (auto* shape = dynamic_cast<platform::Shape3D*>(c.get())) shape->SetEnabled(false);
  for (SceneObject* child : object().children())
    for (auto* picture : child->GetAll<platform::Renderer>()) picture->SetEnabled(false);
}

void Baloon::PlaySound(int index) {
  if (audioSource && index >= 0 && index < static_cast<int>(sounds.size()))
    audioSource->PlayOneShot(sounds[static_cast<std::size_t>(index)]);
}

void Baloon::OnCollisionEnter(const platform::CollisionEvent& event) { Contact(event.otherName, event.other.get()); }

void Baloon::OnTriggerEnter(const platform::TriggerEvent& event) { Contact(event.otherName, event.other.get()); }

void Baloon::Contact(const std::string& name, SceneObject* other) {
  platform::Engine& e = engine();
  // Once the game is over (a mine, the bottom) nothing counts: no coin, no
  // second end, in the same physics step or later.
  if (main && main->isOver()) return;
  if (name == LandminesPrefs::LANDMINE_NAME) {
    // The effect takes its place from the mine, so it is copied before the mine is removed.
    if (boom && other)
      e.Copy(*boom, other->transform().position(),
             getCoin ? getCoin->transform().rotation() : glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
    if (main) main->Burst();
    busted = true;
    PlaySound(kSoundBurst);
    if (other) e.Remove(*other);
    Hide();
  }
  // busted stays false here: EndGame() shows the form at once, and the timer would bring form and
  // sound a second time.
  if (name == LandminesPrefs::GAMEOVER_COLLIDER_NAME) {
    if (main) main->EndGame();
    PlaySound(kSoundGameOver);
    Hide();
  }
  if (name == LandminesPrefs::COIN_NAME && other) {
    if (getCoin) e.Copy(*getCoin, other->transform().position(), other->transform().rotation());
    if (main) main->AddCoin();
    PlaySound(kSoundCoin);
    e.Remove(*other);
  }
}

void Baloon::VisitFields(platform::FieldVisitor& v) {
  v.Field("boom", boom);
  v.Field("getCoin", getCoin);
  v.ReadOnly("sounds", [&] {
    std::vector<std::string> names;
    for (const auto& s : sounds) names.push_back(s.name);
    return names;
  });
  v.Field("bustTime", bustTime);
  v.Field("planeZ", planeZ);
  v.Field("sideLimit", sideLimit);
  v.Field("fallAcceleration", fallAcceleration);
  v.Field("picture", picture);
  v.Field("swayDegrees", swayDegrees);
  v.Field("swaySeconds", swaySeconds);
  v.Field("swayTime", swayTime);
  v.Field("busted", busted);
  v.Field("bustTimer", bustTimer);
  v.Field("rigidBody", rigidBody);
  v.Field("audioSource", audioSource);
  v.Field("main", main);
}

}  // namespace minefield
