/*
 * Steps a Box2D world in fixed sub-steps and keeps it matched to the scene's transforms. Enabled
 * components only register themselves; SubStep makes their Box2D bodies and fixtures when it first
 * needs them. Each sub-step copies moved transforms into bodies, syncs the shapes, sets masses and
 * forces, steps the world, writes poses back for non-kinematic bodies and then delivers the queued
 * trigger events. The Box2D world owns the bodies and fixtures, while components hold plain
 * pointers that RemoveBody and DropFixture must clear. Angles are radians inside and degrees in
 * the RigidBody2D interface.
 */
#include "platform/physics/physics2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"

namespace platform {

namespace {

// Floor for the mass in use: a smaller, negative or NaN request becomes this value, so dividing by
// the mass stays defined.
constexpr float kMinMass = 0.0001f;
constexpr float kMinExtent = 0.001f;  // smallest box side or circle radius in the world, m

// Slots of the float key that describes a fixture as built. SyncShape rebuilds the fixture when a
// slot changes. A circle keeps its radius in kHalfX and 0 in kHalfY; the two flags are stored as 0
// or 1 so that one comparison covers everything.
enum KeySlot { kCircle, kCenterX, kCenterY, kAngle, kHalfX, kHalfY, kTrigger, kKeySize };

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float NonNegative(float v) { return v > 0.0f ? v : 0.0f; }  // NaN gives 0 too

// Measures where the rotated x axis points in the xy plane, in radians from -pi to pi. A quarter
// turn about z takes (1, 0, 0) to (0, 1, 0), and atan2(1, 0) gives about 1.571.
float AngleAboutZ(const glm::quat& q) {
  const glm::vec3 xAxis = q * glm::vec3(1.0f, 0.0f, 0.0f);
  return std::atan2(xAxis.y, xAxis.x);
}

// x, y and the angle about z of an object's world placement.
glm::vec3 PoseOf(const Transform& t) {
  const glm::vec3 p = t.position();
  return {p.x, p.y, AngleAboutZ(t.rotation())};
}

glm::mat4 LocalMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1.0f), t.localScale());
}

// From the shape's local units to the frame of the body it joins: the body
// frame has no scale, so the body object's world scale comes first, then the
// local placements of the objects between the body and the shape. Built from
// local values only, so the result does not drift while the body moves.
glm::mat4 ShapeToBody(const SceneObject& shapeObject, const SceneObject& bodyObject) {
  // Collected from the shape upward, then multiplied in reverse so that the outermost parent
  // applies last to a point. A shape on the body's own object leaves the chain empty, and only the
  // world scale remains.
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = &shapeObject; o && o != &bodyObject; o = o->parent()) chain.push_back(o);
  glm::mat4 m = glm::scale(glm::mat4(1.0f), bodyObject.transform().lossyScale());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m * LocalMatrix((*it)->transform());
  return m;
}

