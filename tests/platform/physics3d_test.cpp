// The 3D physics world: stepping with game time, bodies, triggers and
// contacts on objects moved by code, events under callbacks that change the
// scene, and ray casts.
#include "platform/physics/physics3d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/media/camera.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Frame() defaults to this length, so at time scale one each call adds exactly one fixed step and
// a frame count doubles as a step count.
constexpr float kStep = Physics3D::kDefaultFixedStep;
// A magnitude only. Falling is along -y, so the expectations below negate it: one step from rest
// gives a speed of -kGravity * kStep.
constexpr float kGravity = 9.81f;

// Writes "<object> enter|exit|collide <other>" for every event it receives
// and keeps the last collision; `onEnter` adds behaviour to trigger enters.
class ContactLog : public ComponentOf<ContactLog> {
 public:
  static constexpr std::string_view kTypeName = "ContactLog";
  // The journal is borrowed, not owned, and several logs share one. That sharing is what lets a
  // test check the order of events across objects and not just within one.
  explicit ContactLog(std::vector<std::string>* journal) : journal_(journal) {}

  void OnTriggerEnter(const TriggerEvent& e) override {
    // Noted before the callback runs, so the enter stays in the journal even when onEnter removes
    // or hides an object.
    Note("enter", e.otherName);
    if (onEnter) onEnter(e);
  }
  void OnTriggerExit(const TriggerEvent& e) override { Note("exit", e.otherName); }
  void OnCollisionEnter(const CollisionEvent& e) override {
    Note("collide", e.otherName);
    // Each collision overwrites the one before, so a test that reads this should first check in
    // the journal that the expected collision was the last.
    lastCollision = e;
  }

  // Empty unless a test sets it, and OnTriggerEnter checks for that because calling an empty
  // std::function throws.
  std::function<void(const TriggerEvent&)> onEnter;
  CollisionEvent lastCollision;

 private:
  void Note(const char* what, const std::string& other) {
    // Gives lines such as "mover enter zone": the object that received the event comes first, the
    // one it met last.
    journal_->push_back(object().name() + " " + what + " " + other);
  }
  std::vector<std::string>* journal_;
};

