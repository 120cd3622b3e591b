// The built-in shapes: their size, and triangles that face outward.
#include "platform/desktop/primitive_meshes.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

struct ShapeCase {
  MeshKind kind;
  glm::vec3 extent;  // full size along x, y, z
};

TEST(PrimitiveMesh, HasItsDocumentedSizeAndFacesOutward) {
  const ShapeCase cases[] = {
      {MeshKind::Box, {1, 1, 1}},      {MeshKind::Sphere, {1, 1, 1}}, {MeshKind::Capsule, {0.5f, 1, 0.5f}},
      {MeshKind::Cylinder, {1, 1, 1}}, {MeshKind::Quad, {1, 1, 0}},   {MeshKind::Bead, {1, 1, 1}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(MeshKindName(c.kind));
    const MeshData mesh = BuildPrimitiveMesh(c.kind);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis] - lo[axis], c.extent[axis], 1e-4f);
      EXPECT_NEAR(hi[axis] + lo[axis], 0.0f, 1e-4f) << "centred on the origin";
    }
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
      const MeshVertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                       &d = mesh.vertices[mesh.indices[i + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      const glm::vec3 centre = (a.position + b.position + d.position) / 3.0f;
      // Convex shapes: counter-clockwise from outside means the face normal points away from the centre.
      if (c.kind == MeshKind::Quad)
        EXPECT_LT(face.z, 0.0f) << "a quad's front faces -z";
      else
        EXPECT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3;
      EXPECT_GT(glm::dot(face, a.normal), 0.0f) << "normals agree with the winding";
    }
  }
  EXPECT_TRUE(BuildPrimitiveMesh(MeshKind::None).indices.empty());
  EXPECT_LT(BuildPrimitiveMesh(MeshKind::Bead).vertices.size() * 4,
            BuildPrimitiveMesh(MeshKind::Sphere).vertices.size())
      << "a bead is the cheap sphere";
}

TEST(PrimitiveMesh, QuadShowsItsPictureUprightToACameraLookingAlongZ) {
  // Seen along +z with x right and y up, the picture's bottom-left is at (-x, -y).
  for (const MeshVertex& v : BuildPrimitiveMesh(MeshKind::Quad).vertices)
    EXPECT_EQ(v.uv, glm::vec2(v.position.x + 0.5f, v.position.y + 0.5f));
}

}  // namespace
}  // namespace platform::desktop
