#pragma once
// 3D collision shapes: boxes, spheres and capsules that follow their scene
// object and take part in the physics world (physics3d.h).
//
// A shape is in the world while it is live: enabled, on an object active
// through all its parents, and not a template. Hiding its object or
// disabling it takes it out at once (ray casts miss it from that moment) and
// ends its trigger contacts (see Physics3D for the exit events).
//
// Placement: the shape sits at `center` in its object's local space and
// turns with the object. The object's world scale (lossyScale) scales it;
// negative scales (mirrors) count by their magnitude, as do negative sizes.
// Every dimension is used at least kMinExtent, so a zero size is a tiny
// shape rather than an error.
//
// A shape moves with the nearest live RigidBody on its object or on one of
// its parents (attachedBody()); without one it is placed from its object's
// transform before every physics step, so objects moved by code still
// overlap and collide.
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/component.h"

namespace platform {

class RigidBody;
class Physics3D;

enum class ShapeAxis { X, Y, Z };

// A shape's dimensions in world units, after the object's scale.
struct ShapeGeometry {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 halfExtents{0.5f};    // Box
  float radius = 0.5f;            // Sphere, Capsule
  float height = 2.0f;            // Capsule: end to end, caps included; >= 2 x radius
  ShapeAxis axis = ShapeAxis::Y;  // Capsule
  friend bool operator==(const ShapeGeometry&, const ShapeGeometry&) = default;
};

// Base of the shape components. Not added by itself: use a concrete shape.
class Shape3D : public AbstractComponentOf<Shape3D> {
 public:
  // Smallest dimension used, world units.
  static constexpr float kMinExtent = 0.0001f;

  // Overlaps only: raises trigger events instead of pushing or being pushed.
  bool isTrigger = false;
  // Offset of the shape's centre in the object's local space (scaled with it).
  glm::vec3 center{0.0f};
  // Its physics layer, 0..31 (others are taken as 0): two shapes meet (touch,
  // raise events) only when their layers do (Physics3D::SetLayersMeet; all
  // do by default). Rays see every layer.
  int layer = 0;

  // The live RigidBody the shape moves with (on its object or the nearest
  // parent that has one), or null.
  RigidBody* attachedBody() const;
  // The dimensions in world units under the object's current scale.
  virtual ShapeGeometry WorldGeometry() const = 0;
  // The dimension settings as they stand, before any scale (local units;
  // the box's halfExtents hold its size): equal settings, equal geometry
  // under an unchanged scale. Physics compares them to see a changed setting.
  virtual ShapeGeometry Settings() const = 0;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Shape3D() = default;
  Shape3D(const Shape3D&) = default;
  void VisitCommon(FieldVisitor& v);
  glm::vec3 AbsScale() const;
};

// Gives TypeName() and Clone() to the concrete shapes (see ComponentOf).
template <class Derived>
using ShapeOf = ComponentOf<Derived, Shape3D>;

class BoxShape : public ShapeOf<BoxShape> {
 public:
  static constexpr std::string_view kTypeName = "BoxShape";
  // Full edge lengths along the object's local axes, local units.
  glm::vec3 size{1.0f};

  ShapeGeometry WorldGeometry() const override;
  ShapeGeometry Settings() const override;
  void VisitFields(FieldVisitor& v) override;
};

class SphereShape : public ShapeOf<SphereShape> {
 public:
  static constexpr std::string_view kTypeName = "SphereShape";
  // Local units; scaled by the largest axis of the object's scale.
  float radius = 0.5f;

  ShapeGeometry WorldGeometry() const override;
  ShapeGeometry Settings() const override;
  void VisitFields(FieldVisitor& v) override;
};

class CapsuleShape : public ShapeOf<CapsuleShape> {
 public:
  static constexpr std::string_view kTypeName = "CapsuleShape";
  // Local units. The radius scales with the larger of the two scale axes
  // across the capsule, the height with the scale along `axis`. A height
  // below twice the radius makes a sphere.
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  ShapeAxis axis = ShapeAxis::Y;

  ShapeGeometry WorldGeometry() const override;
  ShapeGeometry Settings() const override;
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace platform