// The nearest live body on the object or above it. A body that is not live is passed over, so the
// shape can join one higher up; null means the shape stands as static geometry.
RigidBody2D* HostOf(const SceneObject& shapeObject) {
  for (const SceneObject* o = &shapeObject; o; o = o->parent()) {
    if (RigidBody2D* rb = o->Get<RigidBody2D>(); rb && rb->isLive()) return rb;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- world

struct Physics2D::World final : b2ContactListener {
  // One queued contact. aboutA describes side A and is meant for side B's objects, and the reverse
  // for aboutB. Names and tags are taken at contact time.
  struct Enter {
    Ref<SceneObject> objectA, bodyObjectA, objectB, bodyObjectB;
    TriggerEvent aboutA, aboutB;
  };

  World() : world(b2Vec2(0.0f, -9.81f)) {
    // Box2D keeps this pointer, so a World must stay at one address for its whole life.
    world.SetContactListener(this);
    // Sleeping bodies ignore later changes of gravity scale or type; the
    // scenes are small enough to keep every body awake.
    world.SetAllowSleeping(false);
  }

  // Inside the step: only queue, never call game code.
  void BeginContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // Pairs of two solid fixtures are left to the solver and raise no event.
    if (!a->IsSensor() && !b->IsSensor()) return;
    Enter e;
    Snapshot(a, e.objectA, e.bodyObjectA, e.aboutA);
    Snapshot(b, e.objectB, e.bodyObjectB, e.aboutB);
    // Box2D is locked during its step and bodies cannot be created or destroyed then, which a
    // handler could cause by enabling or disabling components.
    entered.push_back(std::move(e));
  }

  static void Snapshot(b2Fixture* f, Ref<SceneObject>& object, Ref<SceneObject>& bodyObject, TriggerEvent& about) {
    auto* shape = reinterpret_cast<Shape2D*>(f->GetUserData().pointer);
    auto* body = reinterpret_cast<RigidBody2D*>(f->GetBody()->GetUserData().pointer);
    SceneObject& o = shape->object();
    object = Ref<SceneObject>(&o);
    // The static body that a shape makes for itself carries no user data, so bodyObject stays
    // empty for it.
    if (body) bodyObject = Ref<SceneObject>(&body->object());
    about.other = object;
    about.otherName = o.name();
    about.otherTag = o.tag();
    about.otherShape = Ref<Component>(shape);
  }

  b2World world;
  std::vector<Ref<RigidBody2D>> bodies;  // in the order they joined: keeps runs repeatable
  std::vector<Ref<Shape2D>> shapes;
  std::vector<Enter> entered;
};

namespace {

void Deliver(const Ref<SceneObject>& target, const TriggerEvent& event) {
  SceneObject* o = target.get();
  // Checked at delivery because an earlier handler in the same batch may have removed or
  // deactivated the target.
  if (!o || o->isBeingRemoved() || o->isTemplate() || !o->activeInHierarchy()) return;
  // Handlers may add or remove components, so the loop runs over its own list of references and
  // tests each one again just before the call.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : o->components()) receivers.emplace_back(c.get());
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.get();
    if (c && c->isLive()) c->OnTriggerEnter2D(event);
  }
}

}  // namespace

Physics2D::Physics2D(Engine&) : world_(std::make_unique<World>()) {}

// Defined here because unique_ptr needs the complete World type to destroy it.
Physics2D::~Physics2D() = default;

// All limits are checked before anything is stored, so a rejected call leaves the settings and the
// world's gravity as they were.
Status Physics2D::Configure(const Physics2DSettings& s) {
  if (!Finite(s.gravity) || std::abs(s.gravity.x) > 1000.0f || std::abs(s.gravity.y) > 1000.0f)
    return Status::Error("2D gravity must be finite and at most 1000 m/s^2 per axis");
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(s.fixedTimeStep >= 0.001f && s.fixedTimeStep <= 0.1f))
    return Status::Error("2D fixed time step must be in [0.001, 0.1] s");
  if (s.maxStepsPerFrame < 1 || s.maxStepsPerFrame > 64)
    return Status::Error("2D steps per frame must be in [1, 64]");
  if (s.velocityIterations < 1 || s.velocityIterations > 100 || s.positionIterations < 1 ||
      s.positionIterations > 100)
    return Status::Error("2D solver iterations must be in [1, 100]");
  settings_ = s;
  world_->world.SetGravity(b2Vec2(s.gravity.x, s.gravity.y));
  return Status::Ok();
}

void Physics2D::PhysicsStage(Engine& engine) {
  const float dt = engine.time().frameTime();
  if (!(dt > 0.0f)) return;  // time scale 0: nothing moves, nothing fires
  // Frame time is saved up and spent in whole steps. With a step of 0.02 s, a frame of 0.05 s runs
  // two sub-steps and carries about 0.01 s into the next frame.
  accumulator_ += dt;
  const double step = settings_.fixedTimeStep;
  for (int n = 0; accumulator_ >= step; ++n) {
    // Past the cap the backlog is dropped, not carried over, so one slow frame cannot make the
    // following ones slower still. With a cap of 5 and a step of 0.02 s, a 0.5 s frame simulates
    // 0.1 s and the rest is lost.
    if (n == settings_.maxStepsPerFrame) {
      accumulator_ = 0.0;
      break;
    }
    accumulator_ -= step;
    SubStep();
  }
}

// ---------------------------------------------------------------- registration

void Physics2D::AddBody(RigidBody2D& body) { world_->bodies.emplace_back(&body); }

