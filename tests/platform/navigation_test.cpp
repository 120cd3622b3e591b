/*
 * Walks agents over navigation meshes built from floor and block components, and checks the route,
 * the arrival and the refusals. A scene function places the objects, LoadSceneNow builds the
 * scene, SetDestination plans a path, and RunFrame then moves the agent until hasPath turns false.
 * Surfaces or obstacles added after loading count once Rebuild has run. Arrival is compared with
 * exact equality in most places, since an agent is expected to land on its destination and not
 * merely near it.
 */
#include "platform/physics/navigation.h"
#include "frame_steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {
namespace {

using test_steps::kFrame60;

constexpr int kEnoughFrames = 1200;  // 20 s: far more than any walk here needs

// The size is the full extent around the center, so {10, 0, 10} at the origin reaches from -5 to 5
// in x and z.
SceneObject& Floor(Engine& e, glm::vec3 center, glm::vec3 size) {
  SceneObject& o = e.CreateObject("Floor");
  o.transform().SetPosition(center);
  o.Add<NavSurface>().size = size;
  return o;
}

SceneObject& Block(Engine& e, glm::vec3 center, glm::vec3 size) {
  SceneObject& o = e.CreateObject("Block");
  o.transform().SetPosition(center);
  o.Add<NavObstacle>().size = size;
  return o;
}

NavAgent& Walker(Engine& e, glm::vec3 at) {
  SceneObject& o = e.CreateObject("Baby_Main");
  o.transform().SetPosition(at);
  return o.Add<NavAgent>();
}

// A 10 x 10 m room with a 1 x 4 m block between the agent and its goal.
struct BlockedRoom {
  // The block covers x from -0.5 to 0.5 and z from -2 to 2. Start and goal lie on either side of
  // it with z near 0, so the straight line between them is blocked.
  static constexpr glm::vec3 kBlockCenter{0.0f, 0.5f, 0.0f};
  static constexpr glm::vec3 kBlockSize{1.0f, 1.0f, 4.0f};
  static constexpr glm::vec3 kStart{-3.0f, 0.0f, 0.1f};
  static constexpr glm::vec3 kGoal{3.17f, 0.0f, 0.23f};  // not on any cell boundary

