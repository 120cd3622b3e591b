#pragma once
// Morph shapes: how a built-in mesh bends with one of its Renderer's blend
// shapes. The engine's Renderer names blend shapes and weighs them 0..100
// but holds no geometry; a MorphDef gives such a name a form, as data, so
// the renderer knows no game's shapes: the game hands its defs to
// SceneRenderer::AddMorph once at start.
//
// A cage says where the eight corners of the mesh's unit cube
// [-0.5, 0.5]^3 go, in the object's local units (before its scale); every
// vertex follows trilinearly, so a Box becomes any hexahedron and a Sphere
// inside the cube bends smoothly with it. Normals follow the bent surface.
// A def holds the cage at weight 0 and the cage at weight 100; in between
// every vertex moves on a straight line, weight / 100 of the way.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/status.h"
#include "platform/media/rendering.h"

namespace platform::desktop {

struct MorphCage {
  // Corner i sits at x = bit 0, y = bit 1, z = bit 2 of i (0: -0.5, 1: +0.5
  // of the unit cube), in local units; finite.
  std::array<glm::vec3, 8> corners{};

  // The cage that leaves the mesh as it is.
  static MorphCage Identity();
  // The unit cube stretched onto the axis-aligned box from `min` to `max`.
  static MorphCage Box(glm::vec3 min, glm::vec3 max);
  // Where the unit-cube point `p` goes (trilinear; outside the cube it extrapolates).
  glm::vec3 Apply(glm::vec3 p) const;
  // d Apply / d p at `p`: column k is the change along local axis k.
  glm::mat3 Jacobian(glm::vec3 p) const;
};

struct MorphDef {
  MeshKind mesh = MeshKind::Box;           // the primitive it bends; Renderers of other meshes ignore it
  MorphCage atZero = MorphCage::Identity();  // the form at weight 0
  MorphCage atFull = MorphCage::Identity();  // the form at weight 100
};

// A vertex of a morphed mesh: its form at weight 0, and the change to weight 100.
struct MorphVertex {
  glm::vec3 position{0.0f};       // at weight 0
  glm::vec3 normal{0.0f, 0.0f, -1.0f};  // at weight 0, unit length
  glm::vec2 uv{0.0f};              // the primitive's, unchanged by the morph
  glm::vec3 positionDelta{0.0f};   // position at weight 100 minus position at weight 0
  glm::vec3 normalDelta{0.0f};     // unit normal at weight 100 minus normal at weight 0
};

struct MorphMeshData {
  std::vector<MorphVertex> vertices;
  std::vector<std::uint16_t> indices;  // three per triangle, the primitive's winding
};

// Ok, or why `def` cannot be drawn: no mesh (MeshKind::None), a corner that
// is not finite, or a cage turned inside out somewhere in the cube (it
// would show the mesh's inside). Flattening to zero thickness is allowed.
Status CheckMorph(const MorphDef& def);
// The primitive of `def` bent by both cages; `def` must pass CheckMorph.
MorphMeshData BuildMorphMesh(const MorphDef& def);
// One vertex at `weight` (0..100, clamped) as the vertex shader blends it:
// position, and normal (unit length). For tests and picking.
glm::vec3 MorphPositionAt(const MorphVertex& v, float weight);
glm::vec3 MorphNormalAt(const MorphVertex& v, float weight);

}  // namespace platform::desktop
