// Lookups by type (Get<T>, GetAll<T>, Component::Is<T>) follow each class's
// line of descent: a lookup by a base finds the components derived from it,
// through abstract classes, concrete classes extended by others, and a
// class made outside ComponentOf, exactly as dynamic_cast would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

class Interface : public AbstractComponentOf<Interface> {
 public:
  virtual int Answer() const = 0;
};
class NarrowInterface : public AbstractComponentOf<NarrowInterface, Interface> {};

class Leaf : public ComponentOf<Leaf, NarrowInterface> {
 public:
  static constexpr std::string_view kTypeName = "LookupLeaf";
  int Answer() const override { return 42; }
};
class Plain : public ComponentOf<Plain> {
 public:
  static constexpr std::string_view kTypeName = "LookupPlain";
};
class Extended : public ComponentOf<Extended, Plain> {
 public:
  static constexpr std::string_view kTypeName = "LookupExtended";
};
// A component class of its own making, outside ComponentOf.
class Direct : public Component {
 public:
  std::string_view TypeName() const override { return "LookupDirect"; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Direct>(*this); }
};

// Every lookup type asked of one component: the name printed on failure and
// what Get's machinery answers next to what dynamic_cast answers.
struct Query {
  const char* type;
  std::function<bool(const Component*)> is;
  std::function<bool(const Component*)> reference;
};
template <class T>
Query Ask(const char* type) {
  return {type, [](const Component* c) { return c->Is<T>(); },
          [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }};
}

TEST(ComponentLookupTest, IsAnswersAsDynamicCastForEveryClassAndBase) {
  Engine engine;
  SceneObject& o = engine.CreateObject("o");
  o.Add<Plain>();
  o.Add<Extended>();
  o.Add<Leaf>();
  o.Add<Direct>();
  const std::vector<Query> queries = {
      Ask<Component>("Component"), Ask<Interface>("Interface"), Ask<NarrowInterface>("NarrowInterface"),
      Ask<Leaf>("Leaf"),           Ask<Plain>("Plain"),         Ask<Extended>("Extended"),
      Ask<Direct>("Direct")};
  for (const auto& c : o.components())
    for (const Query& q : queries)
      EXPECT_EQ(q.is(c.get()), q.reference(c.get())) << "Is<" << q.type << "> of a " << c->TypeName();
}

TEST(ComponentLookupTest, GetFindsDerivedComponentsInOrder) {
  Engine engine;
  SceneObject& o = engine.CreateObject("o");
  Direct& direct = o.Add<Direct>();
  Extended& extended = o.Add<Extended>();
  Plain& plain = o.Add<Plain>();
  Leaf& leaf = o.Add<Leaf>();

  EXPECT_EQ(o.Get<Plain>(), &extended);  // the first Plain is the extended one
  EXPECT_THAT(o.GetAll<Plain>(), ElementsAre(&extended, &plain));
  EXPECT_THAT(o.GetAll<Extended>(), ElementsAre(&extended));
  ASSERT_EQ(o.Get<Interface>(), &leaf);
  EXPECT_EQ(o.Get<Interface>()->Answer(), 42);
  EXPECT_EQ(o.Get<NarrowInterface>(), &leaf);
  EXPECT_EQ(o.Get<Direct>(), &direct);
  EXPECT_EQ(o.Get<Component>(), &direct);
  EXPECT_EQ(o.GetAll<Component>().size(), 4u);
  const SceneObject& seen = o;
  EXPECT_EQ(seen.Get<Leaf>(), &leaf);

  SceneObject& bare = engine.CreateObject("bare");
  bare.Add<Plain>();
  EXPECT_EQ(bare.Get<Interface>(), nullptr);
  EXPECT_EQ(bare.Get<Extended>(), nullptr);
  EXPECT_TRUE(bare.GetAll<Leaf>().empty());
}

TEST(ComponentLookupTest, CopiesAreFoundAsTheirOwnClass) {
  Engine engine;
  SceneObject& original = engine.CreateObject("original");
  original.Add<Extended>();
  original.Add<Leaf>();
  SceneObject& copy = engine.Copy(original, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy.Get<Extended>(), nullptr);
  EXPECT_NE(copy.Get<Extended>(), original.Get<Extended>());
  EXPECT_EQ(copy.Get<Plain>(), copy.Get<Extended>());
  EXPECT_EQ(copy.Get<Interface>(), copy.Get<Leaf>());
  EXPECT_EQ(copy.Get<Interface>()->TypeName(), "LookupLeaf");
}

#if BABYCARE_CHECKS
// Derived from a component without ComponentOf: a misuse that checking builds stop at.
class Unlisted : public Plain {
 public:
  void OnFrame() override {}
};

TEST(ComponentLookupDeathTest, AClassDerivedWithoutComponentOfStopsAtItsAdd) {
  Engine engine;
  SceneObject& o = engine.CreateObject("o");
  EXPECT_DEATH(o.Add<Unlisted>(), "derive it through ComponentOf<T, Base>");
}
#endif

}  // namespace
}  // namespace platform
