// Field lists: what inspection shows of them, writing a value by name, and
// the misuse checks around references and frames.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_json.h"

namespace platform {
namespace {

// Checks how a component's listed fields are read out as JSON and how a value is written by name.
// Lamp lists plain values, references shown in several ways, a const member and a computed value.
// PartFields reads them through the scene object and WriteField changes one on the component,
// after which the JSON is read again to see what was stored. The last two tests exist only when
// checks are compiled in, and expect the process to stop.
class Lamp : public ComponentOf<Lamp> {
 public:
  static constexpr std::string_view kTypeName = "Lamp";
  float brightness = 0.1f;
  glm::vec3 tint{1.0f, 0.5f, 0.0f};
  int flashes = 3;
  std::string label = "porch";
  Ref<SceneObject> bulb;
  std::vector<Ref<SceneObject>> spares;
  std::vector<Ref<SceneObject>> counted;
  Ref<SceneObject> present;
  const float maxBrightness = 2.0f;

  void VisitFields(FieldVisitor& v) override {
    v.Field("brightness", brightness);
    v.Field("tint", tint);
    v.Field("flashes", flashes);
    v.Field("label", label);
    v.Field("bulb", bulb);
    v.Field("spares", spares);
    v.Field("counted", counted, RefShown::SetCount);
    v.Field("present", present, RefShown::IsSet);
    v.Field("maxBrightness", maxBrightness);
    v.ReadOnly("lit", [&] { return brightness > 0.0f; });
  }
};

struct LampScene {
  Engine engine;
  // Member order matters here: each initializer uses a member declared above it, so the engine
  // must come first and the object before its lamp.
  SceneObject& object = engine.CreateObject("Porch");
  SceneObject& bulb = engine.CreateObject("Bulb");
  Lamp& lamp = object.Add<Lamp>();
};

TEST(FieldsTest, InspectionShowsValuesAndReferencesInListedOrder) {
  LampScene scene;
  scene.lamp.bulb = &scene.bulb;
  scene.lamp.spares = {Ref<SceneObject>(&scene.bulb), Ref<SceneObject>()};
  // Two of these three references are set, so SetCount shows 2, while spares shows its empty entry
  // as null in its place.
  scene.lamp.counted = {Ref<SceneObject>(&scene.bulb), Ref<SceneObject>(), Ref<SceneObject>(&scene.object)};
  const std::optional<Json> fields = PartFields(scene.object, "Lamp");
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->dump(),
            R"({"enabled":true,"brightness":0.1,"tint":[1.0,0.5,0.0],"flashes":3,"label":"porch","bulb":"Bulb",)"
            R"("spares":["Bulb",null],"counted":2,"present":false,"maxBrightness":2.0,"lit":true})");
}

TEST(FieldsTest, WritesValuesByNameAndRefusesWhatItCannotWrite) {
  struct Case {
    const char* field;
    const char* json;
    bool ok;
    // An empty string here marks a name that has no field, so nothing is read back for it.
    const char* readBack;  // the field's JSON afterwards
  };
  const Case cases[] = {
      {"brightness", "0.75", true, "0.75"},
      {"tint", "[0, 1, 0.25]", true, "[0.0,1.0,0.25]"},
      {"flashes", "7", true, "7"},
      {"label", "\"garden\"", true, "\"garden\""},
      {"brightness", "\"bright\"", false, "0.1"},
      {"tint", "[1, 2]", false, "[1.0,0.5,0.0]"},
      {"flashes", "1.5", false, "3"},
      {"flashes", "99999999999", false, "3"},
      {"maxBrightness", "1", false, "2.0"},
      {"lit", "false", false, "true"},
      {"bulb", "\"Bulb\"", false, "null"},
      {"nothing", "1", false, ""},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case keeps writes apart: after a refused write the default must still
    // be there, so flashes reads 3 and not the 7 of an earlier row.
    LampScene scene;
    const Status written = WriteField(scene.lamp, c.field, Json::parse(c.json));
    EXPECT_EQ(written.ok(), c.ok) << c.field << " = " << c.json << ": " << written.message();
    if (!c.ok) {
      EXPECT_NE(written.message().find(c.field), std::string::npos) << written.message();
    }
    const Json fields = *PartFields(scene.object, "Lamp");
    if (*c.readBack) {
      EXPECT_EQ(fields[c.field].dump(), c.readBack) << c.field << " = " << c.json;
    }
  }
}

#if BABYCARE_CHECKS
TEST(FieldsDeathTest, DereferencingAnEmptyRefStops) {
  Ref<SceneObject> empty;
  EXPECT_DEATH(static_cast<void>(empty->name()), "an empty Ref was dereferenced: test it first");
}

TEST(FieldsDeathTest, AFrameStepFromInsideASceneBuildStops) {
  Engine engine;
  // The build function runs a frame while LoadSceneNow is still building the scene, which is the
  // nesting the check forbids.
  engine.SetSceneList({{0, "Loop", [](Engine& e) { e.RunFrame(1.0f / 60.0f); }}});
  EXPECT_DEATH(static_cast<void>(engine.LoadSceneNow(0)), "RunFrame was called during a scene build");
}
#endif

}  // namespace
}  // namespace platform
