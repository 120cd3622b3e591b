#include "platform/physics/physics3d.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/media/camera.h"

namespace platform {

namespace {

// Broadphase groups: triggers and solids both meet everything; rays see both.
constexpr int kSolidGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

// What a Bullet collision object's user pointer is.
constexpr int kStandaloneShape = 1;
constexpr int kBody = 2;

// Bullet keeps contact points a little apart from the surfaces and a resting
// body hovers around zero distance; a solid pair this close counts as touching.
constexpr float kSolidTouchDistance = 0.001f;
// Bullet's usual collision margin, reduced for shapes smaller than it.
constexpr float kDefaultMargin = 0.04f;

btVector3 Bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int LayerOf(const Shape3D& s) { return s.layer >= 0 && s.layer < Physics3D::kLayers ? s.layer : 0; }

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool finite() const {
    return Finite(position) && std::isfinite(rotation.w) && std::isfinite(rotation.x) &&
           std::isfinite(rotation.y) && std::isfinite(rotation.z);
  }
  btTransform bt() const { return btTransform(Bt(rotation), Bt(position)); }
  friend bool operator==(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation;
  }
};

// Bullet keeps 4096 contact manifolds and 4096 collision algorithms ready
// in pools cleared at each world's creation (each scene load), several
// million instructions. A scene of ours has a few dozen touching pairs at a
// time, and a pool that runs dry falls back to the heap, so the smaller pools
// change only the start. Entries per pool, at least 1.
constexpr int kManifoldPoolSize = 256;
constexpr int kAlgorithmPoolSize = 256;

btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
  return info;
}

Pose ObjectPose(const SceneObject& object) {
  return {object.transform().position(), object.transform().rotation()};
}

Pose ShapePose(const Shape3D& shape) {
  const Transform& t = shape.transform();
  const glm::quat rotation = t.rotation();
  if (shape.center == glm::vec3(0.0f)) return {t.position(), rotation};
  return {t.position() + rotation * (shape.center * t.lossyScale()), rotation};
}

// `pose` seen from `frame`.
Pose Relative(const Pose& frame, const Pose& pose) {
  const glm::quat inverse = glm::inverse(frame.rotation);
  return {inverse * (pose.position - frame.position), glm::normalize(inverse * pose.rotation)};
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& g) {
  switch (g.kind) {
    case ShapeGeometry::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(Bt(g.halfExtents));
      const float smallest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
      box->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
      return box;
    }
    case ShapeGeometry::Kind::Sphere:
      return std::make_unique<btSphereShape>(g.radius);
    case ShapeGeometry::Kind::Capsule: {
      // Bullet's capsule height is between the caps' centres.
      const float between = std::max(0.0f, g.height - 2.0f * g.radius);
      switch (g.axis) {
        case ShapeAxis::X:
          return std::make_unique<btCapsuleShapeX>(g.radius, between);
        case ShapeAxis::Y:
          return std::make_unique<btCapsuleShape>(g.radius, between);
        case ShapeAxis::Z:
          return std::make_unique<btCapsuleShapeZ>(g.radius, between);
      }
    }
  }
  return std::make_unique<btSphereShape>(g.radius);
}

// ---- Exact ray tests in a shape's own space (unit direction d). Bullet's
// convex ray cast converges only to a few millimetres on boxes and capsules;
// these give the entry distance and normal exactly. They run in double with
// the stable form of the quadratic, so a small shape far away is still hit
// cleanly. A ray that starts inside (or on) a shape does not hit it.
struct LocalHit {
  double distance;
  glm::dvec3 normal;
};

// Entry of the ray into the sphere, for an origin outside it.
std::optional<LocalHit> RaySphere(glm::dvec3 o, glm::dvec3 d, glm::dvec3 centre, double radius) {
  const glm::dvec3 m = o - centre;
  const double b = glm::dot(m, d);
  const double c = glm::dot(m, m) - radius * radius;
  if (c <= 0.0 || b > 0.0) return std::nullopt;  // inside, or outside and heading away
  const glm::dvec3 across = m - d * b;           // centre to the ray's closest point
  const double disc = radius * radius - glm::dot(across, across);
  if (disc < 0.0) return std::nullopt;
  const double t = c / (-b + std::sqrt(disc));
  return LocalHit{t, glm::normalize(m + d * t)};
}

std::optional<LocalHit> RayBox(glm::dvec3 o, glm::dvec3 d, glm::dvec3 half) {
  double enter = -std::numeric_limits<double>::infinity(), leave = std::numeric_limits<double>::infinity();
  glm::dvec3 normal(0.0);
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-15) {
      if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
      continue;
    }
    double near = (-half[i] - o[i]) / d[i], far = (half[i] - o[i]) / d[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      normal = glm::dvec3(0.0);
      normal[i] = d[i] > 0.0 ? -1.0 : 1.0;
    }
    leave = std::min(leave, far);
    if (enter > leave) return std::nullopt;
  }
  if (!(enter > 0.0)) return std::nullopt;  // inside
  return LocalHit{enter, normal};
}

