#pragma once
// Physics3D: the 3D physics world (on Bullet), its contact and trigger
// events and its ray casts. Get it with engine.Use<Physics3D>(); shapes
// (shapes3d.h) and bodies (rigid_body.h) join and leave it by themselves.
//
// Stepping: in the engine's physics stage, game time (frameTime(), so the
// time scale applies) is accumulated and the world advances in fixed steps
// of fixedStep() seconds, at most maxSubSteps() per frame; game time beyond
// that is dropped so a long frame cannot snowball. At time scale 0 nothing
// moves and no events are sent. Before every step the world takes the
// transforms of shapes and kinematic bodies from their objects; after it,
// dynamic bodies are written to their objects. The same scene with the same
// inputs gives the same results. A shape without a body that stays where it
// is costs a step nothing: it sleeps, keeping its bounds and the contacts
// it has, until it moves, changes or leaves.
//
// Events, sent after each step to every live component of both objects (and
// of the object of each side's RigidBody, when that is another object):
//   OnTriggerEnter  once when two shapes, at least one a trigger, start to
//                   overlap; also with no RigidBody on either side.
//   OnTriggerExit   once when they stop: when they move apart, or when one
//                   of them leaves the world (hidden, disabled, removed);
//                   the survivor gets it in the next physics stage that runs
//                   game time. Only pairs that had their enter get an exit.
//   OnCollisionEnter once when two solid shapes come into contact, with the
//                   first contact's point (midway between the surfaces) and
//                   normal (unit length, from the other shape toward the
//                   receiver). Also between shapes without a RigidBody.
// Shapes on the same object, or on the same RigidBody, raise no events with
// each other. Events are queued during a step and sent after it; before each
// call the receiver is checked again, so callbacks may hide, remove, create
// or move objects and shapes. Events that a callback causes (an exit from
// hiding a shape) are sent in the same round, after the ones already queued.
// One hit, one effect: the two sides of a contact are delivered together,
// and an enter (trigger or collision) whose either side is already marked
// for removal when its delivery starts is sent to neither side. So an
// object removed by its first contact of a step hears none of the later
// ones (two bullets in one step hit a target once; a spent bullet hits
// nothing more), while both sides of the contact that removed it still
// hear that one. Exits are sent as described above.
#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/status.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shapes3d.h"

namespace platform {

class Camera;

struct RaycastHit {
  Ref<SceneObject> object;  // the hit shape's object
  Ref<Component> shape;     // the hit shape component (a Shape3D)
  glm::vec3 point{0.0f};    // world point on the shape's surface
  glm::vec3 normal{0.0f};   // unit surface normal at `point`, facing the ray's origin side
  float distance = 0.0f;    // from the ray's origin to `point`, world units
};

class Physics3D : public EngineSystem {
 public:
  static constexpr float kDefaultFixedStep = 0.02f;  // seconds
  static constexpr float kMinFixedStep = 0.001f, kMaxFixedStep = 0.1f;
  static constexpr int kDefaultMaxSubSteps = 8;
  static constexpr int kMaxSubStepsLimit = 64;

  explicit Physics3D(Engine& engine);
  ~Physics3D() override;
  Physics3D(const Physics3D&) = delete;
  Physics3D& operator=(const Physics3D&) = delete;

  // ---- Settings ----
  // Acceleration of bodies with useGravity, m/s^2; default (0, -9.81, 0).
  // Non-finite vectors are ignored.
  glm::vec3 gravity() const;
  void SetGravity(glm::vec3 metresPerSecondSquared);
  // Length of one physics step in game seconds, in [kMinFixedStep, kMaxFixedStep].
  // Error (and no change) outside that range.
  float fixedStep() const;
  Status SetFixedStep(float seconds);
  // Most steps in one frame, in [1, kMaxSubStepsLimit]. Error (and no change) outside.
  int maxSubSteps() const;
  Status SetMaxSubSteps(int steps);
  // Whether shapes of layers `a` and `b` (each 0..kLayers-1) meet: touch and
  // raise events; a pair of shapes whose layers do not is never even
  // tested, so a crowd of copies that never meet each other costs in
  // proportion to its size, not to its square. All layers meet by default.
  // Error (and no change) for a layer out of range. Pairs that stop meeting
  // part at the next physics stage (triggers hear their exits).
  static constexpr int kLayers = 32;
  Status SetLayersMeet(int a, int b, bool meet);
  bool LayersMeet(int a, int b) const;

  // ---- Queries ----
  // The first shape along the ray, triggers included, within maxDistance
  // world units (infinity: no limit). Exact on the shapes' surfaces; a ray
  // that starts inside a shape does not hit that shape. Empty for no hit, a
  // zero or non-finite direction or origin, or maxDistance <= 0.
  // Sees shapes where this frame's physics stage placed them (every frame,
  // with time stopped too), and at once any shape that joined or left the
  // world since: a hidden object is never hit, a new copy is. Moves made by
  // code after the physics stage are seen after SyncTransforms().
  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity());
  // Raycast along camera.ScreenPointToRay(pixel), with no length limit.
  std::optional<RaycastHit> RaycastFromCamera(const Camera& camera, glm::vec2 pixel);

  // Brings the world up to date with the objects now: shapes and bodies
  // that joined or changed, their sizes, and the transforms of everything
  // moved by code. Done at the start of every physics stage and before every
  // step. Costs a walk over all shapes; a shape whose transform change count
  // (Transform::changeCount), settings and bodies are as last seen costs a
  // few comparisons, the others a recomputed world placement.
  void SyncTransforms();

  // Shapes and bodies now in the world (for tools and tests).
  std::size_t shapeCount() const;
  std::size_t bodyCount() const;

  // Stage 4 of the frame: the steps and their events.
  void PhysicsStage(Engine& engine) override;

 private:
  friend class Shape3D;
  friend class RigidBody;
  void Register(Shape3D& shape);
  void Unregister(Shape3D& shape);
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
