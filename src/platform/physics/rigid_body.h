#pragma once
// RigidBody: makes its object move under the physics world (physics3d.h):
// gravity, forces, contacts with other shapes.
//
// The body is made of the solid shapes on its object and on those children
// that have no RigidBody of their own; trigger shapes there move with it.
// After every physics step the body's pose is written to its object. Moving
// the object by code teleports the body there before the next step, keeping
// its velocity.
//
// Kinematic bodies are moved only by code (their object's transform): no
// gravity, no forces, but they still push dynamic bodies and raise contact
// and trigger events. Making a body kinematic clears its velocities and any
// waiting force; making it dynamic again resumes the simulation from the
// object's current transform with the velocities set meanwhile (zero unless
// SetVelocity / SetAngularVelocity was called).
//
// A body without any solid shape still moves (and carries its triggers)
// but collides with nothing.
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/component.h"

namespace platform {

class Physics3D;

enum class ForceMode {
  Force,           // newtons, applied during the next physics step only
  Impulse,         // newton-seconds: changes the velocity by impulse / mass at once
  VelocityChange,  // metres per second added to the velocity at once, mass ignored
};

class RigidBody : public ComponentOf<RigidBody> {
 public:
  static constexpr std::string_view kTypeName = "RigidBody";
  static constexpr float kMinMass = 0.0001f, kMaxMass = 1.0e7f;

  // ---- Settings ----
  // Kilograms, > 0; used clamped to [kMinMass, kMaxMass], not-a-number as 1.
  float mass = 1.0f;
  // Falls with the world's gravity (Physics3D::gravity(), default (0, -9.81, 0)).
  bool useGravity = true;
  // Linear and angular drag, per second, >= 0 (negative values count as 0):
  // every physics step multiplies the velocity by 1 / (1 + drag x step).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  // Moved only by code; see the top of this file.
  bool isKinematic = false;

  RigidBody() = default;
  // Copies the settings; the copy starts at rest.
  RigidBody(const RigidBody& other);

  // ---- Motion ----
  // World velocity, metres per second, as of the last physics step or set since.
  glm::vec3 velocity() const { return velocity_; }
  // Non-finite values are ignored. Allowed while kinematic (used when it turns dynamic).
  void SetVelocity(glm::vec3 metresPerSecond);
  // World angular velocity, radians per second about each axis.
  glm::vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(glm::vec3 radiansPerSecond);

  // Pushes the body's centre (its object's position). Ignored while
  // kinematic and for non-finite values.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  // A push away from `centre`: along the line from the centre through the
  // body's position, of strength force x (1 - distance / radius) where
  // distance is from the centre to the body's position; nothing when the
  // body is farther than `radius` or radius <= 0. A body exactly at the
  // centre is pushed up (+y). upwardsModifier moves the centre down by that
  // many units for the direction only (not the distance), so bodies are
  // lifted as well as pushed aside; 0 gives the plain radial push.
  void AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  // The force, in newtons, waiting for the next physics step.
  glm::vec3 pendingForce() const { return force_; }

  // `mass` as the physics uses it (see mass).
  float effectiveMass() const;

  void OnEnable() final;
  void OnDisable() final;
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class Physics3D;

  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 force_{0.0f};
};

}  // namespace platform