std::optional<LocalHit> RayCapsule(glm::dvec3 o, glm::dvec3 d, int axis, double radius, double halfSegment) {
  glm::dvec3 onAxis(0.0);
  onAxis[axis] = std::clamp(o[axis], -halfSegment, halfSegment);
  if (glm::distance(o, onAxis) <= radius) return std::nullopt;  // inside
  // The capsule is the union of a side cylinder and two end spheres: its
  // entry is the earliest entry into any of them.
  std::optional<LocalHit> best;
  auto take = [&](std::optional<LocalHit> h) {
    if (h && (!best || h->distance < best->distance)) best = h;
  };
  glm::dvec3 end(0.0);
  end[axis] = halfSegment;
  take(RaySphere(o, d, end, radius));
  take(RaySphere(o, d, -end, radius));
  glm::dvec3 o2 = o, d2 = d;  // seen along the axis: a circle
  o2[axis] = 0.0;
  d2[axis] = 0.0;
  const double a = glm::dot(d2, d2);
  const double b = glm::dot(o2, d2), c = glm::dot(o2, o2) - radius * radius;
  if (a > 1e-15 && c > 0.0 && b < 0.0) {
    const glm::dvec3 across = o2 - d2 * (b / a);
    const double disc = a * (radius * radius - glm::dot(across, across));
    if (disc >= 0.0) {
      const double t = c / (-b + std::sqrt(disc));
      if (std::abs(o[axis] + d[axis] * t) <= halfSegment) take(LocalHit{t, glm::normalize(o2 + d2 * t)});
    }
  }
  return best;
}

std::optional<LocalHit> RayShape(const ShapeGeometry& g, const Pose& pose, glm::vec3 origin, glm::vec3 dir) {
  const glm::dquat rotation(pose.rotation);
  const glm::dquat toLocal = glm::inverse(rotation);
  const glm::dvec3 o = toLocal * (glm::dvec3(origin) - glm::dvec3(pose.position));
  const glm::dvec3 d = glm::normalize(toLocal * glm::dvec3(dir));
  std::optional<LocalHit> hit;
  switch (g.kind) {
    case ShapeGeometry::Kind::Box:
      hit = RayBox(o, d, glm::dvec3(g.halfExtents));
      break;
    case ShapeGeometry::Kind::Sphere:
      hit = RaySphere(o, d, glm::dvec3(0.0), g.radius);
      break;
    case ShapeGeometry::Kind::Capsule:
      hit = RayCapsule(o, d, static_cast<int>(g.axis), g.radius,
                       std::max(0.0, static_cast<double>(g.height) * 0.5 - g.radius));
      break;
  }
  if (hit) hit->normal = rotation * hit->normal;
  return hit;
}

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct BodyProxy;

// One registered shape. Solid shapes of a body are children of the body's
// compound; every other shape is a collision object of its own.
struct ShapeProxy {
  std::uint64_t id = 0;
  Ref<Shape3D> shape;
  const Shape3D* key = nullptr;  // the component's address, for the lookup table
  const SceneObject* owner = nullptr;
  ShapeGeometry geometry;
  std::unique_ptr<btCollisionShape> btShape;
  bool trigger = false;
  int layer = 0;              // 0..Physics3D::kLayers-1
  BodyProxy* body = nullptr;  // the attached body, if any
  // `body` stays right while no body joins or leaves (the epoch) and the
  // object keeps its parents; checking that is far cheaper than looking.
  std::uint64_t bodyEpoch = 0;
  std::vector<const SceneObject*> parents;
  // As a collision object of its own:
  std::unique_ptr<btCollisionObject> standalone;
  bool inWorld = false;
  Pose pose;
  // As a child of the body's compound:
  bool inCompound = false;
  int childIndex = -1;
  Pose local;
  // What the last full sync read: while the transforms up the parents have
  // not changed (their change count), nor the settings, nor the bodies, a
  // new sync would compute the same placement and geometry and change
  // nothing, so it is skipped.
  bool seen = false;
  std::uint64_t seenChanges = 0;
  ShapeGeometry seenSettings;
  glm::vec3 seenCenter{0.0f};
  std::uint64_t layersEpoch = 0;  // of the layer table it was filtered by
  // Placed or moved since the last step, so Bullet tests its pairs in the
  // next one; a shape of its own that stays where it is sleeps afterwards.
  bool awake = false;
};

struct BodyProxy {
  std::uint64_t id = 0;
  Ref<RigidBody> body;
  const RigidBody* key = nullptr;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;  // stands in while the body has no solid shape
  std::vector<ShapeProxy*> children;    // in compound order
  bool dirty = true;
  bool inWorld = false;
  bool modeApplied = false;  // kinematic and mass below have been given to Bullet
  bool kinematic = false;
  float mass = 0.0f;
  // Dynamic: the object's pose as the last step left it (to see code moves).
  // Kinematic: the pose last given to Bullet.
  Pose written;
  bool hasWritten = false;
  std::uint64_t writtenChanges = 0;  // the object's change count when `written` was read from it
};

// Two shapes in contact, as the last step left them.
struct TouchingPair {
  bool trigger = false;
  struct Side {
    Ref<SceneObject> object, bodyObject;
    Ref<Shape3D> shape;
    std::string name, tag;
  } a, b;
};

struct QueuedEvent {
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
  Ref<SceneObject> receiver, bodyReceiver;
  CollisionEvent data;
  std::uint64_t contact = 0;  // the two sides of one contact share it
};