// Each test gets its own engine and journal. Scene objects are built inside the callback given to
// Load(), which fills pointers that the test declared beforehand and captured by reference.
class Physics3DTest : public ::testing::Test {
 protected:
  // Makes the builder the only scene and loads it at once, so the captured pointers are set when
  // this returns. A failed ASSERT here leaves only Load(), not the calling test. Calling it again
  // builds a new scene, and pointers from the earlier one should then no longer be used.
  void Load(std::function<void(Engine&)> build) {
    engine.SetSceneList({{0, "Test", std::move(build)}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  void Frame(float dt = kStep) { engine.RunFrame(dt); }
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Hands over the lines and leaves the journal empty, so each check sees just what happened since
  // the previous Take(), and a repeated event shows up as an extra line.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  Physics3D& physics() { return engine.Use<Physics3D>(); }

  // Adds a shape and a log but no RigidBody. Without one the object is moved by code alone; tests
  // that want gravity or forces add the body themselves.
  SceneObject& Sphere(Engine& e, const std::string& name, glm::vec3 at, float radius, bool trigger = false) {
    SceneObject& o = e.CreateObject(name);
    o.transform().SetPosition(at);
    auto& shape = o.Add<SphereShape>();
    shape.radius = radius;
    shape.isTrigger = trigger;
    o.Add<ContactLog>(&journal);
    return o;
  }
  // The size is in full edge lengths, not half extents: a box of size 1 at the origin reaches from
  // -0.5 to 0.5 on each axis.
  SceneObject& Box(Engine& e, const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
    SceneObject& o = e.CreateObject(name);
    o.transform().SetPosition(at);
    auto& shape = o.Add<BoxShape>();
    shape.size = size;
    shape.isTrigger = trigger;
    o.Add<ContactLog>(&journal);
    return o;
  }

  Engine engine;
  std::vector<std::string> journal;
};

// ---------------------------------------------------------------- stepping

TEST_F(Physics3DTest, NothingMovesOrFiresAtTimeScaleZero) {
  SceneObject *ball = nullptr, *mover = nullptr;
  Load([&](Engine& e) {
    ball = &Sphere(e, "ball", {5, 10, 0}, 0.5f);
    ball->Add<RigidBody>();
    // Starts 3 units from the zone's centre, while the two touch below 0.5 + 0.5 = 1, so nothing
    // is in contact at load.
    mover = &Sphere(e, "mover", {-3, 0, 0}, 0.5f, true);
    Box(e, "zone", {0, 0, 0}, glm::vec3(1.0f));
  });
  engine.time().SetTimeScale(0.0f);
  // Puts the mover inside the zone while time stands still. The overlap is there for all 30
  // frames, but an event may come only from a step, and none runs.
  mover->transform().SetPosition({0, 0, 0});
  Frames(30);
  // Compared exactly, not within a tolerance: with no step run the pose must not have been
  // rewritten even by rounding.
  EXPECT_EQ(ball->transform().position(), glm::vec3(5, 10, 0));
  EXPECT_EQ(ball->Get<RigidBody>()->velocity(), glm::vec3(0.0f));
  EXPECT_THAT(Take(), IsEmpty());

  engine.time().SetTimeScale(1.0f);
  // The first frame with time running does both things that were held back: the ball starts to
  // fall and the waiting overlap is reported, once to each side.
  Frame();
  EXPECT_LT(ball->transform().position().y, 10.0f);
  EXPECT_THAT(Take(), ElementsAre("mover enter zone", "zone enter mover"));
}

// Free fall from rest: after n steps the speed is n x step x g, which counts the steps run.
TEST_F(Physics3DTest, GameTimeIsSteppedInFixedStepsWithACapPerFrame) {
  // A frame length, how often it is run and how many fixed steps should come of it. Three frames
  // of half a step add up to 1.5 steps: one runs and the remaining half waits for a later frame.
  struct Case {
    float frame;
    int frames;
    int steps;
  } cases[] = {
      {kStep, 5, 5},                              // one step per frame
      {kStep / 2, 3, 1},                          // time accumulates across frames
      {kStep * 2.5f, 2, 5},                       // 2.5 + 2.5 steps: the half steps add up
      {1.0f, 1, Physics3D::kDefaultMaxSubSteps},  // a long frame runs at most the cap
  };
  for (const Case& c : cases) {
    // A new engine for each row, because time left over from one row's frames would otherwise
    // count towards the next row's steps.
    Engine fresh;
    SceneObject* ball = nullptr;
    fresh.SetSceneList({{0, "Fall", [&](Engine& e) {
                           ball = &e.CreateObject("ball");
                           ball->Add<SphereShape>();
                           ball->Add<RigidBody>();
                         }}});
    ASSERT_TRUE(fresh.LoadSceneNow(0));
    for (int i = 0; i < c.frames; ++i) fresh.RunFrame(c.frame);
    // The speed serves as a step counter: each step adds kGravity * kStep, so a missing or extra
    // one shifts the result by that amount. For the row of two frames of 2.5 steps the expected
    // speed is -5 * kGravity * kStep.
    EXPECT_NEAR(ball->Get<RigidBody>()->velocity().y, -kGravity * kStep * static_cast<float>(c.steps), 1e-4f)
        << "frame " << c.frame << " x " << c.frames;
  }
}

TEST(Physics3DSettings, OutOfRangeSettingsAreRefusedAndKeepTheirValue) {
  Engine engine;
  Physics3D& physics = engine.Use<Physics3D>();
  EXPECT_FALSE(physics.SetFixedStep(0.0f));
  // NaN compares false with everything, so a check written only as "not greater than zero is
  // refused" and one written as "less than or equal to zero is refused" differ here. The setter
  // must refuse it.
  EXPECT_FALSE(physics.SetFixedStep(std::nanf("")));
  EXPECT_FALSE(physics.SetMaxSubSteps(0));
  EXPECT_FLOAT_EQ(physics.fixedStep(), Physics3D::kDefaultFixedStep);
  EXPECT_EQ(physics.maxSubSteps(), Physics3D::kDefaultMaxSubSteps);
  // An acceptable value still goes through after the refusals, so the setters have not simply
  // stopped working.
  EXPECT_TRUE(physics.SetFixedStep(0.01f));
  EXPECT_FLOAT_EQ(physics.fixedStep(), 0.01f);
}

TEST(Physics3DDeterminism, TheSameSceneGivesTheSamePoses) {
  // Builds a whole engine, runs it and returns plain numbers, so the two calls compared at the end
  // share no state.
  auto run = [] {
    Engine engine;
    std::vector<SceneObject*> balls;
    engine.SetSceneList(
        {{0, "Pile", [&](Engine& e) {
            e.CreateObject("floor").Add<BoxShape>().size = {10, 1, 10};
            for (int i = 0; i < 8; ++i) {
              SceneObject& b = e.CreateObject("ball");
              // The small sideways offsets make the balls meet off centre and roll, which gives
              // the solver real work. Ball 4, for example, starts at x = 0.3 * (4 % 3) = 0.3, y =
              // 5, z = 0.4.
              b.transform().SetPosition({0.3f * static_cast<float>(i % 3), 1.0f + i, 0.1f * i});
              b.Add<SphereShape>();
              b.Add<RigidBody>();
              balls.push_back(&b);
            }
          }}});
    // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda returns a
    // vector.
    EXPECT_TRUE(engine.LoadSceneNow(0));
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.0f / 60.0f);
    std::vector<float> out;
    for (SceneObject* b : balls)
      for (int k = 0; k < 3; ++k) out.push_back(b->transform().position()[k]);
    return out;
  };
  // The floats are compared with ==, so a difference in the last bit of one coordinate is enough
  // to fail.
  EXPECT_EQ(run(), run());
}

// ---------------------------------------------------------------- bodies

TEST_F(Physics3DTest, BallFallingOnAFloorCollidesOnceWithTheNormalPointingAwayFromTheOther) {
  SceneObject *ball = nullptr, *floor = nullptr;
  Load([&](Engine& e) {
    // Centred half its thickness below zero, so the floor's top face lies at y = 0 and a ball of
    // radius 0.5 comes to rest with its centre at y = 0.5.
    floor = &Box(e, "floor", {0, -0.5f, 0}, {10, 1, 10});
    ball = &Sphere(e, "ball", {0, 2, 0}, 0.5f);
    ball->Add<RigidBody>();
  });
  Frames(150);
  // Exactly one line for each side over 150 frames: resting on the floor afterwards must not count
  // as another collision. The object created first is also expected to hear first.
  EXPECT_THAT(Take(), ElementsAre("floor collide ball", "ball collide floor"));
  // Both sides get the same contact with opposite normals. The normal points from the other object
  // to the one being told, so the ball gets +y and the floor gets -y.
  const CollisionEvent& onBall = ball->Get<ContactLog>()->lastCollision;
  EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(glm::length(onBall.normal), 1.0f, 1e-4f);
  // The contact lies on the floor's top face at y = 0. The slack allows for the ball sinking in
  // slightly in the step that finds the contact.
  EXPECT_NEAR(onBall.point.y, 0.0f, 0.05f);
  EXPECT_EQ(onBall.other.get(), floor);
  EXPECT_NEAR(floor->Get<ContactLog>()->lastCollision.normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);  // resting on the floor
}

// A ball placed by code every frame, with no body at all, still bounces off walls.
TEST_F(Physics3DTest, SolidShapeMovedByCodeCollidesWithTheNormalOfTheWallItMeets) {
  SceneObject* ball = nullptr;
  Load([&](Engine& e) {
    Box(e, "wall", {3, 0, 0}, {1, 10, 10});
    // Set off the wall's centre line in z, so a normal taken from centre to centre would be
    // tilted. The check below accepts only the normal of the face.
    ball = &Sphere(e, "Ball", {0, 0, -0.4f}, 0.25f);
  });
  for (int i = 0; i < 20; ++i) {
    // The wall's near face is at x = 2.5, so contact starts past x = 2.25. Ten moves reach 2.20
    // and the eleventh 2.42, where the ball's centre is still in front of the face and the normal
    // must be -x. The later moves carry it through and out again without a second event.
    ball->transform().Translate({0.22f, 0, 0});
    Frame();
  }
  EXPECT_THAT(Take(), ElementsAre("wall collide Ball", "Ball collide wall"));
  EXPECT_LT(glm::distance(ball->Get<ContactLog>()->lastCollision.normal, glm::vec3(-1, 0, 0)), 1e-3f);
}

TEST_F(Physics3DTest, KinematicBodyStopsAndResumesFromRestWhereItStands) {
  SceneObject* ball = nullptr;
  Load([&](Engine& e) {
    ball = &Sphere(e, "ball", {0, 10, 0}, 0.5f);
    ball->Add<RigidBody>();
  });
  RigidBody& body = *ball->Get<RigidBody>();
  Frames(10);
  // Makes sure there is a real speed to lose; otherwise the zero speed checked below would prove
  // nothing.
  ASSERT_LT(body.velocity().y, -1.0f);

  body.isKinematic = true;
  // One frame lets the world take up the switch before the pose is recorded. From then on the pose
  // must stay exactly the same.
  Frame();
  const glm::vec3 frozen = ball->transform().position();
  Frames(10);
  EXPECT_EQ(ball->transform().position(), frozen);
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
  body.AddForce({0, 1000, 0});  // ignored while kinematic
  // The force must be dropped and not saved up, or it would throw the ball upward as soon as the
  // body stops being kinematic.
  EXPECT_EQ(body.pendingForce(), glm::vec3(0.0f));

  // Checks which position wins on resuming: the fall must start from here, so x stays 1 and y
  // drops just below 5.
  ball->transform().SetPosition({1, 5, 0});  // moved by code while frozen
  body.isKinematic = false;
  Frame();
  // One step of gravity and no more. Had the speed from before the freeze been kept, ten further
  // steps' worth would be in here.
  EXPECT_NEAR(body.velocity().y, -kGravity * kStep, 1e-4f);  // from rest, not the old speed
  EXPECT_NEAR(ball->transform().position().x, 1.0f, 1e-5f);
  EXPECT_LT(ball->transform().position().y, 5.0f);
}

TEST_F(Physics3DTest, ExplosionPushesAwayFromTheCentreWeakeningLinearlyForOneStep) {
  constexpr float kForce = 500.0f, kRadius = 10.0f, kMass = 2.0f;
  const glm::vec3 centre(1, 2, 3);
  // Offsets in different directions, so the push is checked along several axes. The third has
  // length sqrt(36 + 64) = 10, exactly the radius, where the factor reaches zero.
  struct Case {
    glm::vec3 offset;  // from the centre
    float factor;      // 1 - distance / radius
  } cases[] = {
      {{2, 0, 0}, 0.8f}, {{0, -5, 0}, 0.5f}, {{0, 6, 8}, 0.0f}, {{0, 0, 12}, 0.0f},  // last: beyond
  };
  // Filled in the order of the cases, so index i below means the same row in both.
  std::vector<SceneObject*> bodies;
  Load([&](Engine& e) {
    for (const Case& c : cases) {
      SceneObject& o = Sphere(e, "body", centre + c.offset, 0.1f);
      RigidBody& rb = o.Add<RigidBody>();
      // With gravity off, the explosion is the only source of speed. The spheres are small and far
      // apart, so they do not push each other either.
      rb.useGravity = false;
      rb.mass = kMass;
      bodies.push_back(&o);
    }
  });
  for (SceneObject* o : bodies) o->Get<RigidBody>()->AddExplosionForce(kForce, centre, kRadius);
  Frame();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // Force times step over mass. The first row gives 500 * 0.8 * kStep / 2 = 200 * kStep along
    // +x. The last lies 12 away, where 1 - 12 / 10 would be negative and pull the body inward, so
    // the factor has to stop at zero.
    const glm::vec3 expected = glm::normalize(cases[i].offset) * (kForce * cases[i].factor * kStep / kMass);
    const glm::vec3 v = bodies[i]->Get<RigidBody>()->velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-3f) << "case " << i;
    EXPECT_NEAR(v.y, expected.y, 1e-3f) << "case " << i;
    EXPECT_NEAR(v.z, expected.z, 1e-3f) << "case " << i;
  }
  const glm::vec3 afterOneStep = bodies[0]->Get<RigidBody>()->velocity();
  Frame();
  EXPECT_EQ(bodies[0]->Get<RigidBody>()->velocity(), afterOneStep);  // the force lasted one step
}