  // The agent comes back through a reference to the caller's pointer because this runs inside the
  // scene build; the pointer is usable once LoadSceneNow has returned.
  static void Build(Engine& e, NavAgent*& agent) {
    Floor(e, {0, 0, 0}, {10, 0, 10});
    Block(e, kBlockCenter, kBlockSize);
    agent = &Walker(e, kStart);
  }
  // The height is ignored and the bounds are strict, so a point exactly on a face counts as
  // outside.
  static bool InsideBlock(glm::vec3 p) {
    return std::abs(p.x - kBlockCenter.x) < kBlockSize.x / 2 && std::abs(p.z - kBlockCenter.z) < kBlockSize.z / 2;
  }
};

class NavigationTest : public ::testing::Test {
 protected:
  void Load(std::function<void(Engine&)> build) {
    engine.SetSceneList({{0, "Room", std::move(build)}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }
  // Frames until the agent has no path; its positions, one per frame.
  std::vector<glm::vec3> WalkToEnd(NavAgent& agent) {
    std::vector<glm::vec3> trail;
    // The frame limit ends the loop even if the agent never arrives, so a caller that needs an
    // arrival must check for it afterwards.
    for (int i = 0; i < kEnoughFrames && agent.hasPath(); ++i) {
      engine.RunFrame(kFrame60);
      trail.push_back(agent.transform().position());
    }
    return trail;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame60);
  }

  Engine engine;
};

TEST_F(NavigationTest, WalksAroundAnObstacleAndEndsExactlyOnItsDestination) {
  NavAgent* agent = nullptr;
  Load([&](Engine& e) { BlockedRoom::Build(e, agent); });
  ASSERT_TRUE(agent->SetDestination(BlockedRoom::kGoal));
  EXPECT_TRUE(agent->hasPath());
  // The straight line is about 6.17 m. A longer remaining distance right after planning shows that
  // the path already bends around the block.
  EXPECT_GT(agent->remainingDistance(), glm::distance(BlockedRoom::kStart, BlockedRoom::kGoal));

  glm::vec3 last = BlockedRoom::kStart;
  float widest = 0.0f;
  bool moved = false;
  for (int i = 0; i < kEnoughFrames && agent->hasPath(); ++i) {
    engine.RunFrame(kFrame60);
    const glm::vec3 p = agent->transform().position();
    ASSERT_FALSE(BlockedRoom::InsideBlock(p)) << "frame " << i << " at " << p.x << ", " << p.z;
    // One frame may cover at most speed times the frame time; the small margin takes up float
    // rounding. A jump along the path would fail here.
    EXPECT_LE(glm::distance(p, last), agent->speed * kFrame60 + 1e-4f) << "frame " << i;
    EXPECT_NEAR(p.y, 0.0f, 1e-5f) << "stays on the flat floor";
    // Velocity is sampled just while a path remains, because it is zero again on the frame of
    // arrival.
    if (agent->hasPath()) moved = moved || glm::length(agent->velocity()) > 0.0f;
    widest = std::max(widest, std::abs(p.z));
    last = p;
  }
  EXPECT_TRUE(moved);
  // The block ends at z = 2 on either side, so a way around it must reach further out than that.
  EXPECT_GT(widest, BlockedRoom::kBlockSize.z / 2) << "went around the block";
  const glm::vec3 end = agent->transform().position();
  EXPECT_EQ(end.x, BlockedRoom::kGoal.x);
  EXPECT_EQ(end.y, BlockedRoom::kGoal.y);
  EXPECT_EQ(end.z, BlockedRoom::kGoal.z);
  EXPECT_TRUE(end == agent->destination());
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavigationTest, SameSceneAndCallsGiveTheSameWalk) {
  // Each walk gets its own engine, so nothing left over from the first run can influence the
  // second.
  auto walk = [] {
    Engine e;
    NavAgent* agent = nullptr;
    e.SetSceneList({{0, "Room", [&](Engine& en) { BlockedRoom::Build(en, agent); }}});
    EXPECT_TRUE(e.LoadSceneNow(0));
    EXPECT_TRUE(agent->SetDestination(BlockedRoom::kGoal));
    std::vector<glm::vec3> trail;
    for (int i = 0; i < kEnoughFrames && agent->hasPath(); ++i) {
      e.RunFrame(kFrame60);
      trail.push_back(agent->transform().position());
    }
    return trail;
  };
  const std::vector<glm::vec3> first = walk();
  const std::vector<glm::vec3> second = walk();
  // A minimum length keeps the comparison from passing on two empty or nearly empty trails.
  ASSERT_GT(first.size(), 10u);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_TRUE(first[i] == second[i]) << "frame " << i;
}

TEST_F(NavigationTest, DestinationAtOwnPositionStopsAtOnce) {
  NavAgent* agent = nullptr;
  Load([&](Engine& e) {
    Floor(e, {0, 0, 0}, {10, 0, 10});
    agent = &Walker(e, {-3, 0, 0});
  });
  ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
  // Half a second of walking gets the agent moving, so the zero velocity checked below comes from
  // the new request and not from standing still all along.
  Run(30);
  ASSERT_GT(glm::length(agent->velocity()), 0.0f);

  const glm::vec3 here = agent->transform().position();
  EXPECT_TRUE(agent->SetDestination(here));
  // No frame has run since the request, so SetDestination itself must clear the velocity and the
  // path.
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_TRUE(agent->destination() == here);
  Run(30);
  EXPECT_TRUE(agent->transform().position() == here);
}

TEST_F(NavigationTest, FailedRequestsLeaveTheAgentStanding) {
  struct Case {
    std::string what;
    std::function<void(Engine&)> scene;  // besides the agent at the origin
    glm::vec3 agentAt;
    glm::vec3 goal;
    // Tells a failed mesh build from a good mesh on which the request alone fails. For a failed
    // build the status must also carry a message.
    bool meshBuilds;
  };
  const std::vector<Case> cases = {
      {"empty scene", [](Engine&) {}, {0, 0, 0}, {2, 0, 0}, false},
      {"goal on an island",
       [](Engine& e) {
         // These floors cover x from -5 to -1 and from 1 to 5. Both ends are on the mesh, but the
         // 2 m gap leaves no way across.
         Floor(e, {-3, 0, 0}, {4, 0, 4});
         Floor(e, {3, 0, 0}, {4, 0, 4});
       },
       {-3, 0, 0}, {3, 0, 0}, true},
      {"goal far off the mesh", [](Engine& e) { Floor(e, {0, 0, 0}, {10, 0, 10}); }, {0, 0, 0}, {50, 0, 0}, true},
      {"goal far above the mesh", [](Engine& e) { Floor(e, {0, 0, 0}, {10, 0, 10}); }, {0, 0, 0}, {2, 30, 0}, true},
      {"agent off the mesh", [](Engine& e) { Floor(e, {0, 0, 0}, {10, 0, 10}); }, {0, 0, 30}, {2, 0, 0}, true},
      {"goal not finite", [](Engine& e) { Floor(e, {0, 0, 0}, {10, 0, 10}); }, {0, 0, 0}, {std::nanf(""), 0, 0},
       true},
      {"obstacle covering the floor",
       [](Engine& e) {
         Floor(e, {0, 0, 0}, {4, 0, 4});
         // The 6 x 6 m block overlaps the 4 x 4 m floor on all sides, so no walkable ground is
         // left and the build fails.
         Block(e, {0, 0.5f, 0}, {6, 1, 6});
       },
       {0, 0, 0}, {1, 0, 0}, false},
      {"floor of no area", [](Engine& e) { Floor(e, {0, 0, 0}, {0, 0, 10}); }, {0, 0, 0}, {0, 0, 2}, false},
  };
  for (const Case& c : cases) {
    Engine fresh;
    NavAgent* agent = nullptr;
    fresh.SetSceneList({{0, "Room", [&](Engine& e) {
                           c.scene(e);
                           agent = &Walker(e, c.agentAt);
                         }}});
    ASSERT_TRUE(fresh.LoadSceneNow(0));
    EXPECT_FALSE(agent->SetDestination(c.goal)) << c.what;
    Navigation& nav = fresh.Use<Navigation>();
    EXPECT_EQ(nav.buildStatus().ok(), c.meshBuilds) << c.what << ": " << nav.buildStatus().message();
    EXPECT_EQ(nav.hasMesh(), c.meshBuilds) << c.what;
    if (!c.meshBuilds) {
      EXPECT_FALSE(nav.buildStatus().message().empty()) << c.what;
    }
    for (int i = 0; i < 30; ++i) fresh.RunFrame(kFrame60);
    EXPECT_TRUE(agent->transform().position() == c.agentAt) << c.what;
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f)) << c.what;
    EXPECT_FALSE(agent->hasPath()) << c.what;
    // After a refusal the destination reads as the agent's own position, not as the goal that was
    // asked for.
    EXPECT_TRUE(agent->destination() == c.agentAt) << c.what << ": no destination was taken";
  }
}