// Takes the shapes whose bounds the ray crosses from the broadphase and
// keeps the nearest exact hit.
struct RayCollector : btBroadphaseRayCallback {
  RayCollector(glm::vec3 from, glm::vec3 unitDirection, float length) : origin(from), dir(unitDirection) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = length;
    best = length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kStandaloneShape) {
      auto* p = static_cast<ShapeProxy*>(o->getUserPointer());
      Test(*p, p->pose);
    } else if (o->getUserIndex() == kBody) {
      const auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
      const btTransform& t = b->rb->getWorldTransform();
      const Pose body{Glm(t.getOrigin()), Glm(t.getRotation())};
      for (ShapeProxy* child : b->children)
        Test(*child,
             {body.position + body.rotation * child->local.position, body.rotation * child->local.rotation});
    }
    return true;
  }
  void Test(ShapeProxy& p, const Pose& pose) {
    const std::optional<LocalHit> h = RayShape(p.geometry, pose, origin, dir);
    // Equal distances go to the older shape, so the answer does not depend on the tree's order.
    if (!h || h->distance > best || (h->distance == best && hit && hit->id < p.id)) return;
    best = h->distance;
    normal = glm::vec3(h->normal);
    hit = &p;
  }

  glm::vec3 origin, dir;
  double best;
  ShapeProxy* hit = nullptr;
  glm::vec3 normal{0.0f};
};

}  // namespace

struct Physics3D::Impl {
  // A shape of its own that sleeps keeps its bounds (they are updated as it
  // moves); only what is awake has its bounds recomputed at each step.
  Impl() {
    world.setForceUpdateAllAabbs(false);
    layerFilter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&layerFilter);
    std::fill(std::begin(layersMeet), std::end(layersMeet), ~std::uint32_t{0});
  }
  bool Meet(int a, int b) const { return (layersMeet[a] >> b) & 1u; }
  ~Impl() {
    for (auto& [id, b] : bodies)
      if (b->inWorld) world.removeRigidBody(b->rb.get());
    for (auto& [id, p] : shapes)
      if (p->inWorld) world.removeCollisionObject(p->standalone.get());
  }

  // ---- registration ----
  void AddShape(Shape3D& s);
  void RemoveShape(const Shape3D& s);
  void AddBody(RigidBody& b);
  void RemoveBody(const RigidBody& b);
  void DestroyShape(std::map<std::uint64_t, std::unique_ptr<ShapeProxy>>::iterator it);
  void DestroyBody(std::map<std::uint64_t, std::unique_ptr<BodyProxy>>::iterator it);

  // ---- bringing Bullet up to date ----
  void Sync();
  void Wake(ShapeProxy& p);
  // Puts the shapes woken before the step just taken back to sleep.
  void SleepUnmoved();
  void SyncShape(ShapeProxy& p, const Shape3D& s);
  bool Unchanged(const ShapeProxy& p, const Shape3D& s, std::uint64_t changes) const;
  void PlaceStandalone(ShapeProxy& p, bool rebuilt);
  void SyncBody(BodyProxy& b, RigidBody& rb);
  void RebuildBody(BodyProxy& b, RigidBody& rb);
  void ApplyMode(BodyProxy& b, RigidBody& rb);
  BodyProxy* FindBody(const Shape3D& s);
  BodyProxy* AttachedBody(ShapeProxy& p, const Shape3D& s);

  // ---- stepping ----
  void Step();
  void BeforeStep();
  void AfterStep();
  void GatherContacts();

  // ---- events ----
  ShapeProxy* Resolve(const btCollisionObject* o, int childIndex) const;
  TouchingPair::Side SideOf(const ShapeProxy& p) const;
  void QueuePair(QueuedEvent::Kind kind, const TouchingPair& pair, glm::vec3 point, glm::vec3 normalTowardA);
  void DropPairsOf(std::uint64_t id);
  void Dispatch();
  void Deliver(const QueuedEvent& e);

  std::optional<RaycastHit> Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance);

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float fixedStep = kDefaultFixedStep;
  int maxSubSteps = kDefaultMaxSubSteps;
  double accumulator = 0.0;
  std::uint64_t nextId = 1;
  std::uint64_t bodyEpoch = 1;    // advances whenever a body joins or leaves
  bool structureChanged = false;  // shapes or bodies joined or left since the last Sync

  // Proxies are declared before the world so that they outlive it.
  std::map<std::uint64_t, std::unique_ptr<ShapeProxy>> shapes;  // by id: a deterministic order
  std::unordered_map<const Shape3D*, std::uint64_t> shapeIds;
  std::map<std::uint64_t, std::unique_ptr<BodyProxy>> bodies;
  std::unordered_map<const RigidBody*, std::uint64_t> bodyIds;
  // Shapes replaced during a Sync, kept until the compounds that used them are rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retired;

  std::map<PairKey, TouchingPair> touching;
  std::vector<QueuedEvent> queue;
  std::uint64_t lastContact = 0;

  struct Contact {
    PairKey key;
    ShapeProxy* a;
    ShapeProxy* b;
    float distance;
    glm::vec3 point, normalTowardA;
  };
  std::vector<Contact> contacts;  // scratch of GatherContacts
  std::vector<std::uint64_t> awake;              // ids of the shapes woken since the last step
  std::uint32_t layersMeet[Physics3D::kLayers];  // bit b of entry a: layers a and b meet
  std::uint64_t layersEpoch = 0;                 // counts changes of layersMeet

  // Bullet's group test, then the layers of two shapes of their own. A
  // body's pairs are formed whatever its shapes' layers; its contacts are
  // sorted out per shape (GatherContacts).
  struct LayerFilter : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
          !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
      const auto* x = static_cast<const btCollisionObject*>(a->m_clientObject);
      const auto* y = static_cast<const btCollisionObject*>(b->m_clientObject);
      if (!x || !y || x->getUserIndex() != kStandaloneShape || y->getUserIndex() != kStandaloneShape) return true;
      return impl->Meet(static_cast<const ShapeProxy*>(x->getUserPointer())->layer,
                        static_cast<const ShapeProxy*>(y->getUserPointer())->layer);
    }
  };
  LayerFilter layerFilter;

  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// ---------------------------------------------------------------- registration

