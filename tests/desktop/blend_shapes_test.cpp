// Blend shapes as morphs: the cage arithmetic, the bent meshes' normals,
// which defs are refused, and, drawn headless, a weight moving the box's
// silhouette where the cages say.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "gl_rig.h"
#include "platform/desktop/morph_shapes.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/desktop/primitive_meshes.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"

namespace platform::desktop {
namespace {

// A cage that tapers the box towards +y and shears it along z: every face
// stays flat, none stays parallel to the axes.
MorphCage Tapered() {
  MorphCage cage;
  for (int i = 0; i < 8; ++i) {
    const float x = i & 1 ? 0.5f : -0.5f, y = i & 2 ? 0.5f : -0.5f, z = i & 4 ? 0.5f : -0.5f;
    const float narrow = y > 0.0f ? 0.6f : 1.4f;
    cage.corners[static_cast<std::size_t>(i)] = {x * narrow, y * 0.3f, z * narrow + 0.4f * y};
  }
  return cage;
}

TEST(MorphCage, MapsItsCornersAndDerivesLikeFiniteDifferences) {
  const MorphCage box = MorphCage::Box({-1.0f, 0.0f, 2.0f}, {3.0f, 0.5f, 2.5f});
  EXPECT_EQ(box.Apply({0.5f, -0.5f, 0.5f}), glm::vec3(3.0f, 0.0f, 2.5f));
  EXPECT_LT(glm::length(MorphCage::Identity().Apply({0.1f, -0.2f, 0.3f}) - glm::vec3(0.1f, -0.2f, 0.3f)), 1e-6f);

  MorphCage twisted = Tapered();
  twisted.corners[7] += glm::vec3(0.3f, -0.2f, 0.1f);  // one corner off its plane: no face stays flat
  for (const glm::vec3 p : {glm::vec3(0.0f), glm::vec3(0.3f, -0.4f, 0.1f), glm::vec3(-0.5f, 0.5f, 0.5f)}) {
    const glm::mat3 j = twisted.Jacobian(p);
    constexpr float h = 1e-3f;
    for (int axis = 0; axis < 3; ++axis) {
      glm::vec3 step(0.0f);
      step[axis] = h;
      const glm::vec3 numeric = (twisted.Apply(p + step) - twisted.Apply(p - step)) / (2.0f * h);
      EXPECT_LT(glm::length(numeric - j[axis]), 1e-3f) << "axis " << axis << " at " << p.x << "," << p.y << "," << p.z;
    }
  }
}

TEST(MorphMesh, NormalsStayOnTheBentSurfaceAndTheWindingOutward) {
  MorphDef def;
  def.atZero = Tapered();
  def.atFull = MorphCage::Box({0.2f, -0.5f, -0.5f}, {0.5f, 1.5f, 0.5f});
  const MorphMeshData mesh = BuildMorphMesh(def);
  ASSERT_EQ(mesh.indices, BuildPrimitiveMesh(MeshKind::Box).indices);
  for (float weight : {0.0f, 50.0f, 100.0f}) {
    SCOPED_TRACE(weight);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const MorphVertex* v[3] = {&mesh.vertices[mesh.indices[i]], &mesh.vertices[mesh.indices[i + 1]],
                                 &mesh.vertices[mesh.indices[i + 2]]};
      const glm::vec3 a = MorphPositionAt(*v[0], weight);
      const glm::vec3 face = glm::normalize(glm::cross(MorphPositionAt(*v[1], weight) - a, MorphPositionAt(*v[2], weight) - a));
      for (const MorphVertex* corner : v) {
        const glm::vec3 n = MorphNormalAt(*corner, weight);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // Both end forms have flat faces, so there the normal is the face's own.
        EXPECT_GT(glm::dot(n, face), weight == 50.0f ? 0.5f : 0.9999f) << "triangle " << i / 3;
      }
    }
  }
}

TEST(MorphMesh, RefusesDefsItCannotDraw) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    MorphDef def;
    bool ok;
  };
  Case cases[] = {
      {"a plain def", MorphDef{}, true},
      {"flattened to nothing", {MeshKind::Box, MorphCage::Identity(), MorphCage::Box({-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f})}, true},
      {"no mesh", {MeshKind::None, MorphCage::Identity(), MorphCage::Identity()}, false},
      {"a corner not a number", {MeshKind::Sphere, MorphCage::Identity(), MorphCage::Identity()}, false},
      {"mirrored", {MeshKind::Box, MorphCage::Box({0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}), MorphCage::Identity()}, false},
      {"one corner pushed through the box", {MeshKind::Box, MorphCage::Identity(), MorphCage::Identity()}, false},
  };
  cases[3].def.atFull.corners[5].y = nan;
  cases[5].def.atFull.corners[7] = {-0.9f, -0.9f, -0.9f};
  for (const Case& c : cases) {
    const Status s = CheckMorph(c.def);
    EXPECT_EQ(s.ok(), c.ok) << c.what << ": " << s.message();
    if (!c.ok) {
      EXPECT_FALSE(s.message().empty()) << c.what;
    }
  }
}

