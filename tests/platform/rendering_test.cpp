// Rendering state: when a renderer is drawn, and blend-shape weights.
#include "platform/media/rendering.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/scene/scene_json.h"

namespace platform {
namespace {

// Gives each test a loaded scene with a "Coverlet" under "Room", whose renderer has two named
// blend shapes. The renderer pointer is borrowed from the scene and is not deleted here.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder captures this to fill in renderer, which stays null until the scene has been
    // built by the load below.
    engine.SetSceneList({{0, "Room", [this](Engine& e) {
                            SceneObject& room = e.CreateObject("Room");
                            renderer = &e.CreateObject("Coverlet", &room).Add<Renderer>();
                            renderer->blendShapes = {"Pulled", "Wrinkled"};
                          }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  Engine engine;
  Renderer* renderer = nullptr;
};

TEST_F(RendererTest, VisibleFollowsObjectActivityAndTheEnabledFlag) {
  struct Case {
    const char* what;
    bool parentActive, selfActive, enabled, visible;
  };
  // After the fully visible case, each row turns off one condition, showing that any one of them
  // hides the renderer. Each row sets all three flags, so nothing carries over from the row
  // before.
  for (const Case c : {Case{"shown", true, true, true, true}, Case{"disabled", true, true, false, false},
                       Case{"object hidden", true, false, true, false},
                       Case{"parent hidden", false, true, true, false}}) {
    SCOPED_TRACE(c.what);
    SceneObject& object = renderer->object();
    object.parent()->SetActive(c.parentActive);
    object.SetActive(c.selfActive);
    renderer->SetEnabled(c.enabled);
    EXPECT_EQ(renderer->visible(), c.visible);
  }
  SceneObject& original = engine.CreateTemplate("Explosion");
  Renderer& dormant = original.Add<Renderer>();
  EXPECT_FALSE(dormant.visible()) << "templates are never drawn";
  EXPECT_TRUE(engine.Copy(original, {}, {}).Get<Renderer>()->visible()) << "their copies are";
}

TEST_F(RendererTest, BlendShapeWeightsAreClampedAndExistOnlyForNamedShapes) {
  EXPECT_EQ(renderer->GetBlendShapeWeight(0), 0.0f) << "never set";
  EXPECT_TRUE(renderer->SetBlendShapeWeight(0, 37.5f));
  // Weights run from 0 to 100. Out-of-range numbers are accepted and clamped, so the setter still
  // returns true: 250 is stored as 100, and -5 below as 0.
  EXPECT_TRUE(renderer->SetBlendShapeWeight(1, 250.0f));
  EXPECT_EQ(renderer->GetBlendShapeWeight(0), 37.5f);
  EXPECT_EQ(renderer->GetBlendShapeWeight(1), 100.0f);
  EXPECT_TRUE(renderer->SetBlendShapeWeight(1, -5.0f));
  EXPECT_EQ(renderer->GetBlendShapeWeight(1), 0.0f);

  // Two names make 0 and 1 the valid indices; -1 and 2 are the nearest ones outside. Setting there
  // fails, and reading gives 0.
  for (int index : {-1, 2}) {
    EXPECT_FALSE(renderer->SetBlendShapeWeight(index, 10.0f)) << index;
    EXPECT_EQ(renderer->GetBlendShapeWeight(index), 0.0f) << index;
  }
  // NaN cannot be clamped to a meaningful weight, so it is refused and the 37.5 set earlier stays.
  EXPECT_FALSE(renderer->SetBlendShapeWeight(0, std::nanf("")));
  EXPECT_EQ(renderer->GetBlendShapeWeight(0), 37.5f) << "a rejected weight changes nothing";
  EXPECT_EQ(renderer->BlendShapeIndex("Wrinkled"), 1);
  EXPECT_EQ(renderer->BlendShapeIndex("Torn"), -1);
}

TEST_F(RendererTest, InspectionShowsMaterialAndWeights) {
  renderer->material = Material{"eye_2", {0.54f, 0.54f, 0.54f, 1.0f}};
  renderer->SetBlendShapeWeight(0, 100.0f);
  std::string error;
  EXPECT_EQ(ResolveFieldPath(engine, "Coverlet.Renderer.mainTexture", error), Json("eye_2")) << error;
  // 0.54f widened to double is about 0.54000002, so this equality needs the conversion or the
  // comparison to even out the difference.
  EXPECT_EQ(ResolveFieldPath(engine, "Coverlet.Renderer.color.0", error), Json(0.54)) << error;
  EXPECT_EQ(ResolveFieldPath(engine, "Coverlet.Renderer.blendShapes.0.weight", error), Json(100.0)) << error;
}

}  // namespace
}  // namespace platform