void Physics3D::Impl::AddShape(Shape3D& s) {
  if (shapeIds.count(&s)) return;
  auto p = std::make_unique<ShapeProxy>();
  p->id = nextId++;
  p->shape = Ref<Shape3D>(&s);
  p->key = &s;
  p->owner = &s.object();
  shapeIds.emplace(&s, p->id);
  shapes.emplace(p->id, std::move(p));
  structureChanged = true;
}

void Physics3D::Impl::RemoveShape(const Shape3D& s) {
  auto found = shapeIds.find(&s);
  if (found == shapeIds.end()) return;
  DestroyShape(shapes.find(found->second));
}

void Physics3D::Impl::DestroyShape(std::map<std::uint64_t, std::unique_ptr<ShapeProxy>>::iterator it) {
  ShapeProxy& p = *it->second;
  DropPairsOf(p.id);
  if (p.inWorld) world.removeCollisionObject(p.standalone.get());
  BodyProxy* body = p.inCompound ? p.body : nullptr;
  shapeIds.erase(p.key);
  // The body's compound points at this shape: rebuild it before the shape goes.
  std::unique_ptr<btCollisionShape> keep = std::move(p.btShape);
  shapes.erase(it);
  if (body) {
    if (RigidBody* rb = body->body.get())
      RebuildBody(*body, *rb);
    else
      body->dirty = true;
  }
}

void Physics3D::Impl::AddBody(RigidBody& b) {
  if (bodyIds.count(&b)) return;
  auto p = std::make_unique<BodyProxy>();
  p->id = nextId++;
  p->body = Ref<RigidBody>(&b);
  p->key = &b;
  bodyIds.emplace(&b, p->id);
  bodies.emplace(p->id, std::move(p));
  ++bodyEpoch;
  structureChanged = true;
}

void Physics3D::Impl::RemoveBody(const RigidBody& b) {
  auto found = bodyIds.find(&b);
  if (found == bodyIds.end()) return;
  DestroyBody(bodies.find(found->second));
}

void Physics3D::Impl::DestroyBody(std::map<std::uint64_t, std::unique_ptr<BodyProxy>>::iterator it) {
  BodyProxy& b = *it->second;
  if (b.inWorld) world.removeRigidBody(b.rb.get());
  // Its shapes stay registered and become shapes of their own at the next Sync.
  for (auto& [id, p] : shapes) {
    if (p->body != &b) continue;
    p->body = nullptr;
    p->inCompound = false;
    p->childIndex = -1;
  }
  bodyIds.erase(b.key);
  bodies.erase(it);
  ++bodyEpoch;
  structureChanged = true;
}

// ---------------------------------------------------------------- sync

BodyProxy* Physics3D::Impl::FindBody(const Shape3D& s) {
  RigidBody* rb = s.attachedBody();
  if (!rb) return nullptr;
  auto found = bodyIds.find(rb);
  return found == bodyIds.end() ? nullptr : bodies[found->second].get();
}

BodyProxy* Physics3D::Impl::AttachedBody(ShapeProxy& p, const Shape3D& s) {
  bool sameParents = p.bodyEpoch == bodyEpoch;
  std::size_t depth = 0;
  for (const SceneObject* o = s.object().parent(); sameParents && o; o = o->parent(), ++depth)
    sameParents = depth < p.parents.size() && p.parents[depth] == o;
  if (sameParents && depth == p.parents.size()) return p.body;
  p.parents.clear();
  for (const SceneObject* o = s.object().parent(); o; o = o->parent()) p.parents.push_back(o);
  p.bodyEpoch = bodyEpoch;
  return FindBody(s);
}

void Physics3D::Impl::Sync() {
  structureChanged = false;
  for (auto it = shapes.begin(); it != shapes.end();) {
    auto next = std::next(it);
    if (const Shape3D* s = it->second->shape.get())
      SyncShape(*it->second, *s);
    else
      DestroyShape(it);  // gone without leaving the world (cannot happen through the engine)
    it = next;
  }
  for (auto it = bodies.begin(); it != bodies.end();) {
    auto next = std::next(it);
    if (RigidBody* rb = it->second->body.get())
      SyncBody(*it->second, *rb);
    else
      DestroyBody(it);
    it = next;
  }
  retired.clear();
}

bool Physics3D::Impl::Unchanged(const ShapeProxy& p, const Shape3D& s, std::uint64_t changes) const {
  if (!p.seen || changes != p.seenChanges || p.bodyEpoch != bodyEpoch || p.trigger != s.isTrigger ||
      p.layer != LayerOf(s) || layersEpoch != p.layersEpoch || !(p.seenCenter == s.center) ||
      !(p.seenSettings == s.Settings()))
    return false;
  // Same parents and bodies: the same attached body. Where a full sync would
  // leave the shape, it is already (a body's rebuild may have moved it since).
  if (p.body && !p.trigger) return p.inCompound && !p.inWorld;
  return p.inWorld && !p.inCompound;
}