void Physics2D::RemoveBody(RigidBody2D& body) {
  std::erase_if(world_->bodies, [&](const Ref<RigidBody2D>& r) { return !r || r.get() == &body; });
  if (!body.body_) return;
  // Saves the motion so that a body enabled again goes on with it: SubStep starts the new b2Body
  // from these values.
  if (!body.kinematic_) {
    const b2Vec2 v = body.body_->GetLinearVelocity();
    body.storedVelocity_ = {v.x, v.y};
    body.storedAngularVelocity_ = glm::degrees(body.body_->GetAngularVelocity());
  }
  // The fixtures of shapes that joined this body go with it.
  for (const Ref<Shape2D>& ref : world_->shapes)
    if (Shape2D* s = ref.get(); s && s->fixture_ && s->fixture_->GetBody() == body.body_) s->fixture_ = nullptr;
  world_->world.DestroyBody(body.body_);
  body.body_ = nullptr;
  // No usable mass is negative, so the next b2Body is sure to have its mass applied.
  body.appliedMass_ = -1.0f;
}

void Physics2D::AddShape(Shape2D& shape) { world_->shapes.emplace_back(&shape); }

void Physics2D::RemoveShape(Shape2D& shape) {
  std::erase_if(world_->shapes, [&](const Ref<Shape2D>& r) { return !r || r.get() == &shape; });
  DropFixture(shape);
}

// Undoes what SyncShape built, in either of two forms: a static body owned by the shape, or a
// fixture on a RigidBody2D's body. Calling it with neither present does nothing.
void Physics2D::DropFixture(Shape2D& shape) {
  if (shape.ownBody_) {
    world_->world.DestroyBody(shape.ownBody_);  // takes the fixture with it
  } else if (shape.fixture_) {
    b2Body* body = shape.fixture_->GetBody();
    // The remaining fixtures now spread the mass differently, so centre and inertia must be
    // computed again.
    if (auto* rb = reinterpret_cast<RigidBody2D*>(body->GetUserData().pointer)) rb->massDirty_ = true;
    body->DestroyFixture(shape.fixture_);
  }
  shape.ownBody_ = nullptr;
  shape.fixture_ = nullptr;
}

namespace {

// Runs in each sub-step, so these public fields can be changed directly and take effect without a
// setter.
void ApplySettings(RigidBody2D& rb, b2Body& b) {
  b.SetGravityScale(std::isfinite(rb.gravityScale) ? rb.gravityScale : 1.0f);
  b.SetLinearDamping(NonNegative(rb.linearDrag));
  b.SetAngularDamping(NonNegative(rb.angularDrag));
}

void ApplyMass(float requested, b2Body& b) {
  if (b.GetType() != b2_dynamicBody) return;
  const float mass = requested >= kMinMass ? requested : kMinMass;
  // Box2D spreads density over the shapes; scale its result to the mass asked for.
  b.ResetMassData();
  b2MassData data;
  b.GetMassData(&data);
  if (data.mass > 0.0f) {
    // Inertia grows in proportion to mass for a fixed form. If the shapes give mass 4 and 2 is
    // requested, the inertia is halved and the centre stays put.
    data.I *= mass / data.mass;
    data.mass = mass;
  } else {
    // Without mass from shapes the body becomes a point mass at its origin, and zero inertia means
    // that torque does not turn it.
    data.mass = mass;
    data.center.SetZero();
    data.I = 0.0f;
  }
  b.SetMassData(&data);
}

}  // namespace

// ---------------------------------------------------------------- stepping

