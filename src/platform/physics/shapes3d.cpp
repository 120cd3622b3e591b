/*
 * Turns the fields of box, sphere and capsule components into dimensions for the physics world,
 * and registers or unregisters a shape as it is enabled or disabled. WorldGeometry() applies the
 * object's scale and the minimum extent, while Settings() returns the raw fields. Both recompute
 * on every call and cache nothing.
 */
#include "platform/physics/shapes3d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/rigid_body.h"

namespace platform {

namespace {
// A setting as a dimension: its magnitude, at least kMinExtent; not-a-number as the minimum.
float Extent(float value) {
  const float magnitude = std::abs(value);
  // A NaN fails this comparison and so becomes the minimum; std::max(magnitude, kMinExtent) would
  // hand the NaN back.
  return magnitude >= Shape3D::kMinExtent ? magnitude : Shape3D::kMinExtent;
}

const char* AxisName(ShapeAxis axis) {
  switch (axis) {
    case ShapeAxis::X:
      return "x";
    case ShapeAxis::Y:
      return "y";
    case ShapeAxis::Z:
      return "z";
  }
  return "y";
}
}  // namespace

RigidBody* Shape3D::attachedBody() const {
  // Runs for every shape before every physics step: no allocations.
  for (const SceneObject* o = &object(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* body = component_detail::Cast<RigidBody>(c.get()); body && body->isLive()) return body;
  return nullptr;
}

void Shape3D::OnEnable() { engine().Use<Physics3D>().Register(*this); }

void Shape3D::OnDisable() {
  if (Physics3D* physics = engine().FindSystem<Physics3D>()) physics->Unregister(*this);
}

glm::vec3 Shape3D::AbsScale() const { return glm::abs(transform().lossyScale()); }

void Shape3D::VisitCommon(FieldVisitor& v) {
  v.Field("isTrigger", isTrigger);
  v.Field("center", center);
  v.Field("layer", layer);
}

ShapeGeometry BoxShape::WorldGeometry() const {
  // Halved because size holds full edges: size 2 under a scale of -3 gives a half extent of 3.
  const glm::vec3 scaled = size * AbsScale() * 0.5f;
  ShapeGeometry g;
  g.kind = ShapeGeometry::Kind::Box;
  g.halfExtents = {Extent(scaled.x), Extent(scaled.y), Extent(scaled.z)};
  return g;
}

ShapeGeometry BoxShape::Settings() const {
  ShapeGeometry g;
  g.kind = ShapeGeometry::Kind::Box;
  g.halfExtents = size;
  return g;
}

void BoxShape::VisitFields(FieldVisitor& v) {
  VisitCommon(v);
  v.Field("size", size);
}

ShapeGeometry SphereShape::WorldGeometry() const {
  const glm::vec3 s = AbsScale();
  ShapeGeometry g;
  g.kind = ShapeGeometry::Kind::Sphere;
  g.radius = Extent(radius * std::max({s.x, s.y, s.z}));
  return g;
}

ShapeGeometry SphereShape::Settings() const {
  ShapeGeometry g;
  g.kind = ShapeGeometry::Kind::Sphere;
  g.radius = radius;
  return g;
}

void SphereShape::VisitFields(FieldVisitor& v) {
  VisitCommon(v);
  v.Field("radius", radius);
}

ShapeGeometry CapsuleShape::WorldGeometry() const {
  const glm::vec3 s = AbsScale();
  // The enum value serves as an index into the scale vector, so the enumerators must stay in the
  // order X, Y, Z.
  const int along = static_cast<int>(axis);
  float across = 0.0f;
  for (int i = 0; i < 3; ++i)
    if (i != along) across = std::max(across, s[i]);
  ShapeGeometry g;
  g.kind = ShapeGeometry::Kind::Capsule;
  g.axis = axis;
  g.radius = Extent(radius * across);
  // The radius is settled first because it bounds the height. With radius 0.5, height 2 along Y
  // and scale (3, 1, 1), the radius becomes 1.5 and the height max(2, 3) = 3, a sphere.
  g.height = std::max(Extent(height * s[along]), 2.0f * g.radius);
  return g;
}

ShapeGeometry CapsuleShape::Settings() const {
  ShapeGeometry g;
  g.kind = ShapeGeometry::Kind::Capsule;
  g.axis = axis;
  g.radius = radius;
  g.height = height;
  return g;
}

void CapsuleShape::VisitFields(FieldVisitor& v) {
  VisitCommon(v);
  v.Field("radius", radius);
  v.Field("height", height);
  v.ReadOnly("axis", [&] { return AxisName(axis); });
}

}  // namespace platform
