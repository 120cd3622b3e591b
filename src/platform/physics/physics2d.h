#pragma once
// 2D physics: rigid bodies, box and circle shapes and trigger callbacks in the
// x-y plane (+x right, +y up), simulated with Box2D.
//
// Placement. Bodies and shapes take the x and y of their object's world
// position and the object's rotation about z; the object's world scale
// scales its shapes and their offsets. Objects moved by code (shapes without
// a body, kinematic bodies) follow their transforms: set the transform and
// the physics world follows before its next step. Dynamic bodies write x, y
// and the rotation about z back to their object after each step; z of the
// position is never changed, nor the rotation about x and y.
//
// Stepping. Physics2D (an EngineSystem) steps in the engine's physics stage
// by game time, in fixed sub-steps; time left over carries to the next frame.
// At time scale 0 nothing moves and no callback fires.
//
// Shapes. A shape joins the nearest live RigidBody2D on its object or one of
// its parents; with none it is a static shape placed by its own object.
// Shapes of hidden objects, disabled shape components and templates are not
// in the world. As in Box2D, a contact needs at least one dynamic body:
// shapes of kinematic bodies and shapes without a body never touch each other.
//
// Triggers. When two shapes start overlapping and at least one is a trigger,
// every live component of the shape's object (and of its body's object, when
// that is a parent) gets Component::OnTriggerEnter2D, naming the other
// shape's object. The events are queued inside the step and delivered after
// it, so a callback may remove, hide, move or switch any object; objects
// hidden or being removed get no further events. Only the enter is
// delivered; leaving an overlap is not reported. Two solid shapes
// collide physically and report nothing.
//
// Everything runs on the main thread; the same seed and inputs give the same
// motion.
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/status.h"

class b2Body;
class b2Fixture;

namespace platform {

class RigidBody2D;
class Shape2D;

// Tunables of the 2D world. Configure() rejects values outside the limits.
struct Physics2DSettings {
  // World gravity in m/s^2; each component finite, magnitude at most 1000.
  glm::vec2 gravity{0.0f, -9.81f};
  // Game seconds per sub-step, in [0.001, 0.1].
  float fixedTimeStep = 0.02f;
  // Most sub-steps in one frame, in [1, 64]. Game time beyond that is
  // dropped, so a very long frame slows the simulation instead of stalling it.
  int maxStepsPerFrame = 8;
  // Box2D solver iterations per sub-step, each in [1, 100].
  int velocityIterations = 8;
  int positionIterations = 3;
};

class Physics2D final : public EngineSystem {
 public:
  explicit Physics2D(Engine& engine);
  ~Physics2D() override;

  // Replaces the settings. A value outside its limits gives an error and
  // changes nothing. Gravity applies from the next sub-step.
  Status Configure(const Physics2DSettings& settings);
  const Physics2DSettings& settings() const { return settings_; }
  // Sub-steps taken since the system was made.
  std::uint64_t stepCount() const { return steps_; }

  // Engine hook: runs the sub-steps due this frame and delivers trigger events.
  void PhysicsStage(Engine& engine) override;

 private:
  friend class RigidBody2D;
  friend class Shape2D;
  struct World;

  void AddBody(RigidBody2D& body);
  void RemoveBody(RigidBody2D& body);
  void AddShape(Shape2D& shape);
  void RemoveShape(Shape2D& shape);
  void SubStep();
  void SyncShape(Shape2D& shape);
  void DropFixture(Shape2D& shape);

  Physics2DSettings settings_;
  std::unique_ptr<World> world_;
  double accumulator_ = 0.0;
  std::uint64_t steps_ = 0;
};

// How AddForce acts.
enum class ForceMode2D {
  Force,    // newtons, acting during the next sub-step only, then cleared
  Impulse,  // newton-seconds, changing the velocity at once
};

// A simulated body. Settings are read before every sub-step.
class RigidBody2D final : public ComponentOf<RigidBody2D> {
 public:
  static constexpr std::string_view kTypeName = "RigidBody2D";

