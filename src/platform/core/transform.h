#pragma once
// Placement of a scene object: local position, rotation and scale relative to
// its parent, and the world values derived through the parent chain.
//
// Axes: +x right, +y up, +z forward. Euler angles are in degrees and apply
// z first, then x, then y (yaw last), so Euler(0, 90, 0) turns forward (+z)
// into right (+x).
#include <cstdint>
#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

class SceneObject;

enum class Space { Self, World };

// Quaternion from Euler angles in degrees (z, then x, then y).
glm::quat Euler(glm::vec3 degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of Euler().
glm::vec3 EulerAngles(const glm::quat& q);

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p) { Write(localPosition_, p); }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) { Write(localRotation_, glm::normalize(q)); }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s) { Write(localScale_, s); }
  glm::vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(glm::vec3 degrees) { Write(localRotation_, Euler(degrees)); }

  // World placement, through the parent chain.
  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(glm::vec3 degrees) { SetRotation(Euler(degrees)); }
  // Product of the scales along the chain (exact without rotated, skewed parents).
  glm::vec3 lossyScale() const;

  // The object's own axes in world space, unit length.
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }

  // Turns the object so that its forward axis points at `target` with its up
  // axis as close to `worldUp` as possible. Does nothing when the target is
  // the object's own position.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));
  // Moves by `delta`, measured along the object's own axes (Self) or the world's.
  void Translate(glm::vec3 delta, Space space = Space::Self);
  // Turns by Euler angles in degrees about the object's own axes (Self) or the world's.
  void Rotate(glm::vec3 degrees, Space space = Space::Self);

  // A count that grows whenever the world placement or scale may have
  // changed: a write to the local values of this object or of any of its
  // parents, or a new parent. Equal counts mean equal world values, so a
  // system that mirrors placements (physics) recomputes only when it grows.
  // Counts come from the object's engine; writing the very value a
  // transform holds does not count. Costs a walk up the parents.
  std::uint64_t changeCount() const;

 private:
  // Marks a change of the local values (or of the parent).
  void Touch();
  // Stores a local value; counts a change unless the bits are the same (so
  // -0 for 0 counts, and rewriting a not-a-number does not).
  template <class V>
  void Write(V& local, const V& value) {
    const bool same = std::memcmp(&local, &value, sizeof(V)) == 0;
    local = value;
    if (!same) Touch();
  }

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  SceneObject* owner_;
  std::uint64_t changed_ = 0;  // the engine's count at the last Touch

  friend class SceneObject;
};

}  // namespace platform
