// The scene kit: buttons that a tap ray hits over their whole extent with
// captions of one size whatever the stretch, forms with their panel behind,
// the camera's view, the screen cover and the frame names.
#include "platform/scene/scene_kit.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/check.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/shapes3d.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

// Builds what `build` makes as the active scene (scene 0) of a fresh engine.
class SceneKitTest : public ::testing::Test {
 public:
  // May be called repeatedly in one test: each call replaces the scene list and loads scene 0
  // again on the same engine, so look objects up anew afterwards. A failed ASSERT_TRUE returns
  // from Build only, not from the calling test.
  void Build(std::function<void(Engine&)> build) {
    engine.SetSceneList({{0, "Kit", std::move(build)}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  // The object of the nearest shape a ray along +z from z = -50 at (x, y) meets; null for none.
  SceneObject* HitAlongZ(float x, float y) {
    auto& physics = engine.Use<Physics3D>();
    // Brings the physics shapes up to date with the transforms set while building; without it the
    // ray could test old positions.
    physics.SyncTransforms();
    const auto hit = physics.Raycast({x, y, -50.0f}, {0.0f, 0.0f, 1.0f});
    return hit ? hit->object.get() : nullptr;
  }

  Engine engine;
};

// A component a button can carry, standing for a game's press effect.
class PressProbe : public ComponentOf<PressProbe> {
 public:
  static constexpr std::string_view kTypeName = "SceneKitPressProbe";
  void VisitFields(FieldVisitor&) override {}
};

TEST_F(SceneKitTest, AWorldButtonIsHitOverItsWholeExtentAndItsCaptionKeepsItsSize) {
  // The uneven size makes inherited stretch visible: a caption that took it over would appear four
  // times as wide as intended.
  const glm::vec3 size{4.0f, 1.0f, 1.0f};
  const struct {
    const char* layout;
    bool stretched;
  } cases[] = {{"stretched", true}, {"picture child", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    PressProbe* probe = nullptr;
    Build([&](Engine& e) {
      SceneObject& form = e.CreateObject("form");
      form.transform().SetLocalPosition({10.0f, 5.0f, 0.0f});
      // The returned component is kept so that the test can check below that it sits on the button
      // object itself and not on a child.
      probe = &CreateWorldButton<PressProbe>(e, {.name = "go",
                                                 .parent = &form,
                                                 .at = {1.0f, 0.0f, 0.0f},
                                                 .size = size,
                                                 .stretched = c.stretched,
                                                 .picture = "button",
                                                 .color = {0.2f, 0.8f, 0.4f, 1.0f},
                                                 .caption = "GO",
                                                 .captionSize = 0.5f});
    });
    SceneObject* button = engine.Find("form/go");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(&probe->object(), button);

    // The tap ray meets the button up to its edges and not beyond them.
    const float edge = 11.0f + size.x / 2.0f, top = 5.0f + size.y / 2.0f;
    // The form at (10, 5) plus the offset (1, 0) puts the centre at (11, 5). Half of 4 by 1 gives
    // edge = 13 and top = 5.5, so (12.95, 5.45) hits while (13.05, 5) and (11, 5.55) miss.
    EXPECT_EQ(HitAlongZ(edge - 0.05f, top - 0.05f), button);
    EXPECT_EQ(HitAlongZ(edge + 0.05f, 5.0f), nullptr);
    EXPECT_EQ(HitAlongZ(11.0f, top + 0.05f), nullptr);

    // The sprite spans the size in the world; the caption stands unstretched before it.
    const Renderer* sprite = nullptr;
    // The sprite may sit on the button or on its picture child, depending on the layout. Find
    // gives null for a child that does not exist, hence the test of o.
    for (SceneObject* o : {button, engine.Find("form/go/go_picture")})
      if (o && o->Get<Renderer>()) sprite = o->Get<Renderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->object().transform().lossyScale(), size);
    EXPECT_EQ(sprite->material.color, (glm::vec4{0.2f, 0.8f, 0.4f, 1.0f}));
    const SceneObject* caption = engine.Find("form/go/go_caption");
    ASSERT_NE(caption, nullptr);
    // Lossy scale includes the parents' scales. Under a button scaled by 4 in x, the caption needs
    // a local x scale of 0.25 to come out at 1.
    const glm::vec3 seen = caption->transform().lossyScale();
    EXPECT_NEAR(seen.x, 1.0f, 1e-6f);
    EXPECT_NEAR(seen.y, 1.0f, 1e-6f);
    // The view looks along +z, so the smaller z is nearer and the caption is not hidden by the
    // sprite.
    EXPECT_LT(caption->transform().position().z, sprite->object().transform().position().z);
    EXPECT_EQ(caption->Get<Text3D>()->characterSize, 0.5f);
  }
}

TEST_F(SceneKitTest, AButtonWithoutACaptionHasNoCaptionChild) {
  Build([](Engine& e) { CreateWorldButton(e, {.name = "pause", .size = {1.2f, 1.2f, 1.0f}, .picture = "pause"}); });
  // Having no children at all also rules out a picture child, so this shows the default layout as
  // well. The hit at 0.55 lies just inside the half size of 0.6.
  EXPECT_TRUE(engine.Find("pause")->children().empty());
  EXPECT_EQ(HitAlongZ(0.55f, 0.55f), engine.Find("pause"));
}

TEST_F(SceneKitTest, AFormsPanelIsNamedAfterItUnlessNamedAndLiesBehindItsContents) {
  // An empty panelName yields the form's name plus "_panel"; any other name is used as it stands.
  const struct {
    const char* panelName;
    const char* want;
  } cases[] = {{"", "menu/menu_panel"}, {"Menu Panel", "menu/Menu Panel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    Build([&](Engine& e) {
      SceneObject& form = CreatePanelForm(e, {.form = {.name = "menu", .at = {0.0f, 0.0f, -5.0f}},
                                              .panelName = c.panelName,
                                              .panel = "panel",
                                              .panelSize = {8.0f, 6.0f}});
      // The caption hangs on the form, not on the panel, so the panel's 8 by 6 scale does not
      // stretch it. Its z is relative to the form: -5 - 0.05 = -5.05, which the panel must lie
      // behind.
      CreateCaption(e, {.name = "title", .parent = &form, .at = {0.0f, 2.0f, -0.05f}, .text = "PAUSED"});
    });
    const SceneObject* panel = engine.Find(c.want);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform().lossyScale(), (glm::vec3{8.0f, 6.0f, 1.0f}));
    EXPECT_EQ(panel->Get<Renderer>()->material.mainTexture, "panel");
    EXPECT_GT(panel->transform().position().z, engine.Find("menu/title")->transform().position().z);
  }
}

TEST_F(SceneKitTest, TheCameraIsTheMainOneAndShowsWhatItsSettingsSay) {
  // A point at the top of the view, 20 units ahead, lands on the screen's top edge.
  const struct {
    const char* kind;
    CameraDef def;
    // The world point expected at the top edge. Orthographic size is half the view height, so 2 +
    // 4 = 6; a 90 degree field of view at distance 20 gives 2 + 20 * tan(45°) = 22.
    glm::vec3 topCentre;
  } cases[] = {
      {"orthographic",
       {.name = "cam", .at = {3.0f, 2.0f, -20.0f}, .orthographic = true, .orthographicSize = 4.0f},
       {3.0f, 6.0f, 0.0f}},
      {"perspective", {.name = "cam", .at = {3.0f, 2.0f, -20.0f}, .fieldOfView = 90.0f}, {3.0f, 22.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Camera* made = nullptr;
    Build([&](Engine& e) { made = &CreateCamera(e, c.def); });
    ASSERT_EQ(Camera::Main(engine), made);
    const glm::vec3 seen = made->WorldToScreenPoint(c.topCentre);
    // On the 1280 by 720 screen the middle column is x = 640. Screen y grows upwards, so the top
    // edge is 720, and z holds the distance ahead of the camera.
    EXPECT_NEAR(seen.x, 640.0f, 0.01f);
    EXPECT_NEAR(seen.y, 720.0f, 0.01f);
    EXPECT_NEAR(seen.z, 20.0f, 0.01f);
  }
}

TEST_F(SceneKitTest, AScreenCoverFillsTheScreenAndTakesTapsWithItsLabelCentred) {
  Build([](Engine& e) {
    SceneObject& canvas = e.CreateObject("hud");
    canvas.Add<UiCanvas>();
    CreateScreenCover(e, {.name = "Loading", .parent = &canvas, .labelName = "Loading_Text", .text = "..."});
    // With alpha 0 this cover is invisible but still takes taps, and without a text it gets no
    // label child.
    CreateScreenCover(e, {.name = "Flash", .parent = &canvas, .color = {1.0f, 1.0f, 1.0f, 0.0f}});
  });
  SceneObject& loading = *engine.Find("hud/Loading");
  EXPECT_EQ(ScreenRect(loading), (Rect{0, 0, 1280, 720}));
  const SceneObject* label = engine.Find("hud/Loading/Loading_Text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Get<Label>()->text, "...");
  // The label's centre is (340 + 600 / 2, 320 + 80 / 2) = (640, 360), the middle of the screen.
  EXPECT_EQ(ScreenRect(*label), (Rect{340, 320, 600, 80}));
  EXPECT_TRUE(engine.Find("hud/Flash")->children().empty());
  // The later cover lies on top and takes the tap until it is hidden.
  auto& ui = engine.Use<UiSystem>();
  EXPECT_EQ(ui.HitTest({640.0f, 360.0f}).get(), engine.Find("hud/Flash"));
  engine.Find("hud/Flash")->SetActive(false);
  // The label also covers this point, but the tap must go to the cover and not to its text.
  EXPECT_EQ(ui.HitTest({640.0f, 360.0f}).get(), &loading);
}

TEST(NumberedNamesTest, CountsFromZeroAndIsEmptyForNoFrames) {
  // The prefix is used verbatim, a single frame is still numbered, and a negative count behaves
  // like zero.
  const struct {
    int count;
    std::vector<std::string> want;
  } cases[] = {{3, {"boom_0", "boom_1", "boom_2"}}, {1, {"boom_0"}}, {0, {}}, {-2, {}}};
  for (const auto& c : cases) EXPECT_EQ(NumberedNames("boom_", c.count), c.want) << c.count;
}

#if BABYCARE_CHECKS
// EXPECT_DEATH runs each statement in a child process and matches the text against its error
// output, so the cases do not affect one another. Rewording a check's message means changing the
// pattern here too.
TEST(SceneKitMisuseTest, DefinitionsThatCannotWorkStopWithTheFix) {
  Engine engine;
  SceneObject& o = engine.CreateObject("o");
  EXPECT_DEATH(PlaceObject(engine, {.name = "flat", .scale = {1.0f, 0.0f, 1.0f}}), "scale with no zero axis");
  EXPECT_DEATH(AddBox(o, {1.0f, 1.0f, 0.0f}), "edge lengths above 0");
  EXPECT_DEATH(CreateCaption(engine, {.name = "c", .size = 0.0f}), "line height");
  EXPECT_DEATH(CreateCamera(engine, {.name = "cam", .nearClip = 5.0f, .farClip = 1.0f}), "0 < nearClip < farClip");
}
#endif

}  // namespace
}  // namespace platform
