// Field paths for the runner's `get`: object names may hold dots and paths
// may be long, and a path that leads nowhere is an error, found at the cost
// of reading the path once.
#include "platform/scene/scene_json.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace platform {
namespace {

class InspectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetSceneList({{0, "Only", [](Engine& e) {
                            SceneObject& hud = e.CreateObject("Hud");
                            SceneObject& panel = e.CreateObject("Panel v1.2", &hud);
                            SceneObject& deep = e.CreateObject("a.b.c.d.e.f.g.h", &panel);
                            deep.transform().SetLocalPosition({4.0f, 5.0f, 6.0f});
                            e.CreateObject("Panel");  // a shorter name the dotted one starts with
                          }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  Engine engine;
};

TEST_F(InspectionTest, DottedNamesAndTheLongestPathsOfTheSceneResolve) {
  const std::pair<const char*, Json> cases[] = {
      {"Panel v1.2.Object.name", "Panel v1.2"},
      {"Hud/Panel v1.2.Object.path", "Hud/Panel v1.2"},
      {"/Hud/Panel v1.2/a.b.c.d.e.f.g.h.Transform.localPosition.2", 6.0},
      {"a.b.c.d.e.f.g.h.Object.name", "a.b.c.d.e.f.g.h"},
      {"*.Transform.localPosition.0", 0.0},
  };
  for (const auto& [path, value] : cases) {
    std::string error;
    EXPECT_EQ(ResolveFieldPath(engine, path, error), std::optional<Json>(value)) << path << ": " << error;
  }
}

TEST_F(InspectionTest, PathsThatLeadNowhereAreErrors) {
  std::string longPath = "Hud";
  for (int i = 0; i < 1'000'000; ++i) longPath += ".x";
  const std::pair<std::string, const char*> cases[] = {
      {"Hud", "expected OBJECT.PART"},
      {"Nobody.Transform", "no object"},
      {"Hud.Nothing", "no such part"},
      {"Hud.Transform.nothing", "no field \"nothing\""},
      {"Hud.Transform.localPosition.3", "no field \"3\""},
      {"*.Nothing", "no active object carries"},
      {longPath, "no such part"},
      {std::string(1'000'000, '.'), "no object"},
  };
  for (const auto& [path, message] : cases) {
    std::string error;
    EXPECT_FALSE(ResolveFieldPath(engine, path, error)) << path.substr(0, 40);
    EXPECT_NE(error.find(message), std::string::npos) << path.substr(0, 40) << ": " << error.substr(0, 80);
  }
}

}  // namespace
}  // namespace platform