void Physics3D::Impl::SyncShape(ShapeProxy& p, const Shape3D& s) {
  const std::uint64_t changes = s.transform().changeCount();
  if (Unchanged(p, s, changes)) return;
  p.seen = true;
  p.seenChanges = changes;
  p.seenSettings = s.Settings();
  p.seenCenter = s.center;
  BodyProxy* body = AttachedBody(p, s);
  const ShapeGeometry geometry = s.WorldGeometry();
  const bool rebuilt = !p.btShape || !(geometry == p.geometry);
  if (rebuilt) {
    if (p.btShape) retired.push_back(std::move(p.btShape));
    p.btShape = MakeShape(geometry);
    p.geometry = geometry;
  }
  // The broadphase filters pairs as they form: a new layer, or a new table
  // of which layers meet, takes the shape out and back in.
  const bool triggerChanged = p.trigger != s.isTrigger || p.layer != LayerOf(s) || p.layersEpoch != layersEpoch;
  p.trigger = s.isTrigger;
  p.layer = LayerOf(s);
  p.layersEpoch = layersEpoch;
  p.owner = &s.object();

  if (body && !p.trigger) {
    if (p.inWorld) {
      world.removeCollisionObject(p.standalone.get());
      p.inWorld = false;
    }
    Pose local = Relative(ObjectPose(body->body->object()), ShapePose(s));
    if (!local.finite()) local = p.local;
    if (!p.inCompound || p.body != body || rebuilt) {
      if (p.inCompound && p.body) p.body->dirty = true;
      body->dirty = true;
    } else if (!(local == p.local)) {
      body->compound->updateChildTransform(p.childIndex, local.bt());
    }
    p.local = local;
    p.body = body;
    return;
  }
  if (p.inCompound && p.body) p.body->dirty = true;  // it leaves the compound
  p.inCompound = false;
  p.body = body;
  PlaceStandalone(p, rebuilt || triggerChanged);
}

void Physics3D::Impl::PlaceStandalone(ShapeProxy& p, bool rebuilt) {
  Pose pose = ShapePose(*p.shape);
  if (!pose.finite()) pose = p.pose;  // keep the last good placement
  if (!p.standalone) {
    p.standalone = std::make_unique<btCollisionObject>();
    p.standalone->setUserIndex(kStandaloneShape);
    p.standalone->setUserPointer(&p);
  }
  if (!p.inWorld || rebuilt) {
    if (p.inWorld) world.removeCollisionObject(p.standalone.get());
    p.standalone->setCollisionShape(p.btShape.get());
    p.standalone->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    p.standalone->setWorldTransform(pose.bt());
    world.addCollisionObject(p.standalone.get(), p.trigger ? kTriggerGroup : kSolidGroup, kAllGroups);
    p.inWorld = true;
    p.pose = pose;
    Wake(p);
    return;
  }
  if (pose == p.pose) return;
  p.standalone->setWorldTransform(pose.bt());
  world.updateSingleAabb(p.standalone.get());
  p.pose = pose;
  Wake(p);
}

// Bullet leaves out a pair whose both sides sleep: two shapes of their own
// that stay put keep the contact points they had, and so their events.
void Physics3D::Impl::Wake(ShapeProxy& p) {
  p.standalone->forceActivationState(ACTIVE_TAG);
  if (!p.awake) awake.push_back(p.id);
  p.awake = true;
}

void Physics3D::Impl::SleepUnmoved() {
  for (std::uint64_t id : awake) {
    auto found = shapes.find(id);
    if (found == shapes.end()) continue;  // gone since
    ShapeProxy& p = *found->second;
    p.awake = false;
    if (p.standalone) p.standalone->forceActivationState(ISLAND_SLEEPING);
  }
  awake.clear();
}

void Physics3D::Impl::SyncBody(BodyProxy& b, RigidBody& rb) {
  if (!b.rb) {
    b.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.effectiveMass(), nullptr, b.empty.get());
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(kBody);
    b.rb->setUserPointer(&b);
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.rb->setDamping(0.0f, 0.0f);  // drag is applied per step, see BeforeStep
    b.rb->setSleepingThresholds(0.0f, 0.0f);
    b.dirty = true;
  }
  if (b.dirty)
    RebuildBody(b, rb);
  else if (rb.isKinematic != b.kinematic || rb.effectiveMass() != b.mass)
    ApplyMode(b, rb);

  const std::uint64_t changes = rb.object().transform().changeCount();
  if (b.hasWritten && changes == b.writtenChanges) return;  // the object is where Bullet has it
  Pose pose = ObjectPose(rb.object());
  if (!pose.finite()) return;
  if (b.kinematic) {
    // Bullet derives a kinematic body's velocity from its last two poses.
    if (!b.hasWritten || !(pose == b.written)) {
      b.rb->setWorldTransform(pose.bt());
      world.updateSingleAabb(b.rb.get());
      b.written = pose;
      b.hasWritten = true;
    }
  } else if (!b.hasWritten || !(pose == b.written)) {
    // Moved by code since the last step (or new): teleport, keeping the velocity.
    b.rb->setWorldTransform(pose.bt());
    b.rb->setInterpolationWorldTransform(pose.bt());
    world.updateSingleAabb(b.rb.get());
    b.written = pose;
    b.hasWritten = true;
  }
  if (b.hasWritten && pose == b.written) b.writtenChanges = changes;
}

