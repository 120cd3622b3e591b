/*
 * Computes world placement on demand from the local position, rotation and scale, recursing
 * through the parents up to the root. World values are not stored here: the setters convert them
 * to the parent's space and write the local ones. Placement changes are stamped from a counter in
 * the engine, so changeCount can tell whether this transform or one above it has moved.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {

namespace {
const Transform* ParentTransform(const SceneObject* owner) {
  const SceneObject* parent = owner->parent();
  return parent ? &parent->transform() : nullptr;
}

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;  // fmod of a value just below 0 can round to 360
  return d == 0.0f ? 0.0f : d;   // no -0 in inspector output
}
}  // namespace

glm::quat Euler(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Quaternion products apply right to left: roll about z first, then pitch about x, then yaw
  // about y. EulerAngles undoes exactly this order.
  return qy * qx * qz;
}

glm::vec3 EulerAngles(const glm::quat& q) {
  // m = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1];
  // This element is -sin(pitch). Rounding can push it slightly past 1, where asin would give NaN.
  const float sx = glm::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: yaw and roll share one axis
    // With roll taken as 0 the first column is (cos y, 0, -sin y), which gives the yaw alone. The
    // branch starts at about 89.2 degrees of pitch.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  // asin gives -90 to 90, so a pitch of -30 is reported as 330.
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::Touch() { changed_ = ++owner_->engine().placementChanges_; }

// The newest stamp on the way to the root. The shared counter makes this work: with own stamp 5
// and parent stamp 3, touching the parent gives it a number above 5, while a counter per object
// would give 4 and go unnoticed.
std::uint64_t Transform::changeCount() const {
  std::uint64_t latest = changed_;
  for (const SceneObject* o = owner_->parent(); o; o = o->parent()) latest = std::max(latest, o->transform().changed_);
  return latest;
}

glm::vec3 Transform::position() const {
  const Transform* p = ParentTransform(owner_);
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
  const Transform* p = ParentTransform(owner_);
  // Needs an invertible parent matrix, so no scale component above may be zero.
  Write(localPosition_, p ? p->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
  const Transform* p = ParentTransform(owner_);
  return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = ParentTransform(owner_);
  // World is parent times local, so local is the parent's inverse times world.
  Write(localRotation_, glm::normalize(p ? glm::inverse(p->rotation()) * world : world));
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = ParentTransform(owner_);
  // Multiplies per axis and ignores rotation. Under a parent scaled (2, 1, 1), a child turned 90
  // degrees about z still reports (2, 1, 1), though its own y axis is the one stretched.
  return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::forward() const { return glm::normalize(rotation() * glm::vec3(0, 0, 1)); }
glm::vec3 Transform::right() const { return glm::normalize(rotation() * glm::vec3(1, 0, 0)); }
glm::vec3 Transform::up() const { return glm::normalize(rotation() * glm::vec3(0, 1, 0)); }

glm::mat4 Transform::localToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  const Transform* p = ParentTransform(owner_);
  return p ? p->localToWorld() * local : local;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  const glm::vec3 dir = target - position();
  // A target at the own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 r = glm::cross(worldUp, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // up parallel to the view
  // Still zero when the view also runs along z, so x serves as the right axis.
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  // f and r are perpendicular unit vectors, so u needs no normalizing. This order keeps the basis
  // right-handed, as quat_cast requires.
  const glm::vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: the images of +x, +y and +z
  SetRotation(glm::quat_cast(basis));
}

void Transform::Translate(glm::vec3 delta, Space space) {
  // Only rotation is applied, so a Self delta of length 1 moves one world unit whatever the scale.
  const glm::vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  SetPosition(position() + worldDelta);
}

void Transform::Rotate(glm::vec3 degrees, Space space) {
  const glm::quat turn = Euler(degrees);
  // Multiplying on the right turns about the object's own axes and needs no parent; multiplying on
  // the left turns about the world axes.
  if (space == Space::Self)
    Write(localRotation_, glm::normalize(localRotation_ * turn));
  else
    SetRotation(turn * rotation());
}

}  // namespace platform