// ---------------------------------------------------------------- drawn

constexpr int kWidth = 320, kHeight = 240;
const glm::vec4 kBackground{0.1f, 0.1f, 0.3f, 1.0f};
// Weight 0: only the right quarter of the box; weight 100: the whole box.
const MorphCage kQuarter = MorphCage::Box({0.25f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});

// Weight 0: the box as it is; weight 100: stretched to x = 8 (local units).
const MorphCage kReach = MorphCage::Box({-0.5f, -0.5f, -0.5f}, {8.0f, 0.5f, 0.5f});

// With the morphs "Test_Unfold" and "Test_Reach" on the box.
test_support::GlRig& MorphRig() {
  static test_support::GlRig& rig =
      test_support::LastingGlRig(kWidth, kHeight, GlRequest::CoreThenEs, [](SceneRenderer& renderer) {
        if (Status s = renderer.AddMorph("Test_Unfold", {MeshKind::Box, kQuarter, MorphCage::Identity()}); !s) return s;
        return renderer.AddMorph("Test_Reach", {MeshKind::Box, MorphCage::Identity(), kReach});
      });
  return rig;
}

class BlendShapeDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_ = &MorphRig();
    if (!rig_->ready()) GTEST_SKIP() << "no OpenGL context: " << rig_->problem.message();
    EngineSetup setup;
    setup.screenWidth = kWidth;
    setup.screenHeight = kHeight;
    engine_ = std::make_unique<Engine>(std::move(setup));
    SceneObject& eye = engine_->CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    camera_ = &eye.Add<Camera>();
    camera_->backgroundColor = kBackground;
  }
  Renderer& Box(const std::string& name, glm::vec3 position, std::vector<std::string> shapes) {
    SceneObject& o = engine_->CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto& r = o.Add<Renderer>();
    r.material.color = {1.0f, 0.8f, 0.2f, 1.0f};
    r.blendShapes = std::move(shapes);
    return r;
  }
  Picture Draw() {
    engine_->RunFrame(1.0f / 60.0f);
    return rig_->gl->Draw(*engine_);
  }
  static bool Covered(const Picture& shot, int x, int y) {
    const glm::u8vec4 p = shot.AtScreen(x, y);
    return std::abs(p.r - 26) + std::abs(p.g - 26) + std::abs(p.b - 77) > 40;
  }
  // The first covered column of row `y`, scanning from the left; -1 if none.
  static int LeftEdge(const Picture& shot, int y) {
    for (int x = 0; x < kWidth; ++x)
      if (Covered(shot, x, y)) return x;
    return -1;
  }
  // The leftmost pixel column where the camera sees the box's local edge
  // through `x` (front or back, whichever perspective pushes outward).
  float SeenX(const Renderer& r, float x) const {
    const auto seen = [&](float z) { return camera_->WorldToScreenPoint(r.transform().TransformPoint({x, 0.0f, z})).x; };
    return std::min(seen(-0.5f), seen(0.5f));
  }

  test_support::GlRig* rig_ = nullptr;
  std::unique_ptr<Engine> engine_;
  Camera* camera_ = nullptr;
};