void Physics3D::Impl::RebuildBody(BodyProxy& b, RigidBody& rb) {
  if (!b.rb) return;  // made at the next Sync
  if (b.inWorld) {
    world.removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
  auto compound = std::make_unique<btCompoundShape>();
  b.children.clear();
  for (auto& [id, p] : shapes) {
    if (p->body != &b || p->trigger || !p->btShape) continue;
    p->inCompound = true;
    p->childIndex = static_cast<int>(b.children.size());
    compound->addChildShape(p->local.bt(), p->btShape.get());
    b.children.push_back(p.get());
  }
  b.rb->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.empty.get())
                                             : compound.get());
  b.compound = std::move(compound);
  b.dirty = false;
  ApplyMode(b, rb);
}

void Physics3D::Impl::ApplyMode(BodyProxy& b, RigidBody& rb) {
  if (b.inWorld) world.removeRigidBody(b.rb.get());
  const bool kinematic = rb.isKinematic;
  const bool entersKinematic = kinematic && (!b.modeApplied || !b.kinematic);
  const bool leavesKinematic = !kinematic && b.modeApplied && b.kinematic;
  const float mass = rb.effectiveMass();
  int flags = b.rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (entersKinematic) rb.velocity_ = rb.angularVelocity_ = rb.force_ = glm::vec3(0.0f);
  if (entersKinematic || leavesKinematic) b.hasWritten = false;  // take the object's transform
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.rb->setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.children.empty()) {
      inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a ball of about half a metre
    } else {
      b.compound->calculateLocalInertia(mass, inertia);
    }
    b.rb->setMassProps(mass, inertia);
  }
  b.rb->setCollisionFlags(flags);
  b.rb->updateInertiaTensor();
  b.rb->setLinearVelocity(btVector3(0, 0, 0));
  b.rb->setAngularVelocity(btVector3(0, 0, 0));
  world.addRigidBody(b.rb.get(), kSolidGroup, b.children.empty() ? 0 : kAllGroups);
  b.rb->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
  b.modeApplied = true;
  b.kinematic = kinematic;
  b.mass = mass;
}

// ---------------------------------------------------------------- stepping

void Physics3D::Impl::Step() {
  BeforeStep();
  world.stepSimulation(fixedStep, 0);
  SleepUnmoved();
  AfterStep();
  GatherContacts();
  Dispatch();
}

void Physics3D::Impl::BeforeStep() {
  for (auto& [id, b] : bodies) {
    RigidBody* rb = b->body.get();
    if (!rb || !b->inWorld || b->kinematic) continue;
    const float linear = 1.0f / (1.0f + std::max(0.0f, rb->drag) * fixedStep);
    const float angular = 1.0f / (1.0f + std::max(0.0f, rb->angularDrag) * fixedStep);
    b->rb->setLinearVelocity(Bt(rb->velocity_ * (std::isfinite(linear) ? linear : 0.0f)));
    b->rb->setAngularVelocity(Bt(rb->angularVelocity_ * (std::isfinite(angular) ? angular : 0.0f)));
    b->rb->setGravity(rb->useGravity ? Bt(gravity) : btVector3(0, 0, 0));
    if (rb->force_ != glm::vec3(0.0f)) b->rb->applyCentralForce(Bt(rb->force_));
    rb->force_ = glm::vec3(0.0f);
  }
}

void Physics3D::Impl::AfterStep() {
  for (auto& [id, b] : bodies) {
    RigidBody* rb = b->body.get();
    if (!rb || !b->inWorld || b->kinematic) continue;
    const btTransform& t = b->rb->getWorldTransform();
    Transform& target = rb->object().transform();
    target.SetPosition(Glm(t.getOrigin()));
    target.SetRotation(Glm(t.getRotation()));
    b->written = ObjectPose(rb->object());
    b->hasWritten = true;
    b->writtenChanges = target.changeCount();
    rb->velocity_ = Glm(b->rb->getLinearVelocity());
    rb->angularVelocity_ = Glm(b->rb->getAngularVelocity());
    // Keeps the broadphase true for ray casts before the next step.
    world.updateSingleAabb(b->rb.get());
  }
}

ShapeProxy* Physics3D::Impl::Resolve(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kStandaloneShape) return static_cast<ShapeProxy*>(o->getUserPointer());
  if (o->getUserIndex() != kBody) return nullptr;
  const auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
  if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
  return b->children[static_cast<std::size_t>(childIndex)];
}