TEST_F(Physics3DTest, ChildShapesMoveWithTheParentsBodyAndReportTheirOwnObject) {
  SceneObject *cart = nullptr, *wheel = nullptr;
  Load([&](Engine& e) {
    Box(e, "floor", {0, -0.5f, 0}, {10, 1, 10});
    cart = &e.CreateObject("cart");
    cart->transform().SetPosition({0, 3, 0});
    cart->Add<RigidBody>();
    // The cart has a body and a log but no shape of its own. What it hears must therefore come
    // from the wheel.
    cart->Add<ContactLog>(&journal);
    wheel = &Sphere(e, "wheel", {0, 0, 0}, 0.5f);
    // False keeps the local placement instead of the world one. The local position set next puts
    // the wheel one unit below the cart, and the cart's body then carries it down.
    wheel->SetParent(cart, false);
    wheel->transform().SetLocalPosition({0, -1, 0});
  });
  Frames(150);
  // The wheel touches the floor; the body's object hears of it too.
  EXPECT_THAT(Take(), ElementsAre("floor collide wheel", "wheel collide floor", "cart collide floor"));
  // The wheel's radius of 0.5 plus its offset of 1 below the cart puts the cart at 1.5 when the
  // wheel rests on the floor.
  EXPECT_NEAR(cart->transform().position().y, 1.5f, 0.02f);
  // Cast straight down through the cart's own position. The hit must name the object that holds
  // the shape, not the one that holds the body.
  auto hit = physics().Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), wheel);
}

