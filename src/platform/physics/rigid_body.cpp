/*
 * Keeps a body's settings and motion state and turns pushes into changes of that state; no
 * position is changed here. Explosions reduce to a single AddForce call, so its kinematic and
 * finiteness checks cover them too. Enabling and disabling the component joins it to and removes
 * it from the Physics3D world.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics3d.h"

namespace platform {

namespace {
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Copies settings only: velocities and accumulated force are not taken from the source.
RigidBody::RigidBody(const RigidBody& other)
    : ComponentOf<RigidBody>(other),
      mass(other.mass),
      useGravity(other.useGravity),
      drag(other.drag),
      angularDrag(other.angularDrag),
      isKinematic(other.isKinematic) {}

float RigidBody::effectiveMass() const {
  // NaN must be caught first, since std::clamp would return it unchanged; zero or negative mass
  // becomes kMinMass.
  if (std::isnan(mass)) return 1.0f;
  return std::clamp(mass, kMinMass, kMaxMass);
}

void RigidBody::SetVelocity(glm::vec3 metresPerSecond) {
  if (Finite(metresPerSecond)) velocity_ = metresPerSecond;
}

void RigidBody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
  if (Finite(radiansPerSecond)) angularVelocity_ = radiansPerSecond;
}

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
  if (isKinematic || !Finite(force)) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Impulse:
      velocity_ += force / effectiveMass();
      break;
    case ForceMode::VelocityChange:
      velocity_ += force;
      break;
  }
}

void RigidBody::AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  // Written as a negated comparison so that a NaN radius is rejected too.
  if (!(radius > 0.0f) || !std::isfinite(force) || !std::isfinite(upwardsModifier) || !Finite(centre)) return;
  const glm::vec3 position = transform().position();
  const float distance = glm::length(position - centre);
  if (!(distance <= radius)) return;
  // The lowered centre affects direction only; falloff keeps the real distance. With centre
  // (0,0,0), body (3,0,0), upwardsModifier 4, radius 6 and force 10, direction is (0.6,0.8,0),
  // strength 5 and the push (3,4,0).
  const glm::vec3 away = position - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(away);
  // A body at the lowered centre has no direction to normalise, so it goes straight up.
  const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

void RigidBody::OnEnable() { engine().Use<Physics3D>().Register(*this); }

void RigidBody::OnDisable() {
  if (Physics3D* physics = engine().FindSystem<Physics3D>()) physics->Unregister(*this);
}

void RigidBody::VisitFields(FieldVisitor& v) {
  v.Field("mass", mass);
  v.Field("useGravity", useGravity);
  v.Field("drag", drag);
  v.Field("angularDrag", angularDrag);
  v.Field("isKinematic", isKinematic);
  v.ReadOnly("velocity", velocity_);
  v.ReadOnly("angularVelocity", angularVelocity_);
}

}  // namespace platform