TEST_F(NavigationTest, GoalJustOffTheMeshEndsOnTheNearestMeshPoint) {
  NavAgent* agent = nullptr;
  Load([&](Engine& e) {
    Floor(e, {0, 0, 0}, {10, 0, 10});
    agent = &Walker(e, {0, 0, 0});
  });
  ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, 1.0f}));  // past the wall at x = 5
  const glm::vec3 goal = agent->destination();
  // The floor ends at x = 5 and the mesh stops short of it, so the goal asked for at x = 6 must be
  // pulled back to between 4.5 and 4.8.
  EXPECT_LT(goal.x, 5.0f - 0.2f) << "kept off the edge by the agent radius";
  EXPECT_GT(goal.x, 4.5f);
  EXPECT_NEAR(goal.z, 1.0f, 1e-4f);
  WalkToEnd(*agent);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_TRUE(agent->transform().position() == goal);
}

// Sets off for a goal and is put elsewhere in the same creation step, as a
// scene restoring a saved placement does.
class SetOffThenMove : public ComponentOf<SetOffThenMove> {
 public:
  static constexpr std::string_view kTypeName = "SetOffThenMove";
  glm::vec3 goal{0.0f}, put{0.0f};
  // Needs a NavAgent on the same object. The path is planned from the old position and the move
  // follows at once, before the agent has walked a step.
  void OnCreate() override {
    object().Get<NavAgent>()->SetDestination(goal);
    transform().SetPosition(put);
  }
};

