// Template copies of every component type of the program: a template whose
// references all point at its own child copies into one whose references
// point at the copy's child, never back into the original.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "care/visit_link.h"
#include "desktop_app_fixture.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_json.h"

namespace desktop_app {
namespace {

using platform::Component;
using platform::Engine;
using platform::FieldVisitor;
using platform::Ref;
using platform::RefField;
using platform::SceneObject;

// Points every slot of every listed reference at `target` (an empty list
// gets one entry).
class Aim final : public FieldVisitor {
 public:
  explicit Aim(SceneObject& target) : FieldVisitor(false), target_(target) {}
  std::vector<std::string> missed;  // entries finding no component of their type on the target

 private:
  void OnReference(std::string_view name, RefField& field) override {
    const std::size_t slots = std::max<std::size_t>(field.size(), 1);
    for (std::size_t i = 0; i < slots; ++i)
      if (!field.Assign(i, target_) && field.size() > 0) missed.push_back(std::string(name));
  }
  SceneObject& target_;
};

// The objects the listed references point at.
class Targets final : public FieldVisitor {
 public:
  Targets() : FieldVisitor(false) {}
  std::vector<const SceneObject*> objects;

 private:
  void OnReference(std::string_view, RefField& field) override {
    for (std::size_t i = 0; i < field.size(); ++i) objects.push_back(field.ObjectAt(i));
  }
};

// Life tokens of the targets of every Ref `component` holds, listed or not.
std::vector<const void*> HeldTargets(const Component& component) {
  platform::RefCopyWatch watch;
  component.Clone().reset();
  return watch.targets();
}

void CollectTokens(const SceneObject& object, std::set<const void*>& tokens) {
  tokens.insert(platform::LifeTokenOf(object));
  for (const auto& c : object.components()) tokens.insert(platform::LifeTokenOf(*c));
  for (const SceneObject* child : object.children()) CollectTokens(*child, tokens);
}

bool Within(const SceneObject* object, const SceneObject& root) {
  for (; object; object = object->parent())
    if (object == &root) return true;
  return false;
}

// What goes wrong when a template carrying the component `make` gives is
// copied; empty when nothing does. The template's child "Parts" carries one
// component of every registered type, so every reference finds a target.
std::vector<std::string> CopyProblems(std::unique_ptr<Component> (*make)()) {
  Engine engine;
  SceneObject& root = engine.CreateTemplate("Template");
  root.SetActive(false);  // the copy stays inactive: no lifecycle step moves its references
  SceneObject& parts = engine.CreateObject("Parts", &root);
  for (const platform::ComponentType& type : platform::ComponentTypes())
    if (type.make) parts.AddComponent(type.make());
  Component& original = root.AddComponent(make());
  const std::string type(original.TypeName());

  std::vector<std::string> problems;
  Aim aim(parts);
  original.VisitFields(aim);
  for (const std::string& name : aim.missed)
    problems.push_back(type + "." + name + ": no part of its type to point at");
  const std::vector<const void*> held = HeldTargets(original);
  const auto unlisted = std::count(held.begin(), held.end(), nullptr);
  if (unlisted > 0)
    problems.push_back(type + " holds " + std::to_string(unlisted) + " reference(s) its VisitFields does not list");

  SceneObject& copy = engine.Copy(root, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  std::set<const void*> originals;
  CollectTokens(root, originals);
  Component& copied = *copy.components().back();
  for (const void* target : HeldTargets(copied))
    if (originals.count(target)) problems.push_back(type + ": a reference of the copy points into the original");
  Targets targets;
  copied.VisitFields(targets);
  for (const SceneObject* target : targets.objects)
    if (target && !Within(target, copy)) problems.push_back(type + ": a listed reference does not point into the copy");
  return problems;
}

// Lists one of its two references; the builder of a scene sets both.
class Forgetful final : public Component {
 public:
  std::string_view TypeName() const override { return "Forgetful"; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Forgetful>(*this); }
  void VisitFields(FieldVisitor& v) override { v.Field("listed", listed); }
  Ref<SceneObject> listed;
  Ref<SceneObject> forgotten;
};
std::unique_ptr<Component> MakeForgetful() { return std::make_unique<Forgetful>(); }

// The visit's seams have no implementation in this program yet: these give
// the references typed by them something of their type to point at.
class StandInVisitSession final : public platform::ComponentOf<StandInVisitSession, care::VisitSession> {
 public:
  static constexpr std::string_view kTypeName = "StandInVisitSession";
  void SetPlayersOffline() override {}
};
class StandInTouchMarker final : public platform::ComponentOf<StandInTouchMarker, care::TouchMarker> {
 public:
  static constexpr std::string_view kTypeName = "StandInTouchMarker";
  void ShowPoint(float, float) override {}
};
class StandInAddressEntry final : public platform::ComponentOf<StandInAddressEntry, care::AddressEntry> {
 public:
  static constexpr std::string_view kTypeName = "StandInAddressEntry";
  void SetAdress() override {}
};
// A type registers when its constructor is part of the program.
[[maybe_unused]] void MakeStandIns() {
  StandInVisitSession session;
  StandInAddressEntry entry;
  StandInTouchMarker marker;
}

class ComponentCopiesTest : public testing::DesktopAppTest {};

TEST_F(ComponentCopiesTest, EveryComponentOfTheGameScenesIsARegisteredType) {
  std::set<std::string> registered;
  for (const platform::ComponentType& type : platform::ComponentTypes()) registered.insert(std::string(type.name));
  Start();
  std::size_t seen = 0;
  for (const platform::SceneEntry& scene : app::GameScenes()) {
    ASSERT_TRUE(engine->LoadSceneNow(scene.index).ok()) << scene.name;
    for (const auto& o : engine->objects())
      for (const auto& c : o->components()) {
        ++seen;
        EXPECT_TRUE(registered.count(std::string(c->TypeName()))) << c->TypeName() << " on " << o->path();
      }
  }
  EXPECT_GT(seen, 500u);
}

TEST(ComponentCopies, EveryRegisteredTypeCopiesItsReferencesToTheCopy) {
  ASSERT_GT(platform::ComponentTypes().size(), 50u);
  for (const platform::ComponentType& type : platform::ComponentTypes()) {
    ASSERT_NE(type.make, nullptr) << type.name << " needs a default constructor for this check";
    for (const std::string& problem : CopyProblems(type.make)) ADD_FAILURE() << problem;
  }
}

TEST(ComponentCopies, AReferenceMissingFromTheFieldListIsFound) {
  const std::vector<std::string> problems = CopyProblems(&MakeForgetful);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Forgetful holds 1 reference(s) its VisitFields does not list");
}

#if BABYCARE_CHECKS
TEST(ComponentCopiesDeathTest, ACopyKeepingAReferenceIntoTheOriginalStops) {
  Engine engine;
  SceneObject& root = engine.CreateTemplate("Template");
  SceneObject& child = engine.CreateObject("Child", &root);
  Forgetful& forgetful = root.Add<Forgetful>();
  forgetful.forgotten = &child;
  EXPECT_DEATH(engine.Copy(root, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)),
               "Forgetful on \"Template\\(Clone\\)\" still points into the original after a copy: list every Ref it "
               "holds in its VisitFields");
}
#endif

}  // namespace
}  // namespace desktop_app
