#include "platform/desktop/primitive_meshes.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace platform::desktop {

namespace {

// How finely a round body is cut.
struct Cuts {
  int segments;  // around the y axis
  int rings;     // pole to pole on a sphere, even
};
constexpr Cuts kFine{32, 16};
constexpr Cuts kBead{12, 8};

std::uint16_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
  mesh.vertices.push_back({position, glm::normalize(normal), uv});
  return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
}

// Adds a triangle turned so that it winds counter-clockwise seen from the
// side its vertex normals point to; degenerate triangles (at poles) are dropped.
void AddTriangle(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  const MeshVertex& va = mesh.vertices[a];
  const MeshVertex& vb = mesh.vertices[b];
  const MeshVertex& vc = mesh.vertices[c];
  const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(face, face) < 1e-12f) return;
  const bool flipped = glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f;
  mesh.indices.insert(mesh.indices.end(), {a, flipped ? c : b, flipped ? b : c});
}

void AddQuad(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  AddTriangle(mesh, a, b, c);
  AddTriangle(mesh, a, c, d);
}

// One flat face: centre at normal * 0.5, spanned by `right` and `up` as seen from outside.
void AddFace(MeshData& mesh, glm::vec3 normal, glm::vec3 up) {
  const glm::vec3 right = glm::cross(normal, up);
  const glm::vec3 centre = normal * 0.5f;
  const auto corner = [&](float r, float u) {
    return AddVertex(mesh, centre + right * r + up * u, normal, {0.5f + r, 0.5f + u});
  };
  AddQuad(mesh, corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f));
}

MeshData Box() {
  MeshData mesh;
  const glm::vec3 up(0, 1, 0), forward(0, 0, 1);
  AddFace(mesh, {0, 0, -1}, up);
  AddFace(mesh, {0, 0, 1}, up);
  AddFace(mesh, {1, 0, 0}, up);
  AddFace(mesh, {-1, 0, 0}, up);
  AddFace(mesh, {0, 1, 0}, forward);
  AddFace(mesh, {0, -1, 0}, forward);
  return mesh;
}

MeshData Quad() {
  MeshData mesh;
  const glm::vec3 n(0, 0, -1);
  const auto v = [&](float x, float y) { return AddVertex(mesh, {x, y, 0.0f}, n, {x + 0.5f, y + 0.5f}); };
  AddQuad(mesh, v(-0.5f, -0.5f), v(0.5f, -0.5f), v(0.5f, 0.5f), v(-0.5f, 0.5f));
  return mesh;
}

// A sphere of `radius` whose upper half is lifted by `stretch` and lower
// half lowered by it: a sphere at 0, a capsule above. The band between the
// halves is a cylinder wall.
MeshData RoundBody(float radius, float stretch, Cuts cuts = kFine) {
  const int segments = cuts.segments, rings = cuts.rings;
  MeshData mesh;
  const float totalHeight = 2.0f * (radius + stretch);
  const int half = rings / 2;
  // Ring rows from the top pole to the bottom; the equator appears twice
  // (once per half) so the band between them gets its own quads.
  std::vector<std::uint16_t> rowStart;
  for (int row = 0; row <= rings + 1; ++row) {
    const int ring = row <= half ? row : row - 1;
    const float lat = glm::pi<float>() * (0.5f - static_cast<float>(ring) / static_cast<float>(rings));
    const float lift = row <= half ? stretch : -stretch;
    rowStart.push_back(static_cast<std::uint16_t>(mesh.vertices.size()));
    for (int s = 0; s <= segments; ++s) {
      const float lon = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n(std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon));
      const glm::vec3 p = n * radius + glm::vec3(0.0f, lift, 0.0f);
      const float v = (p.y + totalHeight * 0.5f) / totalHeight;
      AddVertex(mesh, p, n, {static_cast<float>(s) / static_cast<float>(segments), v});
    }
  }
  for (std::size_t row = 0; row + 1 < rowStart.size(); ++row)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint16_t>(rowStart[row] + s);
      const auto b = static_cast<std::uint16_t>(rowStart[row + 1] + s);
      AddQuad(mesh, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(b + 1), b);
    }
  return mesh;
}

MeshData Cylinder() {
  const int segments = kFine.segments;
  MeshData mesh;
  const float r = 0.5f;
  for (int s = 0; s < segments; ++s) {
    const auto at = [&](int i) {
      const float lon = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
      return glm::vec3(std::sin(lon), 0.0f, -std::cos(lon));
    };
    const glm::vec3 n0 = at(s), n1 = at(s + 1);
    const float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
    AddQuad(mesh, AddVertex(mesh, n0 * r + glm::vec3(0, -0.5f, 0), n0, {u0, 0.0f}),
            AddVertex(mesh, n1 * r + glm::vec3(0, -0.5f, 0), n1, {u1, 0.0f}),
            AddVertex(mesh, n1 * r + glm::vec3(0, 0.5f, 0), n1, {u1, 1.0f}),
            AddVertex(mesh, n0 * r + glm::vec3(0, 0.5f, 0), n0, {u0, 1.0f}));
    for (float y : {0.5f, -0.5f}) {
      const glm::vec3 n(0.0f, y * 2.0f, 0.0f);
      const auto disc = [&](glm::vec3 p) { return glm::vec2(0.5f + p.x, 0.5f - p.z); };
      const glm::vec3 c(0, y, 0), p0 = n0 * r + c, p1 = n1 * r + c;
      AddTriangle(mesh, AddVertex(mesh, c, n, disc(c)), AddVertex(mesh, p0, n, disc(p0)),
                  AddVertex(mesh, p1, n, disc(p1)));
    }
  }
  return mesh;
}

}  // namespace

MeshData BuildPrimitiveMesh(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return Box();
    case MeshKind::Sphere: return RoundBody(0.5f, 0.0f);
    case MeshKind::Capsule: return RoundBody(0.25f, 0.25f);
    case MeshKind::Quad: return Quad();
    case MeshKind::Cylinder: return Cylinder();
    case MeshKind::Bead: return RoundBody(0.5f, 0.0f, kBead);
    case MeshKind::None: break;
  }
  return {};
}

}  // namespace platform::desktop