// ---------------------------------------------------------------- triggers

TEST_F(Physics3DTest, TriggerMovedByCodeEntersAndExitsOnceOnBothObjects) {
  SceneObject* mover = nullptr;
  Load([&](Engine& e) {
    // Only the mover is a trigger; the zone is solid. One trigger in the pair is enough for enter
    // and exit events, and no collision is reported.
    mover = &Sphere(e, "mover", {-3, 0, 0}, 0.5f, true);
    Box(e, "zone", {0, 0, 0}, glm::vec3(1.0f));
  });
  std::vector<std::string> seen;
  // The shapes overlap while |x| is below 1. In steps of 0.3 the mover is still outside at -1.2,
  // inside from -0.9 to 0.9 and outside again at 1.2, so no position falls right on the limit.
  for (float x = -3.0f; x < 3.0f; x += 0.3f) {
    mover->transform().SetPosition({x, 0, 0});
    Frame();
    // Each line is tagged with the position of the frame that produced it, in rounded tenths, so x
    // = -0.9 becomes "at -9" and the small errors summed up in x do not show.
    for (const std::string& line : Take())
      seen.push_back(line + " at " + std::to_string(std::lround(x * 10)));
  }
  EXPECT_THAT(seen, ElementsAre("mover enter zone at -9", "zone enter mover at -9", "mover exit zone at 12",
                                "zone exit mover at 12"));
}