TEST_F(BlendShapeDrawingTest, WeightMovesTheSilhouetteBetweenTheTwoCages) {
  Renderer& box = Box("Blanket", {0.0f, 0.0f, 5.0f}, {"Other", "Test_Unfold"});
  const int row = kHeight / 2;
  const float rightEdge = camera_->WorldToScreenPoint(box.transform().TransformPoint({0.5f, 0.0f, -0.5f})).x;
  for (float weight : {0.0f, 50.0f, 100.0f}) {
    SCOPED_TRACE(weight);
    ASSERT_TRUE(box.SetBlendShapeWeight(1, weight));
    const Picture shot = Draw();
    EXPECT_EQ(rig_->gl->renderer().lastFrame().morphed, 1);
    // The left edge moves from the cage at 0 (x 0.25) to the one at 100 (x -0.5).
    const float left = -0.5f + (0.25f + 0.5f) * (1.0f - weight / 100.0f);
    EXPECT_NEAR(LeftEdge(shot, row), SeenX(box, left), 2.0f);
    EXPECT_TRUE(Covered(shot, static_cast<int>(rightEdge) - 3, row)) << "the right end stays";
    EXPECT_FALSE(Covered(shot, static_cast<int>(rightEdge) + 3, row));
  }
}

// The camera's view ends near x = -3.5 at the box's depth: the box itself lies
// wholly outside it, but its morphed form reaches in and must be drawn.
TEST_F(BlendShapeDrawingTest, AMorphReachingIntoTheViewIsDrawnThoughItsPrimitiveLiesOutside) {
  Renderer& box = Box("Reaching", {-12.0f, 0.0f, 5.0f}, {"Test_Reach"});
  ASSERT_TRUE(box.SetBlendShapeWeight(0, 100.0f));
  const Picture shot = Draw();
  EXPECT_EQ(rig_->gl->renderer().lastFrame().meshes, 1);
  EXPECT_EQ(LeftEdge(shot, kHeight / 2), 0) << "the stretched box covers the left of the view";
  ASSERT_TRUE(box.SetBlendShapeWeight(0, 0.0f));
  EXPECT_EQ(LeftEdge(Draw(), kHeight / 2), -1) << "unstretched it lies outside";
}

TEST_F(BlendShapeDrawingTest, OnlyAShapeWithAMorphForItsMeshBendsIt) {
  Renderer& unknown = Box("Unknown", {0.0f, 1.2f, 6.0f}, {"Not_Registered"});
  Renderer& none = Box("NoShapes", {0.0f, -1.2f, 6.0f}, {});
  Renderer& sphere = Box("Sphere", {0.0f, 0.0f, 6.0f}, {"Test_Unfold"});
  sphere.mesh = MeshKind::Sphere;
  unknown.SetBlendShapeWeight(0, 0.0f);
  // A morph of a name on another mesh: the sphere is no box, so nothing bends it.
  const Picture shot = Draw();
  EXPECT_EQ(rig_->gl->renderer().lastFrame().morphed, 0);
  for (const Renderer* r : {&unknown, &none}) {
    const glm::vec3 centre = camera_->WorldToScreenPoint(r->transform().position());
    EXPECT_NEAR(LeftEdge(shot, static_cast<int>(centre.y)), SeenX(*r, -0.5f), 2.0f) << r->object().name();
  }
  const glm::vec3 middle = camera_->WorldToScreenPoint(sphere.transform().position());
  EXPECT_TRUE(Covered(shot, static_cast<int>(middle.x) - 20, static_cast<int>(middle.y))) << "the whole sphere shows";
}

TEST_F(BlendShapeDrawingTest, RefusedMorphsChangeNothing) {
  Renderer& box = Box("Blanket", {0.0f, 0.0f, 5.0f}, {"Test_Unfold"});
  box.SetBlendShapeWeight(0, 0.0f);
  MorphDef bad{MeshKind::Box, MorphCage::Identity(), MorphCage::Identity()};
  bad.atZero.corners[0].x = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(rig_->gl->renderer().AddMorph("Test_Unfold", bad));
  EXPECT_FALSE(rig_->gl->renderer().AddMorph("", MorphDef{}));
  const Picture shot = Draw();
  EXPECT_NEAR(LeftEdge(shot, kHeight / 2), SeenX(box, 0.25f), 2.0f) << "the earlier morph still holds";
}

}  // namespace
}  // namespace platform::desktop
