#pragma once
// The built-in shapes of rendering.h as triangle meshes, made once by the
// renderer. Sizes (local units, around the origin):
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Bead      diameter 1, a sphere of 12 segments and 8 rings (Sphere: 32 and 16)
//   Capsule   1 tall along y (caps included), diameter 0.5
//   Cylinder  1 tall along y, diameter 1, closed by two caps
//   Quad      1 x 1 in the xy plane, its front facing -z (seen by a camera
//             looking along +z, with its texture upright and unmirrored)
//   None      no triangles
// Triangles wind counter-clockwise seen from outside: (b - a) x (c - a)
// points along the outward normal (camera.h says how to draw them).
// Texture coordinates have (0, 0) at the picture's bottom-left; each box
// face shows the whole picture upright seen from outside.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/media/rendering.h"

namespace platform::desktop {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 0.0f, -1.0f};  // unit length, outward
  glm::vec2 uv{0.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // three per triangle
};

MeshData BuildPrimitiveMesh(MeshKind kind);

}  // namespace platform::desktop