void Physics2D::SubStep() {
  World& w = *world_;
  // Drops references to destroyed components first, because the loops below dereference the
  // entries without a check.
  std::erase_if(w.bodies, [](const Ref<RigidBody2D>& r) { return !r; });
  std::erase_if(w.shapes, [](const Ref<Shape2D>& r) { return !r; });

  // Bodies follow their transforms when code has moved them.
  for (const Ref<RigidBody2D>& ref : w.bodies) {
    RigidBody2D& rb = *ref;
    const glm::vec3 pose = PoseOf(rb.transform());
    if (!Finite(pose)) continue;
    if (!rb.body_) {
      b2BodyDef def;
      def.type = rb.kinematic_ ? b2_kinematicBody : b2_dynamicBody;
      def.position.Set(pose.x, pose.y);
      def.angle = pose.z;
      if (!rb.kinematic_) {
        def.linearVelocity.Set(rb.storedVelocity_.x, rb.storedVelocity_.y);
        def.angularVelocity = glm::radians(rb.storedAngularVelocity_);
      }
      def.fixedRotation = rb.freezeRotation;
      def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
      rb.body_ = w.world.CreateBody(&def);
      rb.massDirty_ = true;
    } else if (pose != rb.lastPose_) {
      rb.body_->SetTransform(b2Vec2(pose.x, pose.y), pose.z);
    }
    rb.lastPose_ = pose;
    rb.lastBodyAngle_ = rb.body_->GetAngle();
    ApplySettings(rb, *rb.body_);
    // Box2D recomputes the mass from the shapes when this flag changes, so the requested mass has
    // to be applied again.
    if (rb.body_->IsFixedRotation() != rb.freezeRotation) {
      rb.body_->SetFixedRotation(rb.freezeRotation);
      rb.massDirty_ = true;
    }
  }

  // Needs the bodies made above, and must precede the mass pass because new or dropped fixtures
  // mark their body's mass dirty.
  for (const Ref<Shape2D>& ref : w.shapes) SyncShape(*ref);

  for (const Ref<RigidBody2D>& ref : w.bodies) {
    RigidBody2D& rb = *ref;
    if (!rb.body_) continue;
    // The clamped value is compared, since a NaN mass would never equal appliedMass_ and would
    // force a reset in each sub-step.
    const float mass = rb.mass >= kMinMass ? rb.mass : kMinMass;
    if (rb.massDirty_ || rb.appliedMass_ != mass) {
      ApplyMass(mass, *rb.body_);
      rb.massDirty_ = false;
      rb.appliedMass_ = mass;
    }
    // Box2D clears forces after each step: a Force lasts exactly one sub-step.
    if (!rb.kinematic_) rb.body_->ApplyForceToCenter(b2Vec2(rb.pendingForce_.x, rb.pendingForce_.y), true);
    rb.pendingForce_ = glm::vec2(0.0f);
  }

  w.world.Step(settings_.fixedTimeStep, settings_.velocityIterations, settings_.positionIterations);
  ++steps_;

  for (const Ref<RigidBody2D>& ref : w.bodies) {
    RigidBody2D& rb = *ref;
    // Kinematic bodies are driven by their transforms, so nothing is written back for them.
    if (!rb.body_ || rb.kinematic_) continue;
    Transform& t = rb.transform();
    const b2Vec2 p = rb.body_->GetPosition();
    const glm::vec3 world = t.position();
    if (p.x != world.x || p.y != world.y) t.SetPosition({p.x, p.y, world.z});
    const float angle = rb.body_->GetAngle();
    if (angle != rb.lastBodyAngle_) {
      // Turn about z only, keeping any tilt about x and y the object has.
      const glm::quat r = t.rotation();
      t.SetRotation(glm::angleAxis(angle - AngleAboutZ(r), glm::vec3(0.0f, 0.0f, 1.0f)) * r);
      rb.lastBodyAngle_ = angle;
    }
    // Records the pose after the write, so that the next sub-step sees a difference only if other
    // code moved the object.
    rb.lastPose_ = PoseOf(t);
  }

  // Handlers run after all poses are written and work from a local batch, leaving the queue empty
  // for the next step.
  std::vector<World::Enter> batch;
  batch.swap(w.entered);
  for (const World::Enter& e : batch) {
    Deliver(e.objectA, e.aboutB);
    // A body on a parent object hears about its child shape's contact as well; when both are the
    // same object it is told once.
    if (e.bodyObjectA && !(e.bodyObjectA == e.objectA)) Deliver(e.bodyObjectA, e.aboutB);
    Deliver(e.objectB, e.aboutA);
    if (e.bodyObjectB && !(e.bodyObjectB == e.objectB)) Deliver(e.bodyObjectB, e.aboutA);
  }
}