TEST_F(NavigationTest, AgentMovedByCodeWalksOnFromWhereItWasPut) {
  // Put next to the goal, far from the way it first planned around the block.
  const glm::vec3 put{2.0f, 0.0f, 4.0f};
  for (const bool duringCreation : {false, true}) {
    Engine fresh;
    NavAgent* agent = nullptr;
    fresh.SetSceneList({{0, "Room", [&](Engine& e) {
                           BlockedRoom::Build(e, agent);
                           if (!duringCreation) return;
                           auto& mover = agent->object().Add<SetOffThenMove>();
                           // The goal and position are filled in after Add has returned, so this
                           // relies on OnCreate running later in the load; otherwise it would see
                           // zeros.
                           mover.goal = BlockedRoom::kGoal;
                           mover.put = put;
                         }}});
    ASSERT_TRUE(fresh.LoadSceneNow(0));
    if (!duringCreation) {
      ASSERT_TRUE(agent->SetDestination(BlockedRoom::kGoal));
      // Ten frames put the agent under way on its first path before it is moved.
      for (int i = 0; i < 10; ++i) fresh.RunFrame(kFrame60);
      agent->transform().SetPosition(put);
    }
    ASSERT_TRUE(agent->hasPath());
    float walked = 0.0f;
    // Measuring from the new place makes a jump back to the old path count as distance walked.
    glm::vec3 last = put;
    for (int i = 0; i < kEnoughFrames && agent->hasPath(); ++i) {
      fresh.RunFrame(kFrame60);
      const glm::vec3 p = agent->transform().position();
      ASSERT_FALSE(BlockedRoom::InsideBlock(p));
      walked += glm::distance(p, last);
      last = p;
    }
    // From put to the goal is about 3.95 m, so the walk may take at most about 4.14 m. Returning
    // to the first path around the block would exceed that.
    EXPECT_LT(walked, 1.05f * glm::distance(put, BlockedRoom::kGoal)) << "creation step: " << duringCreation;
    EXPECT_TRUE(agent->transform().position() == BlockedRoom::kGoal) << "creation step: " << duringCreation;
  }
}

TEST_F(NavigationTest, NothingMovesAtTimeScaleZero) {
  NavAgent* agent = nullptr;
  Load([&](Engine& e) { BlockedRoom::Build(e, agent); });
  ASSERT_TRUE(agent->SetDestination(BlockedRoom::kGoal));
  Run(10);
  const glm::vec3 held = agent->transform().position();
  const glm::vec3 moving = agent->velocity();
  engine.time().SetTimeScale(0.0f);
  Run(60);
  EXPECT_TRUE(agent->transform().position() == held);
  // Velocity keeps its value through the pause, so after the scale returns to 1 the same walk goes
  // on without a new SetDestination.
  EXPECT_TRUE(agent->velocity() == moving) << "frozen, not stopped";
  EXPECT_TRUE(agent->hasPath());
  engine.time().SetTimeScale(1.0f);
  WalkToEnd(*agent);
  EXPECT_TRUE(agent->transform().position() == BlockedRoom::kGoal);
}

TEST_F(NavigationTest, TurnsToFaceItsMotionWhenAllowed) {
  struct Case {
    float angularSpeed;
    glm::vec3 facing;  // at the end of a walk toward +x, starting to face +z
  };
  // At 120 degrees per second the quarter turn from +z to +x takes 0.75 s, well within the walk.
  // At 0 the agent must walk sideways and keep facing +z.
  for (const Case& c : {Case{120.0f, {1, 0, 0}}, Case{0.0f, {0, 0, 1}}}) {
    Engine fresh;
    NavAgent* agent = nullptr;
    fresh.SetSceneList({{0, "Room", [&](Engine& e) {
                           Floor(e, {0, 0, 0}, {10, 0, 10});
                           agent = &Walker(e, {-3, 0, 0});
                           agent->angularSpeed = c.angularSpeed;
                         }}});
    ASSERT_TRUE(fresh.LoadSceneNow(0));
    ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    fresh.RunFrame(kFrame60);
    // The z part of a unit forward vector is the cosine of its angle from +z. Rounding can lift it
    // just above 1, where acos gives NaN, hence the min. At 120 degrees per second one frame
    // allows 2 degrees.
    const float firstTurn = glm::degrees(std::acos(std::min(1.0f, agent->transform().forward().z)));
    EXPECT_LE(firstTurn, c.angularSpeed * kFrame60 + 1e-2f) << "turns at its angular speed";
    for (int i = 0; i < kEnoughFrames && agent->hasPath(); ++i) fresh.RunFrame(kFrame60);
    const glm::vec3 forward = agent->transform().forward();
    // Two unit vectors have a dot product of 1 when they point the same way, so this compares
    // directions without going through angles.
    EXPECT_NEAR(glm::dot(forward, c.facing), 1.0f, 1e-3f) << "angular speed " << c.angularSpeed;
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "turns about the vertical only";
  }
}

