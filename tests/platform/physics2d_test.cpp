/*
 * Checks 2D physics by building small scenes, running whole frames and reading back transforms,
 * velocities and logged trigger events. The fixture owns the engine; Load builds the scene and
 * fills the test's pointers, Run advances frames, and TriggerLog keeps what a callback received.
 * Physics advances in fixed steps that need not match frames, so tests of exact motion either
 * count the steps taken or call StepEveryFrame first.
 */
#include "platform/physics/physics2d.h"
#include "frame_steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {
namespace {

using test_steps::kFrame60;

using ::testing::ElementsAre;

// Records the 2D trigger enters its object receives.
class TriggerLog : public ComponentOf<TriggerLog> {
 public:
  static constexpr std::string_view kTypeName = "TriggerLog";
  std::vector<std::string> names;
  std::vector<TriggerEvent> events;
  // Runs after the event is recorded, so on the first event the callback already sees one name in
  // `names`.
  std::function<void(TriggerLog&, const TriggerEvent&)> onEnter;
  void OnTriggerEnter2D(const TriggerEvent& e) override {
    names.push_back(e.otherName);
    events.push_back(e);
    if (onEnter) onEnter(*this, e);
  }
};

// Slides its object along -x by code, as scrolling obstacles move.
class Slider : public ComponentOf<Slider> {
 public:
  static constexpr std::string_view kTypeName = "Slider";
  float speed = 2.0f;
  void OnFrame() override {
    // At speed 2, 240 frames of 1/60 s move the object 8 units, say from x = 3 to x = -5.
    transform().Translate({-speed * engine().time().frameTime(), 0.0f, 0.0f}, Space::World);
  }
};

class Physics2DTest : public ::testing::Test {
 protected:
  // `build` runs inside LoadSceneNow, so pointers it assigns can be used once Load returns. A
  // failed ASSERT here leaves only this helper, not the calling test.
  void Load(std::function<void(Engine&)> build) {
    engine.SetSceneList({{0, "Test", std::move(build)}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame60);
  }
  // One sub-step per frame, so each frame is one known step.
  void StepEveryFrame() {
    Physics2DSettings s;
    s.fixedTimeStep = kFrame60;
    ASSERT_TRUE(engine.Use<Physics2D>().Configure(s));
  }
  // Places the object before adding the body. A gravity scale of 0 makes a body that hovers where
  // it is put.
  static RigidBody2D& Body(SceneObject& o, glm::vec3 at, float gravityScale = 1.0f) {
    o.transform().SetPosition(at);
    auto& body = o.Add<RigidBody2D>();
    body.gravityScale = gravityScale;
    return body;
  }

  Engine engine;
};

TEST_F(Physics2DTest, KinematicBodyHoversAndFallsFromRestWhenSwitchedBack) {
  RigidBody2D* body = nullptr;
  Load([&](Engine& e) { body = &Body(e.CreateObject("Player"), {1.0f, 5.0f, 3.0f}); });
  SceneObject& player = body->object();
  Run(20);  // falling
  ASSERT_LT(body->velocity().y, 0.0f);

  body->SetKinematic(true);
  const glm::vec3 held = player.transform().position();
  // Switching to kinematic clears the velocity at once, before any step has run.
  EXPECT_EQ(body->velocity(), glm::vec2(0.0f));
  body->AddForce({0.0f, 1000.0f});             // dropped: no forces while kinematic
  body->SetVelocity({0.0f, 50.0f});            // no effect while kinematic
  body->AddForce({0.0f, 10.0f}, ForceMode2D::Impulse);
  Run(60);
  // Exact equality on purpose: a kinematic body must not drift even by a rounding error.
  EXPECT_EQ(player.transform().position(), held);
  EXPECT_EQ(body->velocity(), glm::vec2(0.0f));

  body->SetKinematic(false);
  // Steps are counted, not derived from frames: 30 frames of 1/60 s hold about 25 steps of 0.02 s,
  // which gives a speed near -9.81 * 0.02 * 25 = -4.9.
  const std::uint64_t before = engine.Use<Physics2D>().stepCount();
  Run(30);
  const auto steps = static_cast<float>(engine.Use<Physics2D>().stepCount() - before);
  ASSERT_GT(steps, 0.0f);
  // Free fall from rest: nothing of the old fall, the force or the impulse survived.
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f * steps, 1e-4f);
  const glm::vec3 now = player.transform().position();
  EXPECT_LT(now.y, held.y);
  EXPECT_EQ(now.x, 1.0f);
  EXPECT_EQ(now.z, 3.0f) << "z of the position is kept";
}

TEST_F(Physics2DTest, ForceActsForOneStepAndImpulseAtOnce) {
  // Makes Run(1) exactly one step, so the change in velocity between two readings belongs to a
  // single step.
  StepEveryFrame();
  RigidBody2D* body = nullptr;
  Load([&](Engine& e) {
    body = &Body(e.CreateObject("Player"), {0.0f, 0.0f, 0.0f});
    body->mass = 2.0f;
  });
  Run(1);
  const float v0 = body->velocity().y;

  body->AddForce({0.0f, 100.0f});  // more than the weight of 19.62 N
  EXPECT_EQ(body->velocity().y, v0) << "a force waits for the next step";
  Run(1);
  const float v1 = body->velocity().y;
  EXPECT_GT(v1, 0.0f);
  // Force over mass less gravity: 100 / 2 - 9.81 = 40.19, times 1/60 s is a gain of about 0.67.
  // That outweighs the 0.16 of falling speed from the first step, so v1 is positive.
  EXPECT_NEAR(v1 - v0, (100.0f / 2.0f - 9.81f) * kFrame60, 1e-4f);
  Run(1);
  EXPECT_NEAR(body->velocity().y - v1, -9.81f * kFrame60, 1e-4f) << "the force is cleared after its step";

  const float v2 = body->velocity().y;
  body->AddForce({0.0f, 3.0f}, ForceMode2D::Impulse);
  // Impulse over mass, 3 / 2 = 1.5, read without running a frame in between.
  EXPECT_NEAR(body->velocity().y - v2, 1.5f, 1e-5f);
}

TEST_F(Physics2DTest, GravityScaleScalesTheFall) {
  struct Case {
    float scale;
    float factor;  // of the fall at scale 1
  };
  // The entry with scale 1 must stay at index 1, because bodies[1] is the measure for the others.
  const std::vector<Case> cases = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {-1.0f, -1.0f}};
  std::vector<RigidBody2D*> bodies;
  Load([&](Engine& e) {
    for (std::size_t i = 0; i < cases.size(); ++i)
      bodies.push_back(&Body(e.CreateObject("Body" + std::to_string(i)), {10.0f * static_cast<float>(i), 0.0f, 0.0f}, cases[i].scale));
  });
  Run(45);
  const float unitFall = -bodies[1]->transform().position().y;
  // Guards against an empty pass: if nothing fell, every factor times zero would match. The
  // expected fall is nearly 3 units.
  ASSERT_GT(unitFall, 0.5f);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const float fall = -bodies[i]->transform().position().y;
    EXPECT_NEAR(fall, cases[i].factor * unitFall, 1e-4f) << "gravity scale " << cases[i].scale;
  }
  EXPECT_EQ(bodies[0]->transform().position().y, 0.0f) << "gravity scale 0 hovers exactly";
}