// Brings one shape's fixture up to date: describes the wanted fixture as a key, drops the present
// one if the key or the body differs, and builds a new one only when none is left.
void Physics2D::SyncShape(Shape2D& shape) {
  b2World& world = world_->world;
  const SceneObject& object = shape.object();
  RigidBody2D* host = HostOf(object);
  if (host && !host->body_) host = nullptr;  // its placement was not finite: not in the world
  const glm::mat4 toFrame = host ? ShapeToBody(object, host->object())
                                 : glm::scale(glm::mat4(1.0f), object.transform().lossyScale());

  glm::vec2 half(0.0f);
  float radius = 0.0f;
  bool circle = false;
  bool valid = shape.LocalGeometry(half, radius, circle) && Finite(shape.offset);
  const glm::vec4 center = toFrame * glm::vec4(shape.offset, 0.0f, 1.0f);
  // A zero fourth component leaves out translation, so ax and ay hold only the rotation and scale
  // of the shape's axes.
  const glm::vec2 ax(toFrame * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
  const glm::vec2 ay(toFrame * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
  const float sx = glm::length(ax), sy = glm::length(ay);
  static_assert(sizeof(shape.key_) == kKeySize * sizeof(float));
  float key[kKeySize];
  key[kCircle] = circle ? 1.0f : 0.0f;
  key[kCenterX] = center.x;
  key[kCenterY] = center.y;
  key[kAngle] = std::atan2(ax.y, ax.x);
  // A circle cannot stretch, so the larger scale wins: radius 0.5 under scale (2, 3) gives 1.5. A
  // box scales per axis: half sizes (1, 0.5) under (3, 1) give (3, 0.5).
  key[kHalfX] = circle ? radius * std::max(sx, sy) : half.x * sx;
  key[kHalfY] = circle ? 0.0f : half.y * sy;
  key[kTrigger] = shape.isTrigger ? 1.0f : 0.0f;
  for (float k : key) valid = valid && std::isfinite(k);
  // The limit applies to a full side, hence the doubling: a half size of 0.0004 means a side of
  // 0.0008, which is too small.
  valid = valid && (circle ? key[kHalfX] >= kMinExtent : 2.0f * std::min(key[kHalfX], key[kHalfY]) >= kMinExtent);

  glm::vec3 pose(0.0f);
  if (!host) {
    pose = PoseOf(object.transform());
    valid = valid && Finite(pose);
  }
  const bool sameKey = std::equal(std::begin(key), std::end(key), std::begin(shape.key_));
  const bool onRightBody = host ? !shape.ownBody_ && shape.fixture_ && shape.fixture_->GetBody() == host->body_
                                : shape.ownBody_ != nullptr;
  // Also covers a shape that gains or loses its host. The old key may stay behind, because a
  // missing fixture is enough to cause a rebuild.
  if (!(valid && sameKey && onRightBody)) DropFixture(shape);
  if (!valid) return;

  if (!host) {
    if (!shape.ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(pose.x, pose.y);
      def.angle = pose.z;
      shape.ownBody_ = world.CreateBody(&def);
    } else if (shape.ownBody_->GetPosition() != b2Vec2(pose.x, pose.y) || shape.ownBody_->GetAngle() != pose.z) {
      shape.ownBody_->SetTransform(b2Vec2(pose.x, pose.y), pose.z);
    }
  }
  if (shape.fixture_) return;

  b2PolygonShape box;
  b2CircleShape round;
  b2FixtureDef def;
  if (circle) {
    round.m_p.Set(key[kCenterX], key[kCenterY]);
    round.m_radius = key[kHalfX];
    def.shape = &round;
  } else {
    box.SetAsBox(key[kHalfX], key[kHalfY], b2Vec2(key[kCenterX], key[kCenterY]), key[kAngle]);
    def.shape = &box;
  }
  // Only the proportions between shapes matter here, as ApplyMass scales the total to the
  // requested mass.
  def.density = 1.0f;
  def.isSensor = shape.isTrigger;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&shape);
  b2Body* target = host ? host->body_ : shape.ownBody_;
  shape.fixture_ = target->CreateFixture(&def);
  std::copy(std::begin(key), std::end(key), std::begin(shape.key_));
  if (host) host->massDirty_ = true;
}

// ---------------------------------------------------------------- RigidBody2D

RigidBody2D::RigidBody2D(const RigidBody2D& other)
    : ComponentOf<RigidBody2D>(other),
      mass(other.mass),
      gravityScale(other.gravityScale),
      linearDrag(other.linearDrag),
      angularDrag(other.angularDrag),
      freezeRotation(other.freezeRotation),
      kinematic_(other.kinematic_) {}

// A switch in either direction starts from rest, discarding stored velocities and queued force.
// Before a b2Body exists only the flag is needed, since SubStep picks the body type from it.
void RigidBody2D::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  storedVelocity_ = glm::vec2(0.0f);
  storedAngularVelocity_ = 0.0f;
  pendingForce_ = glm::vec2(0.0f);
  if (!body_) return;
  body_->SetType(on ? b2_kinematicBody : b2_dynamicBody);
  body_->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  body_->SetAngularVelocity(0.0f);
  massDirty_ = true;  // Box2D recomputed the mass from the shapes
}