void Physics3D::Impl::GatherContacts() {
  contacts.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ShapeProxy* a = Resolve(m->getBody0(), pt.m_index0);
      ShapeProxy* b = Resolve(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b || a->owner == b->owner || (a->body && a->body == b->body) || !Meet(a->layer, b->layer))
        continue;
      glm::vec3 normal = Glm(pt.m_normalWorldOnB);  // from b toward a
      const glm::vec3 point = (Glm(pt.getPositionWorldOnA()) + Glm(pt.getPositionWorldOnB())) * 0.5f;
      if (a->id > b->id) {
        std::swap(a, b);
        normal = -normal;
      }
      contacts.push_back({{a->id, b->id}, a, b, pt.getDistance(), point, normal});
    }
  }
  // Grouped by pair; within a pair the first contact point stays first.
  std::stable_sort(contacts.begin(), contacts.end(),
                   [](const Contact& x, const Contact& y) { return x.key < y.key; });

  std::vector<PairKey> ended;
  auto known = touching.begin();
  for (std::size_t i = 0; i < contacts.size();) {
    const Contact& first = contacts[i];
    float nearest = first.distance;
    std::size_t j = i + 1;
    for (; j < contacts.size() && contacts[j].key == first.key; ++j)
      nearest = std::min(nearest, contacts[j].distance);
    i = j;

    while (known != touching.end() && known->first < first.key) ended.push_back((known++)->first);
    const bool trigger = first.a->trigger || first.b->trigger;
    if (known != touching.end() && known->first == first.key) {
      // Solid pairs last while Bullet keeps their points; triggers while they overlap.
      if (known->second.trigger != trigger || (trigger && nearest > 0.0f)) ended.push_back(known->first);
      ++known;
      continue;
    }
    if (nearest > (trigger ? 0.0f : kSolidTouchDistance)) continue;
    TouchingPair pair;
    pair.trigger = trigger;
    pair.a = SideOf(*first.a);
    pair.b = SideOf(*first.b);
    const auto& stored = *touching.emplace_hint(known, first.key, std::move(pair));
    QueuePair(trigger ? QueuedEvent::Kind::TriggerEnter : QueuedEvent::Kind::CollisionEnter, stored.second,
              first.point, first.normalTowardA);
  }
  for (; known != touching.end(); ++known) ended.push_back(known->first);

  for (const PairKey& key : ended) {
    auto it = touching.find(key);
    if (it->second.trigger) QueuePair(QueuedEvent::Kind::TriggerExit, it->second, {}, {});
    touching.erase(it);
  }
}

// ---------------------------------------------------------------- events

TouchingPair::Side Physics3D::Impl::SideOf(const ShapeProxy& p) const {
  TouchingPair::Side side;
  Shape3D* s = p.shape.get();
  if (!s) return side;
  SceneObject& object = s->object();
  side.object = Ref<SceneObject>(&object);
  side.shape = p.shape;
  side.name = object.name();
  side.tag = object.tag();
  if (p.body && p.body->body && &p.body->body->object() != &object)
    side.bodyObject = Ref<SceneObject>(&p.body->body->object());
  return side;
}

void Physics3D::Impl::QueuePair(QueuedEvent::Kind kind, const TouchingPair& pair, glm::vec3 point,
                                glm::vec3 normalTowardA) {
  const std::uint64_t contact = ++lastContact;
  auto one = [&](const TouchingPair::Side& self, const TouchingPair::Side& other, glm::vec3 normal) {
    QueuedEvent e{kind, self.object, self.bodyObject, {}, contact};
    e.data.other = other.object;
    // Names as they are now when the other object is still there.
    e.data.otherName = other.object ? other.object->name() : other.name;
    e.data.otherTag = other.object ? other.object->tag() : other.tag;
    e.data.otherShape = Ref<Component>(other.shape);
    e.data.point = point;
    e.data.normal = normal;
    queue.push_back(std::move(e));
  };
  one(pair.a, pair.b, normalTowardA);
  one(pair.b, pair.a, -normalTowardA);
}

void Physics3D::Impl::DropPairsOf(std::uint64_t id) {
  for (auto it = touching.begin(); it != touching.end();) {
    if (it->first.first != id && it->first.second != id) {
      ++it;
      continue;
    }
    if (it->second.trigger) QueuePair(QueuedEvent::Kind::TriggerExit, it->second, {}, {});
    it = touching.erase(it);
  }
}

namespace {
bool BeingRemoved(const Ref<SceneObject>& object) { return object && object->isBeingRemoved(); }
}  // namespace

void Physics3D::Impl::Dispatch() {
  // Callbacks may queue more (exits of shapes they hide): walk by index.
  // A contact's two sides are delivered together. An object marked for
  // removal hears no more: an enter whose either side is already being
  // removed when its delivery starts is dropped for both sides (a shot
  // that already exploded, or a bullet already spent, acts no further),
  // while each side of one contact still hears it when the other side's
  // handler removes it. Exits are delivered as before.
  for (std::size_t i = 0; i < queue.size();) {
    const std::uint64_t contact = queue[i].contact;
    std::size_t end = i + 1;
    while (end < queue.size() && queue[end].contact == contact) ++end;
    bool spent = false;
    if (queue[i].kind != QueuedEvent::Kind::TriggerExit)
      for (std::size_t j = i; j < end; ++j) spent = spent || BeingRemoved(queue[j].receiver);
    for (; i < end; ++i) {
      const QueuedEvent e = std::move(queue[i]);
      if (!spent) Deliver(e);
    }
  }
  queue.clear();
}