TEST_F(Physics2DTest, RotationAboutZIsWrittenBackUnlessFrozen) {
  RigidBody2D* spinning = nullptr;
  RigidBody2D* frozen = nullptr;
  Load([&](Engine& e) {
    // Walks over the addresses of the two pointers, so `slot` both says which body is being built
    // and receives it.
    for (auto* slot : {&spinning, &frozen}) {
      SceneObject& o = e.CreateObject(slot == &spinning ? "Spinning" : "Frozen");
      *slot = &Body(o, {slot == &spinning ? 0.0f : 5.0f, 0.0f, 0.0f}, 0.0f);
      o.transform().SetEulerAngles({0.0f, 0.0f, 10.0f});
      (*slot)->angularDrag = 0.0f;
      o.Add<BoxShape2D>();
    }
    frozen->freezeRotation = true;
  });
  spinning->SetAngularVelocity(90.0f);
  frozen->SetAngularVelocity(90.0f);
  Run(60);
  // With no angular drag the turn is speed times stepped time: about 50 steps of 0.02 s at 90
  // degrees per second lead from 10 to about 100 degrees.
  EXPECT_NEAR(spinning->transform().eulerAngles().z, 10.0f + 90.0f * 0.02f * engine.Use<Physics2D>().stepCount(),
              0.01f);
  EXPECT_NEAR(frozen->transform().eulerAngles().z, 10.0f, 1e-3f);
  // The speed set before the run must be gone as well, not merely kept from turning the object.
  EXPECT_EQ(frozen->angularVelocity(), 0.0f);
}