// Shapes of their own that stay put sleep between steps (Bullet leaves
// their pairs alone): what they touch stays touched, with no second enter
// and no exit, until one moves or grows, through long frames of several
// steps and moves the world has already seen (SyncTransforms) alike.
TEST_F(Physics3DTest, ShapesThatStayPutKeepTheirContactsUntilOneMovesOrGrows) {
  SceneObject *mover = nullptr, *wall = nullptr, *grower = nullptr;
  Load([&](Engine& e) {
    mover = &Sphere(e, "mover", {-3, 0, 0}, 0.5f, true);
    Box(e, "zone", {0, 0, 0}, glm::vec3(1.0f), true);
    wall = &Box(e, "wall", {0, 5, 0}, glm::vec3(1.0f));
    // The wall's near face is 2.5 away from this centre: out of reach at radius 0.5, touched once
    // the radius grows to 2.8.
    grower = &Sphere(e, "grower", {3, 5, 0}, 0.5f);
  });
  Frames(3);
  EXPECT_THAT(Take(), IsEmpty());

  mover->transform().SetPosition({0.2f, 0, 0});
  // The world takes the new placement here, outside a step. If a step tested only shapes that
  // moved since the last look, this move would be missed.
  physics().SyncTransforms();  // seen before the step: the step still tests it
  Frame();
  EXPECT_THAT(Take(), ElementsAre("mover enter zone", "zone enter mover"));
  // Sixty steps in which nothing moves. A pair that is skipped while both shapes sleep must not be
  // taken for a pair that has parted.
  Frames(20, 3.0f * kStep);  // still, three steps a frame
  EXPECT_THAT(Take(), IsEmpty()) << "neither exits nor enters again while both stay";

  grower->Get<SphereShape>()->radius = 2.8f;  // grows into the wall, which stays put
  Frame();
  EXPECT_THAT(Take(), ElementsAre("wall collide grower", "grower collide wall"));
  Frames(10);
  EXPECT_THAT(Take(), IsEmpty());

  mover->transform().SetPosition({3, 0, 0});
  Frame();
  EXPECT_THAT(Take(), ElementsAre("mover exit zone", "zone exit mover"));
  // Clears the wall away from the grower. ContactLog writes nothing when a collision ends, so this
  // leaves no line for the next check.
  wall->transform().SetPosition({-3, 5, 0});  // out of the grower's reach
  Frames(2);
  // The same pair as before meets again. Its earlier exit must have cleared it, or this enter
  // would be swallowed as already known.
  mover->transform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_THAT(Take(), ElementsAre("mover enter zone", "zone enter mover")) << "an old contact comes back";
}

// Shapes meet only when their layers do: triggers and solids, shapes of
// their own and shapes on a body alike; rays see every layer. Layers that
// stop meeting part their pairs at the next step.
TEST_F(Physics3DTest, ShapesMeetOnlyWhereTheirLayersDo) {
  // The layers of both shapes, whether those layers meet, and the kind of pair: triggers or
  // solids, with or without a body on the mover.
  struct Case {
    const char* name;
    int moverLayer, zoneLayer;
    bool meet, trigger, onBody;
  };
  const Case cases[] = {
      {"same layer", 3, 3, true, true, false},
      {"layers that meet", 1, 2, true, true, false},
      {"layers that do not", 1, 2, false, true, false},
      {"a layer and itself, apart", 4, 4, false, true, false},
      {"solids that do not", 1, 2, false, false, false},
      {"a body's shape that does not", 1, 2, false, false, true},
      {"a body's shape that does", 1, 2, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* mover = nullptr;
    // The scene is rebuilt for each row on the same engine, so each row sets its own layer pair
    // below and does not count on what an earlier row left.
    Load([&](Engine& e) {
      mover = &Sphere(e, "mover", {-3, 0, 0}, 0.5f, c.trigger);
      mover->Get<SphereShape>()->layer = c.moverLayer;
      if (c.onBody) mover->Add<RigidBody>().useGravity = false;
      Box(e, "zone", {0, 0, 0}, glm::vec3(1.0f), c.trigger).Get<BoxShape>()->layer = c.zoneLayer;
    });
    Take();
    ASSERT_TRUE(physics().SetLayersMeet(c.moverLayer, c.zoneLayer, c.meet));
    // Asked with the layers swapped: the setting belongs to the pair, not to a direction.
    EXPECT_EQ(physics().LayersMeet(c.zoneLayer, c.moverLayer), c.meet);
    Frame();
    mover->transform().SetPosition({0, 0, 0});
    Frames(2);
    std::vector<std::string> events = Take();
    // Checked only for being non-empty, because the lines differ by row: triggers write "enter"
    // and solids write "collide".
    if (c.meet)
      EXPECT_THAT(events, Not(IsEmpty()));
    else
      EXPECT_THAT(events, IsEmpty());
    const auto hit = physics().Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value()) << "rays see every layer";
    // Only trigger pairs that meet go on, since exits are noted for triggers alone.
    if (!c.meet || !c.trigger) continue;
    // Nothing moves here. The change of layers by itself has to end the contact and tell both
    // sides.
    ASSERT_TRUE(physics().SetLayersMeet(c.moverLayer, c.zoneLayer, false));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("mover exit zone", "zone exit mover")) << "layers that stop meeting part";
  }
  // Valid layers run from 0 to kLayers - 1, so kLayers itself is already outside. A setter returns
  // false for it and the query treats it as not meeting.
  EXPECT_FALSE(physics().SetLayersMeet(-1, 0, true));
  EXPECT_FALSE(physics().SetLayersMeet(0, Physics3D::kLayers, true));
  EXPECT_FALSE(physics().LayersMeet(0, Physics3D::kLayers));
}