glm::vec2 RigidBody2D::velocity() const {
  if (kinematic_) return glm::vec2(0.0f);
  // Until SubStep has made the body, the stored value stands in for it, so a velocity set early
  // can be read back and is used at creation.
  if (!body_) return storedVelocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void RigidBody2D::SetVelocity(glm::vec2 v) {
  if (kinematic_ || !Finite(v)) return;
  if (body_)
    body_->SetLinearVelocity(b2Vec2(v.x, v.y));
  else
    storedVelocity_ = v;
}

float RigidBody2D::angularVelocity() const {
  if (kinematic_) return 0.0f;
  return body_ ? glm::degrees(body_->GetAngularVelocity()) : storedAngularVelocity_;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
  // Box2D keeps integrating the angle of a fixed-rotation body; a frozen body must not turn.
  if (kinematic_ || freezeRotation || !std::isfinite(degreesPerSecond)) return;
  if (body_)
    body_->SetAngularVelocity(glm::radians(degreesPerSecond));
  else
    storedAngularVelocity_ = degreesPerSecond;
}

void RigidBody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
  if (kinematic_ || !Finite(force)) return;
  if (mode == ForceMode2D::Force) {
    // Waits for the next sub-step that has a body, and calls before then add up. An impulse
    // instead changes the velocity at once.
    pendingForce_ += force;
  } else if (body_) {
    body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  } else {
    // Does by hand what Box2D does with an impulse: 10 N s on a mass of 2 kg adds 5 m/s.
    storedVelocity_ += force / (mass >= kMinMass ? mass : kMinMass);
  }
}

void RigidBody2D::OnEnable() { engine().Use<Physics2D>().AddBody(*this); }

void RigidBody2D::OnDisable() {
  if (Physics2D* physics = engine().FindSystem<Physics2D>()) physics->RemoveBody(*this);
}

void RigidBody2D::VisitFields(FieldVisitor& v) {
  v.Field("mass", mass);
  v.Field("gravityScale", gravityScale);
  v.Field("linearDrag", linearDrag);
  v.Field("angularDrag", angularDrag);
  v.Field("freezeRotation", freezeRotation);
  // Read-only because a change must go through SetKinematic, which also resets motion and the
  // Box2D body type.
  v.ReadOnly("isKinematic", kinematic_);
  v.ReadOnly("velocity", [&] { return velocity(); });
  v.ReadOnly("angularVelocity", [&] { return angularVelocity(); });
}

// ---------------------------------------------------------------- shapes

Shape2D::Shape2D(const Shape2D& other) : AbstractComponentOf(other), offset(other.offset), isTrigger(other.isTrigger) {}

void Shape2D::OnEnable() { engine().Use<Physics2D>().AddShape(*this); }

void Shape2D::OnDisable() {
  if (Physics2D* physics = engine().FindSystem<Physics2D>()) physics->RemoveShape(*this);
}

void Shape2D::VisitShape(FieldVisitor& v) {
  v.Field("offset", offset);
  v.Field("isTrigger", isTrigger);
}

// Fills the outputs even for a size it refuses, so callers must heed the result. SyncShape treats
// false as a shape to be taken out of the world.
bool BoxShape2D::LocalGeometry(glm::vec2& halfSize, float&, bool& isCircle) const {
  isCircle = false;
  halfSize = 0.5f * size;
  return Finite(size) && size.x > 0.0f && size.y > 0.0f;
}

void BoxShape2D::VisitFields(FieldVisitor& v) {
  VisitShape(v);
  v.Field("size", size);
}

bool CircleShape2D::LocalGeometry(glm::vec2&, float& r, bool& isCircle) const {
  isCircle = true;
  r = radius;
  return std::isfinite(radius) && radius > 0.0f;
}

void CircleShape2D::VisitFields(FieldVisitor& v) {
  VisitShape(v);
  v.Field("radius", radius);
}

}  // namespace platform