TEST_F(Physics2DTest, SolidShapesStopAFallingBody) {
  RigidBody2D* ball = nullptr;
  Load([&](Engine& e) {
    ball = &Body(e.CreateObject("Ball"), {0.0f, 3.0f, 0.0f});
    ball->object().Add<TriggerLog>();
    ball->object().Add<CircleShape2D>().radius = 0.5f;
    auto& ground = e.CreateObject("Ground");
    // The ground has a shape but no body, and so stays put. The ball's centre comes to rest at 0.5
    // + its radius of 0.5 = 1.0.
    ground.Add<BoxShape2D>().size = {10.0f, 1.0f};  // top at y = 0.5
  });
  // Falling 2 units takes about 0.64 s; the rest of the 3 s lets the ball settle.
  Run(180);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(ball->velocity().y, 0.0f, 0.05f);
  EXPECT_TRUE(ball->object().Get<TriggerLog>()->names.empty()) << "solid contacts are not triggers";
}

// A code-moved pillar (a kinematic body with its trigger on a child named
// "pillar") passes through a hovering character.
TEST_F(Physics2DTest, TriggerEnterFiresOnceOnBothSidesWithTheOtherObject) {
  TriggerLog* playerLog = nullptr;
  TriggerLog* pillarLog = nullptr;
  TriggerLog* partLog = nullptr;
  BoxShape2D* pillarShape = nullptr;
  SceneObject* pillarPart = nullptr;
  SceneObject* playerObject = nullptr;
  Load([&](Engine& e) {
    SceneObject& player = e.CreateObject("Player");
    playerObject = &player;
    Body(player, {0.0f, 0.0f, 0.0f}, 0.0f);
    player.Add<BoxShape2D>().size = {0.5f, 0.5f};
    playerLog = &player.Add<TriggerLog>();
    // A second, disabled log on the same object; it is found below as index 1 of GetAll, so it
    // must be added after the enabled one.
    player.Add<TriggerLog>().SetEnabled(false);

    SceneObject& pillar = e.CreateObject("Pillar(Clone)");
    pillar.transform().SetPosition({3.0f, 0.0f, 0.0f});
    pillar.Add<Slider>();
    pillar.Add<RigidBody2D>().SetKinematic(true);  // moved by code, carrying the child's shape
    pillarLog = &pillar.Add<TriggerLog>();
    pillarPart = &e.CreateObject("pillar", &pillar);
    pillarPart->SetTag("Obstacle");
    pillarShape = &pillarPart->Add<BoxShape2D>();
    pillarShape->isTrigger = true;
    partLog = &pillarPart->Add<TriggerLog>();
  });
  Run(240);  // the pillar slides from x = 3 to x = -5, through the player
  // Without this, a pillar that stopped inside the player would also give one enter, and the pass
  // through would go untested.
  ASSERT_LT(pillarPart->transform().position().x, -1.0f);
  EXPECT_THAT(playerLog->names, ElementsAre("pillar"));
  EXPECT_TRUE(playerObject->GetAll<TriggerLog>()[1]->names.empty()) << "disabled components hear nothing";
  EXPECT_THAT(partLog->names, ElementsAre("Player"));
  EXPECT_THAT(pillarLog->names, ElementsAre("Player")) << "the body's object hears its child's shape";
  ASSERT_EQ(playerLog->events.size(), 1u);
  const TriggerEvent& hit = playerLog->events[0];
  // The event names the object that holds the shape, the child "pillar", not the parent
  // "Pillar(Clone)" that holds the body.
  EXPECT_EQ(hit.other.get(), pillarPart);
  EXPECT_EQ(hit.otherTag, "Obstacle");
  EXPECT_EQ(hit.otherShape.get(), pillarShape);
}