// A callback that takes the other object out of the world: it must not
// disturb the step, and the survivor still hears that the contact ended.
TEST_F(Physics3DTest, ObjectTakenAwayInATriggerCallbackGivesTheSurvivorItsExit) {
  // The two ways an object leaves the world: removed from the scene, or kept but inactive. The
  // survivor must not be able to tell them apart.
  enum class Way { Remove, Hide };
  for (Way way : {Way::Remove, Way::Hide}) {
    Engine fresh;
    std::vector<std::string> log;
    SceneObject *asteroid = nullptr, *bullet = nullptr;
    fresh.SetSceneList({{0, "Shot", [&](Engine& e) {
                           asteroid = &e.CreateObject("asteroid");
                           asteroid->Add<SphereShape>().isTrigger = true;
                           auto& handler = asteroid->Add<ContactLog>(&log);
                           // The way is captured by value, the engine by reference. This runs in
                           // the middle of event delivery, while the contact being reported still
                           // involves the object that is taken away.
                           handler.onEnter = [&e, way](const TriggerEvent& hit) {
                             if (way == Way::Remove)
                               e.Remove(*hit.other);
                             else
                               hit.other->SetActive(false);
                           };
                           bullet = &e.CreateObject("bullet");
                           bullet->transform().SetPosition({-5, 0, 0});
                           bullet->Add<SphereShape>().isTrigger = true;
                           bullet->Add<ContactLog>(&log);
                         }}});
    ASSERT_TRUE(fresh.LoadSceneNow(0));
    fresh.RunFrame(kStep);
    // The last use of the bullet pointer. After the next frame the callback may have removed the
    // object, so the checks below go by the log and the shape count.
    bullet->transform().SetPosition({0.5f, 0, 0});
    for (int i = 0; i < 3; ++i) fresh.RunFrame(kStep);

    std::vector<std::string> onAsteroid;
    // rfind with position 0 is a test for a prefix. Only the survivor's lines are compared; what
    // the bullet hears is left open.
    for (const std::string& line : log)
      if (line.rfind("asteroid", 0) == 0) onAsteroid.push_back(line);
    EXPECT_THAT(onAsteroid, ElementsAre("asteroid enter bullet", "asteroid exit bullet"))
        << (way == Way::Remove ? "removed" : "hidden");
    // The asteroid's shape alone remains, for the hidden bullet just as for the removed one.
    EXPECT_EQ(fresh.Use<Physics3D>().shapeCount(), 1u);
  }
}

// One hit, one effect: a target that removes itself on its first enter,
// touched by two shots in the same step (or a shot that spends itself on
// the first of two targets), takes part in one contact only, and both of
// that contact's sides hear it.
TEST_F(Physics3DTest, AnObjectRemovedByItsFirstContactTakesPartInNoOtherOfThatStep) {
  SceneObject* remover = nullptr;
  Load([&](Engine& e) {
    remover = &Sphere(e, "remover", {0, 0, 0}, 0.5f, true);
    remover->Get<ContactLog>()->onEnter = [&e, &remover](const TriggerEvent&) { e.Remove(*remover); };
    Sphere(e, "left", {-5, 0, 0}, 0.5f, true);
    Sphere(e, "right", {5, 0, 0}, 0.5f, true);
  });
  Frame();
  ASSERT_THAT(Take(), IsEmpty());
  // Both shots move before a single frame, so one step finds both contacts. Each is 0.6 from the
  // remover, within the touching distance of 1, while the shots are 1.2 apart and miss each other.
  engine.Find("left")->transform().SetPosition({-0.6f, 0, 0});
  engine.Find("right")->transform().SetPosition({0.6f, 0, 0});
  Frame();
  const std::vector<std::string> seen = Take();
  std::vector<std::string> enters;
  for (const std::string& line : seen)
    if (line.find(" enter ") != std::string::npos) enters.push_back(line);
  // Two lines mean one contact heard by both sides. It is an ASSERT because the next lines index
  // both entries.
  ASSERT_EQ(enters.size(), 2u) << ::testing::PrintToString(seen);
  // Which shot is served first is not fixed, so its name is read from the remover's own line:
  // "remover enter left" gives "left", and the partner line must then be "left enter remover".
  const std::string& first = enters[0].rfind("remover", 0) == 0 ? enters[0] : enters[1];
  const std::string other = first.substr(std::string("remover enter ").size());
  EXPECT_THAT(enters, ::testing::UnorderedElementsAre("remover enter " + other, other + " enter remover"));
}

// ---------------------------------------------------------------- ray casts

TEST_F(Physics3DTest, RayThroughThePixelOfAnObjectHitsItUntilItIsHidden) {
  SceneObject *cameraObject = nullptr, *button = nullptr, *wall = nullptr;
  Load([&](Engine& e) {
    cameraObject = &e.CreateObject("Main Camera");
    // Camera::Main is used below to find the camera, and this tag marks it as the main one.
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 1, -10});
    cameraObject->transform().SetEulerAngles({5, 10, 0});
    cameraObject->Add<Camera>();
    button = &Box(e, "Button_Milk", {2, 1.5f, 3}, {1, 1, 0.2f}, true);  // room buttons may be triggers
    wall = &Box(e, "wall", {4, 2, 15}, {20, 20, 1});
  });
  Frame();
  Camera& camera = *Camera::Main(engine);
  // The button's centre is projected to a pixel and a ray is sent back through that pixel. With
  // the camera tilted and turned, both conversions have to agree for the ray to hit.
  const glm::vec3 screen = camera.WorldToScreenPoint(button->transform().position());

  auto hit = physics().RaycastFromCamera(camera, {screen.x, screen.y});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), button);
  EXPECT_EQ(hit->shape.get(), button->Get<BoxShape>());
  // The button is centred at z = 3 and 0.2 deep, so the face nearest the camera is at z = 2.9.
  EXPECT_NEAR(hit->point.z, 2.9f, 1e-3f);  // the face toward the camera
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  // The distance counts from the camera's own position, not from some plane in front of it.
  EXPECT_NEAR(glm::distance(hit->point, cameraObject->transform().position()), hit->distance, 1e-3f);

  button->SetActive(false);  // no frame needed
  hit = physics().RaycastFromCamera(camera, {screen.x, screen.y});
  // The ray now goes on to the wall behind. Hiding takes effect for rays at once, without waiting
  // for a step.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), wall);
}