void Physics3D::Impl::Deliver(const QueuedEvent& e) {
  const TriggerEvent trigger{e.data.other, e.data.otherName, e.data.otherTag, e.data.otherShape};
  auto send = [&](SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return;
    const Ref<SceneObject> keep(o);
    // Components added by a callback are called too; removals wait for the end of the frame.
    for (std::size_t i = 0; keep && i < o->components().size(); ++i) {
      Component& c = *o->components()[i];
      if (!c.isLive()) continue;
      switch (e.kind) {
        case QueuedEvent::Kind::TriggerEnter:
          c.OnTriggerEnter(trigger);
          break;
        case QueuedEvent::Kind::TriggerExit:
          c.OnTriggerExit(trigger);
          break;
        case QueuedEvent::Kind::CollisionEnter:
          c.OnCollisionEnter(e.data);
          break;
      }
    }
  };
  send(e.receiver.get());
  if (e.bodyReceiver && !(e.bodyReceiver == e.receiver)) send(e.bodyReceiver.get());
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> Physics3D::Impl::Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
  if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0.0f)) return std::nullopt;
  const float length2 = glm::dot(direction, direction);
  if (!(length2 > 1e-12f) || !std::isfinite(length2)) return std::nullopt;
  const glm::vec3 dir = direction / std::sqrt(length2);
  if (structureChanged) Sync();
  if (shapes.empty()) return std::nullopt;

  float length = maxDistance;
  if (!std::isfinite(length)) {
    // No limit: reach just past the farthest corner of everything in the world.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    const glm::vec3 far = glm::max(glm::abs(Glm(lo) - origin), glm::abs(Glm(hi) - origin));
    length = glm::length(far) + 1.0f;
  }
  RayCollector collector(origin, dir, length);
  broadphase.rayTest(Bt(origin), Bt(origin + dir * length), collector);
  Shape3D* s = collector.hit ? collector.hit->shape.get() : nullptr;
  if (!s) return std::nullopt;

  RaycastHit out;
  out.object = Ref<SceneObject>(&s->object());
  out.shape = Ref<Component>(s);
  out.distance = static_cast<float>(collector.best);
  out.point = origin + dir * out.distance;
  out.normal = collector.normal;
  return out;
}

// ---------------------------------------------------------------- Physics3D

Physics3D::Physics3D(Engine&) : impl_(std::make_unique<Impl>()) {}
Physics3D::~Physics3D() = default;

glm::vec3 Physics3D::gravity() const { return impl_->gravity; }
void Physics3D::SetGravity(glm::vec3 g) {
  if (Finite(g)) impl_->gravity = g;
}

float Physics3D::fixedStep() const { return impl_->fixedStep; }
Status Physics3D::SetFixedStep(float seconds) {
  if (!(seconds >= kMinFixedStep && seconds <= kMaxFixedStep))
    return Status::Error("physics step must be between 0.001 and 0.1 seconds");
  impl_->fixedStep = seconds;
  return Status::Ok();
}

int Physics3D::maxSubSteps() const { return impl_->maxSubSteps; }
Status Physics3D::SetMaxSubSteps(int steps) {
  if (steps < 1 || steps > kMaxSubStepsLimit)
    return Status::Error("physics steps per frame must be between 1 and " +
                         std::to_string(kMaxSubStepsLimit));
  impl_->maxSubSteps = steps;
  return Status::Ok();
}

Status Physics3D::SetLayersMeet(int a, int b, bool meet) {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers)
    return Status::Error("physics layers are 0 to " + std::to_string(kLayers - 1));
  Impl& w = *impl_;
  if (w.Meet(a, b) == meet) return Status::Ok();
  const auto set = [&](int x, int y) {
    w.layersMeet[x] = meet ? w.layersMeet[x] | (1u << y) : w.layersMeet[x] & ~(1u << y);
  };
  set(a, b);
  set(b, a);
  ++w.layersEpoch;  // every shape is filtered anew at the next sync
  w.structureChanged = true;
  return Status::Ok();
}

bool Physics3D::LayersMeet(int a, int b) const {
  return a >= 0 && a < kLayers && b >= 0 && b < kLayers && impl_->Meet(a, b);
}

std::optional<RaycastHit> Physics3D::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
  return impl_->Cast(origin, direction, maxDistance);
}

std::optional<RaycastHit> Physics3D::RaycastFromCamera(const Camera& camera, glm::vec2 pixel) {
  const Ray ray = camera.ScreenPointToRay(pixel);
  return impl_->Cast(ray.origin, ray.direction, std::numeric_limits<float>::infinity());
}

void Physics3D::SyncTransforms() { impl_->Sync(); }

std::size_t Physics3D::shapeCount() const { return impl_->shapes.size(); }
std::size_t Physics3D::bodyCount() const { return impl_->bodies.size(); }

void Physics3D::PhysicsStage(Engine& engine) {
  const float dt = engine.time().frameTime();
  Impl& w = *impl_;
  const bool running = dt > 0.0f;
  if (running) w.Dispatch();  // exits of shapes that left the world since the last stage
  // Also with time stopped or no step due: queries of this frame see the objects as they are now.
  w.Sync();
  if (!running) return;
  w.accumulator += dt;
  const double step = w.fixedStep;
  // Frame times are floats: 2 x 0.05f falls a few nanoseconds short of 5 x 0.02f.
  const double slack = step * 1e-4;
  int steps = 0;
  while (w.accumulator + slack >= step && steps < w.maxSubSteps) {
    if (steps > 0) w.Sync();  // callbacks of the last step may have moved things
    w.Step();
    w.accumulator -= step;
    ++steps;
  }
  if (w.accumulator >= step) w.accumulator = std::fmod(w.accumulator, step);  // dropped: too far behind
}

void Physics3D::Register(Shape3D& shape) { impl_->AddShape(shape); }
void Physics3D::Unregister(Shape3D& shape) { impl_->RemoveShape(shape); }
void Physics3D::Register(RigidBody& body) { impl_->AddBody(body); }
void Physics3D::Unregister(RigidBody& body) { impl_->RemoveBody(body); }

}  // namespace platform
