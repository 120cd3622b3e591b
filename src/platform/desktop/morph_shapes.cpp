/*
 * Bends a primitive mesh with two eight-corner cages and blends between the two results by a
 * weight. BuildMorphMesh sends each vertex of the primitive through both cages, taking the
 * position from Apply and the normal from Jacobian by way of BentNormal, and stores the form at
 * weight 0 plus the differences. MorphPositionAt and MorphNormalAt turn such a vertex into its
 * form at a given weight. CheckMorph has to come first, because BuildMorphMesh does no checking of
 * its own.
 */
#include "platform/desktop/morph_shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/desktop/primitive_meshes.h"

namespace platform::desktop {

namespace {

// Normals transform by the cofactor matrix (det * inverse transpose), which
// stays defined when a cage flattens the mesh to zero thickness.
glm::vec3 BentNormal(const MorphCage& cage, glm::vec3 p, glm::vec3 normal) {
  const glm::mat3 j = cage.Jacobian(p);
  // With a cage flat in z, j[2] is zero and only the last column survives: normals along z still
  // come out right, while those in the xy plane become zero and take the fallback below.
  const glm::mat3 cofactor(glm::cross(j[1], j[2]), glm::cross(j[2], j[0]), glm::cross(j[0], j[1]));
  const glm::vec3 n = cofactor * normal;
  const float length = glm::length(n);
  // A cage squeezed to a line or a point makes all three cross products zero; dividing by that
  // length would give NaN, so the primitive's own normal is kept.
  return length > 1e-12f ? n / length : normal;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The Jacobian's determinant is a polynomial in the cube; its sign at a
// grid of points is a sound enough test for the hand-made cages it checks.
bool TurnedInsideOut(const MorphCage& cage) {
  constexpr int kSteps = 4;
  for (int x = 0; x <= kSteps; ++x)
    for (int y = 0; y <= kSteps; ++y)
      for (int z = 0; z <= kSteps; ++z) {
        // Five points per axis from -0.5 to 0.5 in steps of 0.25, 125 in all, so the cube's
        // corners and faces are tested too.
        const glm::vec3 p = glm::vec3(x, y, z) / static_cast<float>(kSteps) - 0.5f;
        // The small negative limit lets flattened cages pass, whose determinant is zero give or
        // take rounding.
        if (glm::determinant(cage.Jacobian(p)) < -1e-9f) return true;
      }
  return false;
}

}  // namespace

MorphCage MorphCage::Identity() { return Box(glm::vec3(-0.5f), glm::vec3(0.5f)); }

MorphCage MorphCage::Box(glm::vec3 min, glm::vec3 max) {
  MorphCage cage;
  // The bits of i choose the side per axis: corner 5 (binary 101) gets max.x, min.y, max.z. Apply
  // and Jacobian rely on this numbering.
  for (int i = 0; i < 8; ++i)
    cage.corners[static_cast<std::size_t>(i)] = {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
  return cage;
}

glm::vec3 MorphCage::Apply(glm::vec3 p) const {
  const glm::vec3 t = p + 0.5f;
  const auto c = [&](int i) { return corners[static_cast<std::size_t>(i)]; };
  // The digits in these names are the y and z sides: x10 is the edge at high y and low z, between
  // corners 2 and 3.
  const glm::vec3 x00 = glm::mix(c(0), c(1), t.x), x10 = glm::mix(c(2), c(3), t.x);
  const glm::vec3 x01 = glm::mix(c(4), c(5), t.x), x11 = glm::mix(c(6), c(7), t.x);
  return glm::mix(glm::mix(x00, x10, t.y), glm::mix(x01, x11, t.y), t.z);
}

glm::mat3 MorphCage::Jacobian(glm::vec3 p) const {
  const glm::vec3 t = p + 0.5f;
  const auto c = [&](int i) { return corners[static_cast<std::size_t>(i)]; };
  // The change along one axis: the edge vectors along it, weighed by the other two coordinates.
  const auto along = [&](int bit, float a, float b) {
    // The two remaining axis bits, lower one first: bit 2 gives 1 and 4. The callers must pass `a`
    // and `b` in that same order.
    const int other1 = bit == 1 ? 2 : 1, other2 = bit == 4 ? 2 : 4;
    glm::vec3 sum(0.0f);
    // Four parallel edges run along each axis. Their weights add up to 1, so the identity cage
    // yields the identity matrix.
    for (int k = 0; k < 4; ++k) {
      const int base = (k & 1 ? other1 : 0) | (k & 2 ? other2 : 0);
      const float w = (k & 1 ? a : 1.0f - a) * (k & 2 ? b : 1.0f - b);
      sum += w * (c(base | bit) - c(base));
    }
    return sum;
  };
  return glm::mat3(along(1, t.y, t.z), along(2, t.x, t.z), along(4, t.x, t.y));
}

Status CheckMorph(const MorphDef& def) {
  if (def.mesh == MeshKind::None) return Status::Error("a morph needs a mesh to bend");
  for (const MorphCage* cage : {&def.atZero, &def.atFull}) {
    const char* which = cage == &def.atZero ? "weight 0" : "weight 100";
    // This has to precede the inside-out test: a NaN determinant compares false there and would
    // pass.
    for (const glm::vec3& corner : cage->corners)
      if (!Finite(corner)) return Status::Error(std::string("a morph corner at ") + which + " is not a finite number");
    if (TurnedInsideOut(*cage)) return Status::Error(std::string("the morph's cage at ") + which + " turns inside out");
  }
  return Status::Ok();
}

MorphMeshData BuildMorphMesh(const MorphDef& def) {
  const MeshData base = BuildPrimitiveMesh(def.mesh);
  MorphMeshData mesh;
  // The vertices below keep the primitive's order, so its indices fit unchanged.
  mesh.indices = base.indices;
  mesh.vertices.reserve(base.vertices.size());
  for (const MeshVertex& v : base.vertices) {
    const glm::vec3 p0 = def.atZero.Apply(v.position), p1 = def.atFull.Apply(v.position);
    const glm::vec3 n0 = BentNormal(def.atZero, v.position, v.normal), n1 = BentNormal(def.atFull, v.position, v.normal);
    mesh.vertices.push_back({p0, n0, v.uv, p1 - p0, n1 - n0});
  }
  return mesh;
}

glm::vec3 MorphPositionAt(const MorphVertex& v, float weight) {
  return v.position + std::clamp(weight, 0.0f, 100.0f) / 100.0f * v.positionDelta;
}

glm::vec3 MorphNormalAt(const MorphVertex& v, float weight) {
  // The straight blend of two unit normals is shorter than 1: at weight 50, perpendicular ones
  // give about 0.71. Opposite ones cancel out there, and the normal at weight 0 is returned
  // instead.
  const glm::vec3 n = v.normal + std::clamp(weight, 0.0f, 100.0f) / 100.0f * v.normalDelta;
  const float length = glm::length(n);
  return length > 1e-6f ? n / length : v.normal;
}

}  // namespace platform::desktop