// Exact on the surfaces, not on bounding boxes, and robust far away.
TEST_F(Physics3DTest, RaysHitShapeSurfacesExactly) {
  SceneObject* ball = nullptr;
  Load([&](Engine& e) {
    ball = &Sphere(e, "ball", {0, 0, 10}, 1.0f);
    // A sphere stays a sphere under uneven scale and takes the largest factor: 1 * 2 = 2. Its near
    // side is then at z = 10 - 2 = 8.
    ball->transform().SetLocalScale({2, 1, 1});  // radius 2 in the world
    SceneObject& box = Box(e, "box", {10, 0, 0}, glm::vec3(1.0f));
    box.transform().SetEulerAngles({0, 45, 0});
    SceneObject& capsule = e.CreateObject("capsule");  // radius 0.5, caps' centres at y = +-0.5
    capsule.transform().SetPosition({20, 0, 0});
    capsule.Add<CapsuleShape>();
  });
  // Half the diagonal of a unit square, about 0.707. The box turned by 45 degrees points an edge
  // at -x, at x = 10 - 0.707.
  const float diagonal = std::sqrt(0.5f);
  // Points are worked out by hand. On the capsule's cap, y = 0.9 is 0.4 above the cap's centre, so
  // z = -sqrt(0.25 - 0.16) = -0.3. The ray at (1.7, 1.7) passes inside the sphere's box but 1.7² +
  // 1.7² = 5.78 exceeds 2² = 4, so it misses.
  struct Case {
    const char* what;
    glm::vec3 origin, direction;
    const char* object;  // null: a miss
    glm::vec3 point, normal;
  } cases[] = {
      {"sphere", {0, 0, 0}, {0, 0, 1}, "ball", {0, 0, 8}, {0, 0, -1}},
      {"sphere from far away", {0, 0, -5000}, {0, 0, 1}, "ball", {0, 0, 8}, {0, 0, -1}},
      {"inside the sphere's bounds only", {1.7f, 1.7f, 0}, {0, 0, 1}, nullptr, {}, {}},
      {"turned box, down onto the top",
       {8, 3, 0.2f},
       {1, -1.2f, 0},
       "box",
       {8 + 2.5f / 1.2f, 0.5f, 0.2f},
       {0, 1, 0}},
      {"turned box, a turned face", {8, 0, 0.1f}, {1, 0, 0}, "box", {10.1f - diagonal, 0, 0.1f}, {-1, 0, 1}},
      {"capsule side", {20, 0, -5}, {0, 0, 1}, "capsule", {20, 0, -0.5f}, {0, 0, -1}},
      {"capsule cap", {20, 0.9f, -5}, {0, 0, 1}, "capsule", {20, 0.9f, -0.3f}, {0, 0.8f, -0.6f}},
      {"past the capsule's rounded end", {20.45f, 0.95f, -5}, {0, 0, 1}, nullptr, {}, {}},
      {"starting inside", {20, 0, 0}, {0, 1, 0}, nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    auto hit = physics().Raycast(c.origin, c.direction);
    if (!c.object) {
      EXPECT_FALSE(hit) << c.what;
      continue;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->object->name(), c.object) << c.what;
    // The tolerance grows with the distance, as float precision shrinks: 1e-4 up to a distance of
    // 10, about 0.05 for the ray from 5000 units away.
    EXPECT_LT(glm::distance(hit->point, c.point), 1e-5f * std::max(10.0f, hit->distance)) << c.what;
    // Normalised here and not in the table, after the misses have been skipped: those rows hold a
    // zero vector, which has no direction.
    EXPECT_LT(glm::distance(hit->normal, glm::normalize(c.normal)), 1e-4f) << c.what;
    EXPECT_NEAR(hit->distance, glm::distance(c.origin, hit->point), 1e-3f) << c.what;
  }
}

// The world takes a shape's placement again only when something it is made
// from has changed: each change below, to the shape, its object or any
// parent, must still reach the world by the next frame.
TEST(Physics3DPlacement, EveryChangeThatMovesOrResizesAShapeReachesTheWorld) {
  // The ball hangs under the holder, which hangs under the top; elsewhere is a separate root to
  // move it to. The pointers are filled by the scene builder and handed to each change.
  struct Scene {
    SceneObject *top, *holder, *ball, *elsewhere;
    SphereShape* shape;
  };
  // hitZ is the ball's centre minus its radius. Unchanged that is 10 - 1 = 9. When the parent
  // doubles in size the radius becomes 2 and the hit 8. When it turns by 180 degrees the shape's
  // centre swings from +2 to -2, giving 10 - 2 - 1 = 7.
  struct Case {
    const char* what;
    bool onBody;  // the holder carries a RigidBody without gravity
    std::function<void(Scene&)> change;
    float hitZ;  // where a ray along +z from the origin meets the ball afterwards
  } cases[] = {
      {"nothing", false, [](Scene&) {}, 9.0f},
      {"the object moves", false,
       [](Scene& s) {
         s.ball->transform().SetLocalPosition({0, 0, 5});
       },
       14.0f},
      {"the parent moves", false,
       [](Scene& s) {
         s.holder->transform().SetPosition({0, 0, 20});
       },
       19.0f},
      {"the grandparent moves", false,
       [](Scene& s) {
         s.top->transform().Translate({0, 0, 3});
       },
       12.0f},
      {"the parent turns", false,
       [](Scene& s) {
         s.shape->center = {0, 0, 2};
         s.holder->transform().Rotate({0, 180, 0});
       },
       7.0f},
      {"the parent grows", false, [](Scene& s) { s.holder->transform().SetLocalScale(glm::vec3(2.0f)); }, 8.0f},
      {"the radius grows", false, [](Scene& s) { s.shape->radius = 3.0f; }, 7.0f},
      {"the centre moves", false,
       [](Scene& s) {
         s.shape->center = {0, 0, -2};
       },
       7.0f},
      {"a new parent, world placement kept", false, [](Scene& s) { s.ball->SetParent(s.elsewhere, true); }, 9.0f},
      {"a new parent, local placement kept", false, [](Scene& s) { s.ball->SetParent(s.elsewhere, false); }, 29.0f},
      {"on a body: the object moves", true,
       [](Scene& s) {
         s.ball->transform().SetLocalPosition({0, 0, 5});
       },
       14.0f},
      {"on a body: the body is moved by code", true,
       [](Scene& s) {
         s.holder->transform().SetPosition({0, 0, 20});
       },
       19.0f},
      {"on a body: the radius grows", true, [](Scene& s) { s.shape->radius = 3.0f; }, 7.0f},
      {"on a body: the centre moves", true,
       [](Scene& s) {
         s.shape->center = {0, 0, -2};
       },
       7.0f},
  };
  for (const Case& c : cases) {
    Engine engine;
    Scene scene{};
    engine.SetSceneList({{0, "Test", [&](Engine& e) {
                            scene.top = &e.CreateObject("top");
                            scene.holder = &e.CreateObject("holder", scene.top);
                            scene.holder->transform().SetPosition({0, 0, 10});
                            if (c.onBody) scene.holder->Add<RigidBody>().useGravity = false;
                            scene.ball = &e.CreateObject("ball", scene.holder);
                            scene.shape = &scene.ball->Add<SphereShape>();
                            scene.shape->radius = 1.0f;
                            scene.elsewhere = &e.CreateObject("elsewhere");
                            scene.elsewhere->transform().SetPosition({0, 0, 30});
                          }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
    // Without these frames the change would arrive together with the first placement, and a change
    // the world fails to notice would go undetected.
    for (int i = 0; i < 3; ++i) engine.RunFrame(kStep);  // settled: the world has taken everything
    c.change(scene);
    // A single frame is all the change gets to reach the world.
    engine.RunFrame(kStep);
    auto hit = engine.Use<Physics3D>().Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->object.get(), scene.ball) << c.what;
    EXPECT_NEAR(hit->point.z, c.hitZ, 1e-4f) << c.what;
  }
}

TEST_F(Physics3DTest, RaysRespectTheirLengthAndRefuseBadInput) {
  // The near side of the ball is at z = 10 - 2 = 8, just between the two lengths tried first.
  Load([&](Engine& e) { Sphere(e, "ball", {0, 0, 10}, 2.0f); });
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 7.9f));
  // The length is in world units whatever the direction's length. Scaled by the direction, 8.1
  // would become 40.5.
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 5}, 8.1f));  // any length of direction
  // Bad input is answered with a miss: a zero direction cannot be normalised, a negative length
  // reaches nothing, and a NaN origin has no place.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
  EXPECT_FALSE(physics().Raycast({0, 0, std::nanf("")}, {0, 0, 1}));
}

TEST_F(Physics3DTest, TemplatesAndTheirCopiesOnlyJoinTheWorldAsLiveCopies) {
  SceneObject* original = nullptr;
  Load([&](Engine& e) {
    original = &e.CreateTemplate("asteroid_01");
    original->Add<SphereShape>().isTrigger = true;
  });
  // The template carries a shape, but that shape must neither be counted nor be hit by a ray.
  EXPECT_EQ(physics().shapeCount(), 0u);
  EXPECT_FALSE(physics().Raycast({0, 0, -5}, {0, 0, 1}));
  SceneObject& copy = engine.Copy(*original, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  // No frame is run between the copy and the ray, so a live copy has to be visible to rays
  // straight away.
  auto hit = physics().Raycast({0, 0, -5}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &copy);
  EXPECT_EQ(copy.name(), "asteroid_01(Clone)");
}

}  // namespace
}  // namespace platform