TEST_F(Physics2DTest, ShapesArePlacedByTheirObjects) {
  struct Case {
    std::string what;
    std::function<void(Engine&)> target;  // builds something near a probe at x = 1.5
    bool overlaps;
  };
  auto box = [](Engine& e, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) -> SceneObject& {
    SceneObject& o = e.CreateObject("Target");
    auto& shape = o.Add<BoxShape2D>();
    shape.size = size;
    shape.offset = offset;
    return o;
  };
  // The probe is a circle of radius 0.1 at x = 1.5, so a target must reach x = 1.4. A unit box
  // ends at 0.5 and misses, but scaled by 4 it ends at 2. An offset of 0.75 scaled by 2 lands on
  // 1.5. The tall box ends at 0.25, and at 2 once turned. Circles of 1.45 and 1.3 fall on either
  // side of the limit.
  const std::vector<Case> cases = {
      {"unit box at the origin", [&](Engine& e) { box(e, {1, 1}); }, false},
      {"offset onto the probe", [&](Engine& e) { box(e, {1, 1}, {1.5f, 0}); }, true},
      {"scaled wide", [&](Engine& e) { box(e, {1, 1}).transform().SetLocalScale({4, 1, 1}); }, true},
      {"scale applies to the offset",
       [&](Engine& e) { box(e, {1, 1}, {0.75f, 0}).transform().SetLocalScale({2, 1, 1}); }, true},
      {"tall box", [&](Engine& e) { box(e, {0.5f, 4}); }, false},
      {"tall box turned about z",
       [&](Engine& e) { box(e, {0.5f, 4}).transform().SetEulerAngles({0, 0, 90}); }, true},
      {"on a scaled body",
       [&](Engine& e) {
         SceneObject& o = box(e, {1, 1});
         o.Add<RigidBody2D>().gravityScale = 0.0f;
         // The scale is set after shape and body were added, so the shape must follow the
         // transform as it is when physics runs.
         o.transform().SetLocalScale({4, 1, 1});
       },
       true},
      {"circle reaching the probe", [&](Engine& e) { e.CreateObject("Target").Add<CircleShape2D>().radius = 1.45f; },
       true},
      {"circle short of the probe", [&](Engine& e) { e.CreateObject("Target").Add<CircleShape2D>().radius = 1.3f; },
       false},
      {"child of a placed parent",
       [&](Engine& e) {
         SceneObject& parent = e.CreateObject("Parent");
         parent.transform().SetPosition({1.5f, 0, 0});
         e.CreateObject("Target", &parent).Add<BoxShape2D>();
       },
       true},
      {"hidden object", [&](Engine& e) { box(e, {1, 1}, {1.5f, 0}).SetActive(false); }, false},
      {"disabled shape", [&](Engine& e) { box(e, {1, 1}, {1.5f, 0}).Get<BoxShape2D>()->SetEnabled(false); }, false},
      {"template",
       [&](Engine& e) { e.CreateTemplate("Target").Add<BoxShape2D>().offset = {1.5f, 0}; }, false},
      {"box of zero width", [&](Engine& e) { box(e, {0, 1}, {1.5f, 0}); }, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own engine, so no earlier target can touch the probe.
    Engine fresh;
    TriggerLog* log = nullptr;
    fresh.SetSceneList({{0, "Test", [&](Engine& e) {
                           SceneObject& probe = e.CreateObject("Probe");
                           Body(probe, {1.5f, 0.0f, 0.0f}, 0.0f);
                           auto& circle = probe.Add<CircleShape2D>();
                           circle.radius = 0.1f;
                           // The targets are left solid: one trigger in a pair is enough for the
                           // enter to be reported.
                           circle.isTrigger = true;
                           log = &probe.Add<TriggerLog>();
                           c.target(e);
                         }}});
    ASSERT_TRUE(fresh.LoadSceneNow(0));
    for (int i = 0; i < 5; ++i) fresh.RunFrame(kFrame60);
    // Only whether an enter came is compared, not how many.
    EXPECT_EQ(!log->names.empty(), c.overlaps) << c.what;
  }
}

TEST_F(Physics2DTest, CallbacksMayRemoveAndHideObjects) {
  TriggerLog* probeLog = nullptr;
  // Held as Ref, not as plain pointers, because one zone is destroyed during the run and its log
  // with it; that Ref then tests false.
  std::vector<Ref<TriggerLog>> zoneLogs;
  Load([&](Engine& e) {
    SceneObject& probe = e.CreateObject("Probe");
    Body(probe, {0.0f, 0.0f, 0.0f}, 0.0f);
    probe.Add<CircleShape2D>().isTrigger = true;
    probeLog = &probe.Add<TriggerLog>();
    for (const char* name : {"A", "B", "C"}) {
      SceneObject& zone = e.CreateObject(name);
      zone.Add<BoxShape2D>().isTrigger = true;
      zoneLogs.emplace_back(&zone.Add<TriggerLog>());
    }
  });
  // All three overlaps start in one step; the first callback removes the
  // other object and hides its own, while the rest are still queued.
  probeLog->onEnter = [&](TriggerLog& self, const TriggerEvent& e) {
    // Lets only the first event act. The events after the probe is shown again are just logged.
    if (self.names.size() > 1) return;
    engine.Remove(*e.other);
    self.object().SetActive(false);
  };
  Run(10);
  // Hiding the probe inside its first callback keeps the two enters still queued for it from
  // arriving.
  ASSERT_EQ(probeLog->names.size(), 1u);
  const std::string removed = probeLog->names[0];
  EXPECT_EQ(engine.FindAny(removed), nullptr);
  int zonesLeft = 0;
  for (const Ref<TriggerLog>& log : zoneLogs) {
    if (!log) continue;  // went with the removed zone
    ++zonesLeft;
    EXPECT_THAT(log->names, ElementsAre("Probe")) << "the queued events of the others still arrive";
  }
  EXPECT_EQ(zonesLeft, 2);

  probeLog->object().SetActive(true);  // shown again: its overlaps are new
  Run(10);
  // One name from before plus one for each of the two zones left.
  EXPECT_EQ(probeLog->names.size(), 3u);
}

TEST_F(Physics2DTest, NothingMovesOrFiresAtTimeScaleZero) {
  RigidBody2D* ball = nullptr;
  TriggerLog* log = nullptr;
  Load([&](Engine& e) {
    ball = &Body(e.CreateObject("Ball"), {0.0f, 1.0f, 0.0f});
    ball->object().Add<CircleShape2D>().radius = 0.25f;
    log = &ball->object().Add<TriggerLog>();
    SceneObject& zone = e.CreateObject("Zone");
    auto& shape = zone.Add<BoxShape2D>();
    shape.size = {4.0f, 0.5f};
    shape.isTrigger = true;
  });
  // The ball's lower edge starts at 0.75 and the zone's top is at 0.25, so after five frames the
  // ball is falling but has not yet touched the zone.
  Run(5);
  const glm::vec3 held = ball->transform().position();
  const glm::vec2 speed = ball->velocity();
  const std::uint64_t steps = engine.Use<Physics2D>().stepCount();

  engine.time().SetTimeScale(0.0f);
  Run(120);
  EXPECT_EQ(ball->transform().position(), held);
  // The speed is kept, not cleared, so the fall goes on from here when time runs again.
  EXPECT_EQ(ball->velocity(), speed);
  EXPECT_EQ(engine.Use<Physics2D>().stepCount(), steps);
  EXPECT_TRUE(log->names.empty());

  engine.time().SetTimeScale(1.0f);
  Run(60);
  EXPECT_LT(ball->transform().position().y, held.y);
  EXPECT_THAT(log->names, ElementsAre("Zone"));
}

TEST_F(Physics2DTest, ConfigureRejectsSettingsOutOfRange) {
  struct Case {
    std::string what;
    // Spoils a single field of otherwise good settings, so a refusal can only be due to that
    // field.
    std::function<void(Physics2DSettings&)> spoil;
  };
  const std::vector<Case> cases = {
      {"gravity not finite", [](Physics2DSettings& s) { s.gravity.y = std::nanf(""); }},
      {"gravity too strong", [](Physics2DSettings& s) { s.gravity.x = 5000.0f; }},
      {"step of zero", [](Physics2DSettings& s) { s.fixedTimeStep = 0.0f; }},
      {"step too long", [](Physics2DSettings& s) { s.fixedTimeStep = 0.5f; }},
      {"no steps per frame", [](Physics2DSettings& s) { s.maxStepsPerFrame = 0; }},
      {"no solver iterations", [](Physics2DSettings& s) { s.velocityIterations = 0; }},
  };
  Physics2D& physics = engine.Use<Physics2D>();
  Physics2DSettings good;
  // Differs from the -9.81 the other tests fall with, so a refused Configure that went back to the
  // defaults would be noticed.
  good.gravity = {0.0f, -20.0f};
  ASSERT_TRUE(physics.Configure(good));
  for (const Case& c : cases) {
    // Copied anew from `good` for each case, so faults do not add up.
    Physics2DSettings bad = good;
    c.spoil(bad);
    const Status s = physics.Configure(bad);
    EXPECT_FALSE(s.ok()) << c.what;
    EXPECT_FALSE(s.message().empty()) << c.what;
    EXPECT_EQ(physics.settings().gravity, good.gravity) << c.what << ": settings unchanged";
    EXPECT_EQ(physics.settings().fixedTimeStep, good.fixedTimeStep) << c.what;
  }
}

}  // namespace
}  // namespace platform
