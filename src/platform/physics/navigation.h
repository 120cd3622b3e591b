#pragma once
// Navigation: a walkable mesh made from the scene's NavSurface boxes, with
// NavObstacle boxes carved out, and NavAgent components that walk on it
// (Recast builds the mesh, Detour finds the paths).
//
// Building. Navigation (an EngineSystem) builds the mesh when a scene has
// been built and again on Rebuild(). It takes every enabled NavSurface and
// NavObstacle on active, non-template objects at that moment; later changes
// to them count from the next Rebuild(). The mesh keeps agentRadius away
// from its edges and from every obstacle. A scene without surfaces has no
// mesh: buildStatus() says so and every query fails cleanly.
//
// Agents. A NavAgent moves its object along the straight path to its
// destination in the engine's animation stage, by game time (nothing moves
// at time scale 0), and turns it to face its motion. With stoppingDistance 0
// an agent ends exactly on its destination: the object's world position then
// equals destination() bit for bit (for objects at the root; under a parent,
// to float rounding). Code may move an agent's object at any time; a walking
// agent then walks on from where it was put. A destination may be set before
// the agent is enabled (it walks once live); disabling the agent or hiding
// its object drops its path.
//
// Destinations. A destination over the mesh (in x and z, and within
// agentHeight of the mesh vertically) is kept exactly as given. One off the
// mesh but within searchExtents of it is replaced by the nearest mesh point:
// the agent walks there and stops. Farther away, or on a part of the mesh
// that the agent cannot reach, SetDestination fails and the agent stands.
//
// Main thread only; the same scene and calls give the same motion.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/status.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace platform {

class NavAgent;

// Tunables of the mesh and its queries, with defaults fit for a room of
// about 10 x 10 m. Configure() rejects values outside the limits.
struct NavMeshSettings {
  // Horizontal voxel size in m, [0.01, 1]: smaller follows edges more
  // closely and costs more (a surface may span at most 4096 cells per axis).
  float cellSize = 0.1f;
  // Vertical voxel size in m, [0.01, 1].
  float cellHeight = 0.05f;
  // Clearance in m kept from mesh edges and obstacles, [0, 100 cells].
  float agentRadius = 0.25f;
  // Headroom in m an agent needs, [3 cells, 20]; lower gaps are not walkable.
  float agentHeight = 1.0f;
  // Height in m of steps walked up or down, [0, agentHeight).
  float agentMaxClimb = 0.25f;
  // Steepest walkable slope in degrees, [0, 89].
  float agentMaxSlope = 45.0f;
  // Half sizes in m of the box searched around a point for the nearest mesh
  // point (destinations, starts, NearestPoint), each in [0.01, 100].
  glm::vec3 searchExtents{2.0f, 2.0f, 2.0f};
};

class Navigation final : public EngineSystem {
 public:
  explicit Navigation(Engine& engine);
  ~Navigation() override;

  // Replaces the settings, used from the next build. A value outside its
  // limits gives an error and changes nothing.
  Status Configure(const NavMeshSettings& settings);
  const NavMeshSettings& settings() const { return settings_; }

  // Builds the mesh now from the scene's surfaces and obstacles. On an error
  // (no surfaces, nothing walkable left, a scene too large for the cell
  // size) there is no mesh until a later build succeeds.
  Status Rebuild();
  // The result of the last build.
  const Status& buildStatus() const { return status_; }
  bool hasMesh() const { return query_ != nullptr; }
  // Polygons of the current mesh; 0 without one.
  int polygonCount() const;
  // Counts builds; agents use it to find their paths again after a rebuild.
  std::uint64_t meshVersion() const { return version_; }

  // The mesh point nearest `point` within searchExtents, or none.
  std::optional<glm::vec3> NearestPoint(glm::vec3 point);
  // The corners of the path from `from` to `to`: the first is `from` itself,
  // the last the destination as resolved above (exactly `to` when it is over
  // the mesh), the corners between lie on the mesh raised by the height
  // `from` has above it. Errors: no mesh, start or destination off the mesh,
  // destination unreachable.
  Status FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners);

  // Engine hooks: build after a scene load; move the agents.
  void SceneBuilt(Engine& engine) override;
  void AnimationStage(Engine& engine) override;

 private:
  friend class NavAgent;
  struct Resolved;

  void EnsureBuilt();
  Status Build();
  void Clear();
  bool Resolve(glm::vec3 point, Resolved& out) const;
  void AddAgent(NavAgent& agent);

  Engine& engine_;
  NavMeshSettings settings_;
  Status status_;
  bool pending_ = true;  // built on first use when made after a scene load
  std::uint64_t version_ = 0;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::vector<Ref<NavAgent>> agents_;
};