TEST_F(NavigationTest, StoppingDistanceStopsShort) {
  NavAgent* agent = nullptr;
  Load([&](Engine& e) {
    Floor(e, {0, 0, 0}, {10, 0, 10});
    agent = &Walker(e, {-3, 0, 0});
    agent->stoppingDistance = 1.0f;
  });
  ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
  WalkToEnd(*agent);
  EXPECT_FALSE(agent->hasPath());
  // With a stopping distance of 1 the agent ends about 1 m from the goal, near x = 2, and still
  // gives up its path and velocity.
  EXPECT_NEAR(glm::distance(agent->transform().position(), glm::vec3(3, 0, 0)), 1.0f, 1e-3f);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
}

TEST_F(NavigationTest, RebuildTakesSurfacesAndObstaclesAddedLater) {
  NavAgent* agent = nullptr;
  Load([&](Engine& e) { agent = &Walker(e, {-3, 0, 0}); });
  // The scene has no floor yet, so there is no mesh to plan on and the request is refused.
  EXPECT_FALSE(agent->SetDestination({3, 0, 0}));
  Navigation& nav = engine.Use<Navigation>();
  EXPECT_FALSE(nav.hasMesh());

  Floor(engine, {0, 0, 0}, {10, 0, 10});
  ASSERT_TRUE(nav.Rebuild()) << nav.buildStatus().message();
  EXPECT_GT(nav.polygonCount(), 0);
  ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
  // On the open floor this is the direct way, about 6 m, kept to compare with the path after the
  // block is added.
  const float straight = agent->remainingDistance();

  // A walking agent takes the new mesh at once.
  Block(engine, {0, 0.5f, 0}, {1, 1, 4});
  ASSERT_TRUE(nav.Rebuild());
  // One frame lets the walking agent plan again on the new mesh. On an unchanged path that frame
  // could only shorten the distance, so a longer one proves a detour.
  engine.RunFrame(kFrame60);
  EXPECT_GT(agent->remainingDistance(), straight);
  for (const glm::vec3& p : WalkToEnd(*agent)) ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 2.0f);
  EXPECT_TRUE(agent->transform().position() == glm::vec3(3, 0, 0));
}

TEST_F(NavigationTest, ConfigureRejectsSettingsOutOfRange) {
  struct Case {
    std::string what;
    // Changes one setting of a copy that is otherwise valid, so a refusal can be put down to that
    // setting.
    std::function<void(NavMeshSettings&)> spoil;
  };
  const std::vector<Case> cases = {
      {"cell size of zero", [](NavMeshSettings& s) { s.cellSize = 0.0f; }},
      {"cell height not finite", [](NavMeshSettings& s) { s.cellHeight = std::nanf(""); }},
      {"negative radius", [](NavMeshSettings& s) { s.agentRadius = -1.0f; }},
      {"radius of too many cells", [](NavMeshSettings& s) { s.agentRadius = 50.0f; }},
      {"height under three cells", [](NavMeshSettings& s) { s.agentHeight = 0.1f; }},
      {"climb as high as the agent", [](NavMeshSettings& s) { s.agentMaxClimb = s.agentHeight; }},
      {"vertical slope", [](NavMeshSettings& s) { s.agentMaxSlope = 90.0f; }},
      {"flat search box", [](NavMeshSettings& s) { s.searchExtents.y = 0.0f; }},
  };
  Navigation& nav = engine.Use<Navigation>();
  NavMeshSettings good;
  good.agentRadius = 0.4f;
  // The accepted settings are the state that each refused call must leave in place.
  ASSERT_TRUE(nav.Configure(good));
  for (const Case& c : cases) {
    NavMeshSettings bad = good;
    c.spoil(bad);
    EXPECT_FALSE(nav.Configure(bad).ok()) << c.what;
    // Comparing the radius catches a refused value being stored, above all in the two cases that
    // change it, to -1 and to 50, where 0.4 must remain.
    EXPECT_EQ(nav.settings().agentRadius, good.agentRadius) << c.what << ": settings unchanged";
  }
}

}  // namespace
}  // namespace platform