  RigidBody2D() = default;
  // Copies the settings and the kinematic switch; a copy starts at rest.
  RigidBody2D(const RigidBody2D& other);

  // Mass in kg, > 0; smaller values are taken as 0.0001. Shapes only spread it.
  float mass = 1.0f;
  // Multiple of the world gravity; any finite value (0 hovers, 2 falls twice
  // as fast, negative rises). Non-finite values are taken as 1.
  float gravityScale = 1.0f;
  // Damping of the linear and angular velocity in 1/s, >= 0 (negative taken as 0).
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  // No turning from contacts; the object's rotation set by code still applies.
  bool freezeRotation = false;

  // A kinematic body gets no gravity and no forces and keeps still unless
  // code moves its object. Switching on zeroes the velocity; switching off
  // makes the body dynamic again, from rest.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);

  // Linear velocity in world m/s. Always zero while kinematic; setting it
  // then has no effect.
  glm::vec2 velocity() const;
  void SetVelocity(glm::vec2 metersPerSecond);
  // Angular velocity in degrees per second, counter-clockwise seen from +z.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Adds a force (acting during the next sub-step this body takes part in,
  // then cleared, so add it every frame for a lasting push) or an impulse
  // (at once). Ignored while kinematic or for non-finite values.
  void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class Physics2D;

  bool kinematic_ = false;
  glm::vec2 storedVelocity_{0.0f};  // motion while not in the world
  float storedAngularVelocity_ = 0.0f;
  glm::vec2 pendingForce_{0.0f};
  b2Body* body_ = nullptr;
  glm::vec3 lastPose_{0.0f};  // x, y, angle of the transform as last seen or written
  float lastBodyAngle_ = 0.0f;
  float appliedMass_ = -1.0f;
  bool massDirty_ = true;
};

// Base of the 2D shapes. Changing a setting rebuilds the shape before the
// next sub-step (which reports its overlaps as new ones).
class Shape2D : public AbstractComponentOf<Shape2D> {
 public:
  Shape2D() = default;
  Shape2D(const Shape2D& other);

  // Centre of the shape in its object's local units (x, y).
  glm::vec2 offset{0.0f};
  // A trigger reports overlaps and lets everything pass through.
  bool isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void VisitShape(FieldVisitor& v);

 private:
  friend class Physics2D;
  // Fills `box` (half sizes) or `radius` in local units; false when the shape has no area.
  virtual bool LocalGeometry(glm::vec2& halfSize, float& radius, bool& isCircle) const = 0;

  b2Fixture* fixture_ = nullptr;
  b2Body* ownBody_ = nullptr;  // the static body of a shape without a RigidBody2D
  float key_[7] = {};          // the geometry the fixture was made from
};

// Gives TypeName() and Clone() to a concrete shape (see ComponentOf).
template <class Derived>
using Shape2DOf = ComponentOf<Derived, Shape2D>;

// A rectangle centred on `offset`, rotating with its object.
class BoxShape2D final : public Shape2DOf<BoxShape2D> {
 public:
  static constexpr std::string_view kTypeName = "BoxShape2D";
  // Width and height in local units; a box with a side below 0.001 m after
  // scaling is not in the world.
  glm::vec2 size{1.0f, 1.0f};
  void VisitFields(FieldVisitor& v) override;

 private:
  bool LocalGeometry(glm::vec2& halfSize, float& radius, bool& isCircle) const override;
};

// A circle centred on `offset`. Its radius scales with the larger of the
// object's x and y scales.
class CircleShape2D final : public Shape2DOf<CircleShape2D> {
 public:
  static constexpr std::string_view kTypeName = "CircleShape2D";
  // Radius in local units; one below 0.001 m after scaling is not in the world.
  float radius = 0.5f;
  void VisitFields(FieldVisitor& v) override;

 private:
  bool LocalGeometry(glm::vec2& halfSize, float& radius, bool& isCircle) const override;
};

}  // namespace platform