// A walkable floor: the top face of a box given in the object's local units
// (centre and size), placed by the object's world transform. Faces tilted
// beyond agentMaxSlope, and faces of no area, add nothing.
class NavSurface final : public ComponentOf<NavSurface> {
 public:
  static constexpr std::string_view kTypeName = "NavSurface";
  glm::vec3 center{0.0f};
  // Local units; the default is a flat 1 x 1 square whose top lies at the object's origin.
  glm::vec3 size{1.0f, 0.0f, 1.0f};

  void OnCreate() override;
  void VisitFields(FieldVisitor& v) override;
};

// A box carved out of the walkable area (plus agentRadius around it), in the
// object's local units. It blocks every surface from agentHeight below its
// bottom up to its top.
class NavObstacle final : public ComponentOf<NavObstacle> {
 public:
  static constexpr std::string_view kTypeName = "NavObstacle";
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f, 1.0f, 1.0f};

  void OnCreate() override;
  void VisitFields(FieldVisitor& v) override;
};

// Walks its object over the navigation mesh. Settings may change at any time.
class NavAgent final : public ComponentOf<NavAgent> {
 public:
  static constexpr std::string_view kTypeName = "NavAgent";

  NavAgent() = default;
  // Copies the settings; a copy has no destination.
  NavAgent(const NavAgent& other);

  // Top speed in m/s, >= 0 (0 or negative: stands).
  float speed = 3.5f;
  // Turning rate in degrees per second toward the direction of motion, about
  // the vertical axis; 0 or negative never turns the object.
  float angularSpeed = 120.0f;
  // Speeding up and braking before the end, in m/s^2; 0 or negative moves
  // at full speed at once and stops dead.
  float acceleration = 8.0f;
  // Stops this far short of the end of the path, in m (>= 0). Above 0 the
  // agent does not reach the destination exactly.
  float stoppingDistance = 0.0f;
  // The agent's size in m, for inspection: the mesh itself is carved for
  // NavMeshSettings::agentRadius.
  float radius = 0.25f;
  // Holds the agent where it is, keeping its path; velocity reads zero.
  bool isStopped = false;

  // Heads for `destination` (see the notes at the top of this file). A
  // destination equal to the object's position stops the agent at once.
  // False, with the agent standing and destination() unchanged, when there
  // is no mesh or no path.
  bool SetDestination(glm::vec3 destination);
  // Where the agent is heading or has stopped; its own position before any
  // destination was set.
  glm::vec3 destination() const;
  // Velocity of the last frame's motion in world m/s; zero once arrived or stopped.
  glm::vec3 velocity() const { return velocity_; }
  // Length in m of the path still ahead; 0 without a path.
  float remainingDistance() const;
  bool hasPath() const { return hasPath_; }
  // Drops the path: the agent stands where it is.
  void ResetPath();
  // Puts the object at `position` at once, dropping the path. False (and no
  // move) when no mesh point lies within searchExtents of it.
  bool Warp(glm::vec3 position);

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class Navigation;
  void Step(Navigation& navigation, float dt);
  void Advance(float distance);
  void Arrive(bool exact);
  void TurnToward(glm::vec3 motion, float dt);
  bool Plan(Navigation& navigation, glm::vec3 from);

  std::optional<glm::vec3> requested_;  // as the caller gave it
  glm::vec3 target_{0.0f};              // the resolved end of the path
  std::vector<glm::vec3> corners_;
  std::size_t next_ = 0;  // the corner being walked to
  bool hasPath_ = false;
  glm::vec3 at_{0.0f};  // where the agent last put its object
  float currentSpeed_ = 0.0f;
  glm::vec3 velocity_{0.0f};
  std::uint64_t pathVersion_ = 0;
};

}  // namespace platform
