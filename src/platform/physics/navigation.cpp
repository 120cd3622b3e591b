/*
 * Builds one walkable mesh from the scene's surface and obstacle boxes with Recast, answers
 * nearest-point and path queries on it with Detour, and walks agents along the corners found. A
 * scene load, Rebuild, or a query or frame that finds a build pending runs Build, which raises the
 * mesh version. SetDestination stores an agent's corners together with that version, and
 * AnimationStage then moves each live agent once per frame through Step. An agent that sees
 * another version, or finds itself moved by other code, plans again from where it stands.
 */
#include "platform/physics/navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"

namespace platform {

namespace {

constexpr int kMaxGridCells = 4096;  // per axis
// A path cut off at this length ends short of the destination's polygon, so FindPath reports it as
// not reachable.
constexpr int kMaxPathPolys = 1024;
// Counts the start and the end as well as the bends between them.
constexpr int kMaxCorners = 256;
// The size of Detour's node pool. A search that runs out of nodes gives a partial path, which
// FindPath rejects.
constexpr int kMaxSearchNodes = 2048;
constexpr int kMaxVertsPerPoly = 6;
constexpr unsigned short kWalkableFlag = 1;  // Detour's default filter skips polygons without flags

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }  // false for NaN

// Lets Recast's free functions serve as unique_ptr deleters, so each early return in Build
// releases what was allocated up to then.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

// The input of one build in world space: three floats per vertex, three vertex indices per
// triangle.
struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  struct Obstacle {
    std::vector<float> outline;  // convex, x y z per corner, seen from above
    // Build carves from one agent height below bottom to one cell above top. With a 1.8 m agent, a
    // box from y = 1 to 2 therefore also blocks a floor at y = 0, where the agent would hit its
    // head, but not one at y = -1.
    float bottom = 0.0f, top = 0.0f;
  };
  std::vector<Obstacle> obstacles;
};

std::vector<glm::vec3> BoxCorners(const Transform& t, glm::vec3 center, glm::vec3 size) {
  const glm::mat4 m = t.localToWorld();
  const glm::vec3 h = 0.5f * size;
  std::vector<glm::vec3> out;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the signs: i = 5 is binary 101, giving +x, -y, +z.
    const glm::vec3 local = center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    out.emplace_back(m * glm::vec4(local, 1.0f));
  }
  return out;
}

// Two triangles of the box's top face, wound to face +y as Recast needs.
void AddTopFace(Geometry& g, const Transform& t, glm::vec3 center, glm::vec3 size) {
  const glm::mat4 m = t.localToWorld();
  const glm::vec3 h = 0.5f * size;
  const glm::vec3 local[4] = {center + glm::vec3(-h.x, h.y, -h.z), center + glm::vec3(h.x, h.y, -h.z),
                              center + glm::vec3(h.x, h.y, h.z), center + glm::vec3(-h.x, h.y, h.z)};
  glm::vec3 p[4];
  for (int i = 0; i < 4; ++i) p[i] = glm::vec3(m * glm::vec4(local[i], 1.0f));
  for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
    glm::vec3 a = p[tri[0]], b = p[tri[1]], c = p[tri[2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    // A corner that is not finite makes n not finite as well, so it is kept out of the mesh here.
    if (!Finite(n) || glm::length(n) < 1e-8f) continue;  // no area
    // The listed order faces down on an unrotated box: for a 2 by 2 m top, b - a is (2, 0, 0) and
    // c - a is (2, 0, 2), so n.y is -4 and b and c change places. Rotation or mirroring can
    // reverse that, hence the test on each triangle.
    if (n.y < 0.0f) std::swap(b, c);
    // Vertices are not shared between triangles, so base is the index of the first of three new
    // ones and must be read before they are added.
    const int base = static_cast<int>(g.verts.size() / 3);
    for (const glm::vec3& v : {a, b, c}) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
    g.tris.insert(g.tris.end(), {base, base + 1, base + 2});
  }
}

// The outline of the box seen from above: the convex hull of its corners in x-z.
void AddObstacle(Geometry& g, const Transform& t, glm::vec3 center, glm::vec3 size) {
  std::vector<glm::vec3> pts = BoxCorners(t, center, size);
  Geometry::Obstacle o;
  o.bottom = o.top = pts[0].y;
  for (const glm::vec3& p : pts) {
    // One bad corner drops the whole obstacle, and does so before the sort, whose comparison gives
    // no valid order with NaN.
    if (!Finite(p)) return;
    o.bottom = std::min(o.bottom, p.y);
    o.top = std::max(o.top, p.y);
  }
  std::sort(pts.begin(), pts.end(), [](glm::vec3 a, glm::vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  // Twice the signed area of o, a, b in x-z. Zero means the points lie on one line or coincide,
  // and the loops below drop those too: the 8 corners of an upright box fall into 4 pairs and
  // leave 4.
  auto turn = [](glm::vec3 o, glm::vec3 a, glm::vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
  // Each point enters at most once per pass, so twice the count is room enough.
  std::vector<glm::vec3> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {  // monotone chain
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
    hull[k++] = pts[i];
  }
  // The second pass runs back over the other side. `lower` keeps it from removing points that the
  // first pass settled.
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
    hull[k++] = pts[i];
  }
  // The hull ends with its first point again, so k is one more than the number of corners: an
  // upright box gives k = 5.
  if (k < 4) return;  // fewer than 3 distinct corners: no footprint
  // Stops before the repeated first point, since Recast closes the outline itself.
  for (std::size_t i = 0; i + 1 < k; ++i) o.outline.insert(o.outline.end(), {hull[i].x, o.bottom, hull[i].z});
  g.obstacles.push_back(std::move(o));
}

Geometry Collect(const Engine& engine) {
  Geometry g;
  for (const auto& object : engine.objects()) {
    // The activity test covers the whole hierarchy, so an enabled surface under an inactive parent
    // does not count.
    if (object->isTemplate() || object->isBeingRemoved() || !object->activeInHierarchy()) continue;
    for (const NavSurface* s : object->GetAll<NavSurface>())
      if (s->enabled()) AddTopFace(g, object->transform(), s->center, s->size);
    for (const NavObstacle* o : object->GetAll<NavObstacle>())
      if (o->enabled()) AddObstacle(g, object->transform(), o->center, o->size);
  }
  return g;
}

Status Fail(const std::string& what) { return Status::Error("navigation mesh: " + what); }

}  // namespace

struct Navigation::Resolved {
  // 0 is Detour's value for no polygon.
  dtPolyRef ref = 0;
  float onMesh[3] = {};  // nearest point on the mesh
  glm::vec3 goal{0.0f};  // the point itself when over the mesh, else onMesh
};

// ---------------------------------------------------------------- Navigation

Navigation::Navigation(Engine& engine)
    : engine_(engine), status_(Status::Error("navigation mesh: not built yet")) {}

Navigation::~Navigation() { Clear(); }

// Keeps the old settings unless every check passes. The checks are written so that NaN fails them.
Status Navigation::Configure(const NavMeshSettings& s) {
  if (!InRange(s.cellSize, 0.01f, 1.0f) || !InRange(s.cellHeight, 0.01f, 1.0f))
    return Status::Error("navigation cell size and height must be in [0.01, 1] m");
  // The limit grows with the cell size: at 0.2 m cells the radius may be up to 20 m.
  if (!InRange(s.agentRadius, 0.0f, 100.0f * s.cellSize))
    return Status::Error("navigation agent radius must be in [0, 100 cells]");
  // Recast needs a clearance of at least 3 cells.
  if (!InRange(s.agentHeight, 3.0f * s.cellHeight, 20.0f))
    return Status::Error("navigation agent height must be in [3 cell heights, 20 m]");
  if (!(s.agentMaxClimb >= 0.0f && s.agentMaxClimb < s.agentHeight))
    return Status::Error("navigation agent climb must be in [0, agent height)");
  if (!InRange(s.agentMaxSlope, 0.0f, 89.0f)) return Status::Error("navigation slope must be in [0, 89] degrees");
  for (int i = 0; i < 3; ++i)
    if (!InRange(s.searchExtents[i], 0.01f, 100.0f))
      return Status::Error("navigation search extents must be in [0.01, 100] m");
  // Nothing is rebuilt here: the mesh keeps its old shape until the next build, while Resolve uses
  // the new search extents and agent height at once.
  settings_ = s;
  return Status::Ok();
}

void Navigation::Clear() {
  // The query points into the mesh, so it goes first.
  if (query_) dtFreeNavMeshQuery(query_);
  if (mesh_) dtFreeNavMesh(mesh_);
  query_ = nullptr;
  mesh_ = nullptr;
}

void Navigation::EnsureBuilt() {
  if (pending_) Build().IgnoreError();  // kept in buildStatus()
}

// Builds at once, whether or not a build is pending.
Status Navigation::Rebuild() { return Build(); }

void Navigation::SceneBuilt(Engine&) { Build().IgnoreError(); }  // kept in buildStatus()

int Navigation::polygonCount() const {
  if (!mesh_) return 0;
  const dtNavMesh& m = *mesh_;
  // Build loads the whole mesh as a single tile, so tile 0 holds every polygon.
  const dtMeshTile* tile = m.getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

Status Navigation::Build() {
  // Cleared even when the build then fails, so later queries report the stored error instead of
  // repeating the work.
  pending_ = false;
  // A failed build counts as well: agents notice the change, fail to plan and drop paths that
  // belonged to the old mesh.
  ++version_;
  Clear();
  // The lambda lets each early return land in status_, where buildStatus() and FindPath's message
  // find the reason.
  status_ = [&] {
    const Geometry g = Collect(engine_);
    if (g.tris.empty()) return Fail("no walkable surfaces (add a NavSurface)");
    const NavMeshSettings& s = settings_;
    // Rounded to the cautious side. With cells 0.25 m wide and 0.2 m high, a height of 1.7 m
    // becomes 9 cells, a climb of 0.5 m becomes 2 and a radius of 0.3 m becomes 2.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));

    float bmin[3], bmax[3];
    const int nverts = static_cast<int>(g.verts.size() / 3);
    const int ntris = static_cast<int>(g.tris.size() / 3);
    // Surfaces alone set the bounds; an obstacle outside them does not enlarge the grid.
    rcCalcBounds(g.verts.data(), nverts, bmin, bmax);
    bmax[1] += s.agentHeight;  // headroom above the highest surface
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &width, &height);
    if (width < 1 || height < 1) return Fail("the surfaces have no area");
    // At 0.1 m cells this allows 409.6 m along each axis.
    if (width > kMaxGridCells || height > kMaxGridCells)
      return Fail("the surfaces span more than " + std::to_string(kMaxGridCells) + " cells; raise the cell size");
    // Recast stores span heights in a fixed number of bits, so greater heights would not fit.
    if ((bmax[1] - bmin[1]) / s.cellHeight >= static_cast<float>(RC_SPAN_MAX_HEIGHT))
      return Fail("the surfaces span too much height; raise the cell height");

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, s.cellSize, s.cellHeight))
      return Fail("out of memory for the height field");
    // All triangles start unwalkable and the next call marks those within the slope limit. Steeper
    // ones are still rasterized, as solid ground that cannot be walked on.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, g.verts.data(), nverts, g.tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris, *solid, walkableClimb))
      return Fail("rasterizing the surfaces failed");
    // This filter can turn spans walkable, so it runs before the two that rule out ledges and low
    // headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf))
      return Fail("compacting the height field failed");
    // The compact field has all that the later steps need, so this memory is given back early.
    solid.reset();
    // Obstacles are carved before the erosion, so the agent radius keeps
    // agents off them as it keeps them off the mesh edges.
    for (const Geometry::Obstacle& o : g.obstacles)
      rcMarkConvexPolyArea(&ctx, o.outline.data(), static_cast<int>(o.outline.size() / 3), o.bottom - s.agentHeight,
                           o.top + s.cellHeight, RC_NULL_AREA, *chf);
    if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *chf))
      return Fail("keeping the agent radius from the edges failed");
    // rcBuildRegions reads the distance field, so the order is fixed.
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("building the distance field failed");
    // No border, as there is a single tile. Isolated regions under 16 cells are dropped, which is
    // 1 square metre at 0.25 m cells, and regions under 400 cells are merged into neighbours where
    // possible.
    if (!rcBuildRegions(&ctx, *chf, 0, 16, 400)) return Fail("building the regions failed");

    // Outlines may stray 1.3 cells from the raw edge, and border edges longer than 12 m are split,
    // which is 48 cells at 0.25 m.
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, 1.3f, static_cast<int>(12.0f / s.cellSize), *contours))
      return Fail("tracing the outlines failed");
    if (contours->nconts == 0) return Fail("nothing walkable is left after obstacles and the agent radius");
    Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, kMaxVertsPerPoly, *poly)) return Fail("building polygons failed");
    if (poly->npolys == 0) return Fail("nothing walkable is left after obstacles and the agent radius");
    // Heights are sampled every 6 cells and may be off by about one cell height, so points on the
    // mesh follow slopes closely.
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, s.cellSize * 6.0f, s.cellHeight, *detail))
      return Fail("building the height detail failed");
    // rcBuildPolyMesh leaves the flags at zero, and without this step the filter would skip every
    // polygon.
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params = {};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in metres, not in the cell counts used above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    // The tree speeds up the search for the nearest polygon in Resolve.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("packing the mesh failed (too many vertices?)");

    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the data to the mesh only when init succeeds; until then it must be
    // freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
      dtFree(data);
      if (mesh) dtFreeNavMesh(mesh);
      return Fail("loading the mesh failed");
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, kMaxSearchNodes))) {
      if (query) dtFreeNavMeshQuery(query);
      dtFreeNavMesh(mesh);
      return Fail("setting up path queries failed");
    }
    // Stored only once both are ready, so mesh_ and query_ are either both set or both null.
    mesh_ = mesh;
    query_ = query;
    return Status::Ok();
  }();
  return status_;
}

bool Navigation::Resolve(glm::vec3 point, Resolved& out) const {
  if (!query_ || !Finite(point)) return false;
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {settings_.searchExtents.x, settings_.searchExtents.y, settings_.searchExtents.z};
  const dtQueryFilter filter;
  bool over = false;
  // Detour also reports success when no polygon lies within the extents, and then leaves the
  // reference at 0.
  if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter, &out.ref, out.onMesh, &over)) || !out.ref)
    return false;
  // With a 1.8 m agent, a point 1 m above the mesh stays as given, while one 3 m above it is
  // brought down to the surface.
  const bool keep = over && std::abs(point.y - out.onMesh[1]) <= settings_.agentHeight;
  out.goal = keep ? point : glm::vec3(out.onMesh[0], out.onMesh[1], out.onMesh[2]);
  return true;
}

std::optional<glm::vec3> Navigation::NearestPoint(glm::vec3 point) {
  EnsureBuilt();
  Resolved r;
  if (!Resolve(point, r)) return std::nullopt;
  return glm::vec3(r.onMesh[0], r.onMesh[1], r.onMesh[2]);
}

Status Navigation::FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) {
  EnsureBuilt();
  // Cleared before any check, so a failed call leaves no old corners behind.
  corners.clear();
  if (!query_) return Status::Error("no navigation mesh (" + status_.message() + ")");
  Resolved start, end;
  if (!Resolve(from, start)) return Status::Error("the start is off the navigation mesh");
  if (!Resolve(to, end)) return Status::Error("the destination is off the navigation mesh");
  const dtQueryFilter filter;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int npolys = 0;
  const dtStatus found =
      query_->findPath(start.ref, end.ref, start.onMesh, end.onMesh, &filter, polys.data(), &npolys, kMaxPathPolys);
  // A partial path ends on another polygon: the destination lies on a part of the mesh the start cannot reach.
  if (dtStatusFailed(found) || npolys == 0 || polys[npolys - 1] != end.ref)
    return Status::Error("the destination is not reachable");
  std::vector<float> straight(3 * kMaxCorners);
  int count = 0;
  const dtStatus bent = query_->findStraightPath(start.onMesh, end.onMesh, polys.data(), npolys, straight.data(),
                                                 nullptr, nullptr, &count, kMaxCorners);
  if (dtStatusFailed(bent) || dtStatusDetail(bent, DT_BUFFER_TOO_SMALL) || count == 0)
    return Status::Error("the path has too many corners");
  // Corners keep the height the start has above the mesh, so an object whose
  // origin is not at its feet neither sinks nor bobs.
  const float lift = from.y - start.onMesh[1];
  // The path opens with the exact start, not its point on the mesh. If the start is 0.9 above the
  // mesh, a bend at height 2.0 becomes 2.9. The last corner is the resolved goal without that
  // lift, and success gives at least two corners.
  corners.push_back(from);
  for (int i = 1; i + 1 < count; ++i)
    corners.emplace_back(straight[3 * i], straight[3 * i + 1] + lift, straight[3 * i + 2]);
  corners.push_back(end.goal);
  return Status::Ok();
}

void Navigation::AddAgent(NavAgent& agent) {
  // An agent listed twice would move twice per frame.
  for (const Ref<NavAgent>& a : agents_)
    if (a.get() == &agent) return;
  agents_.emplace_back(&agent);
}

void Navigation::AnimationStage(Engine& engine) {
  const float dt = engine.time().frameTime();
  // Also keeps dt above zero for Step, which divides by it.
  if (!(dt > 0.0f)) return;  // time scale 0: nothing moves
  EnsureBuilt();
  std::erase_if(agents_, [](const Ref<NavAgent>& a) { return !a; });
  // Steps run over a copy, so agents_ may change meanwhile; each reference is tested again just
  // before its turn.
  const std::vector<Ref<NavAgent>> walking = agents_;
  for (const Ref<NavAgent>& ref : walking)
    if (NavAgent* a = ref.get(); a && a->isLive()) a->Step(*this, dt);
}

// ---------------------------------------------------------------- components

void NavSurface::OnCreate() { engine().Use<Navigation>(); }  // so the next scene load builds

void NavSurface::VisitFields(FieldVisitor& v) {
  v.Field("center", center);
  v.Field("size", size);
}

void NavObstacle::OnCreate() { engine().Use<Navigation>(); }

void NavObstacle::VisitFields(FieldVisitor& v) {
  v.Field("center", center);
  v.Field("size", size);
}

// Copies the tuning values but no destination, path or speed, so a copy stands still until it is
// given its own destination.
NavAgent::NavAgent(const NavAgent& other)
    : ComponentOf<NavAgent>(other),
      speed(other.speed),
      angularSpeed(other.angularSpeed),
      acceleration(other.acceleration),
      stoppingDistance(other.stoppingDistance),
      radius(other.radius),
      isStopped(other.isStopped) {}

// A destination may be set before the agent is first enabled (by another
// component's creation step); it is kept, and so is a move made after it.
void NavAgent::OnEnable() { engine().Use<Navigation>().AddAgent(*this); }

void NavAgent::OnDisable() {
  // The path goes but the requested destination stays, so destination() still reports it.
  ResetPath();
  if (Navigation* nav = engine().FindSystem<Navigation>())
    std::erase_if(nav->agents_, [this](const Ref<NavAgent>& a) { return !a || a.get() == this; });
}

// Gives the point the path really ends at, which can differ from the requested one when that lies
// off the mesh.
glm::vec3 NavAgent::destination() const { return requested_ ? target_ : transform().position(); }

bool NavAgent::SetDestination(glm::vec3 destination) {
  const glm::vec3 here = transform().position();
  // Records the position the path starts from, so the next Step does not take the agent for moved
  // and plan again.
  at_ = here;
  if (destination == here) {  // stop at once, where it stands
    requested_ = destination;
    target_ = destination;
    ResetPath();
    return true;
  }
  Navigation& nav = engine().Use<Navigation>();
  std::vector<glm::vec3> corners;
  if (!nav.FindPath(here, destination, corners)) {
    // A failed search stops the agent, yet destination() keeps its earlier value.
    ResetPath();
    return false;
  }
  requested_ = destination;
  target_ = corners.back();
  corners_ = std::move(corners);
  // Corner 0 is where the agent stands, so walking begins with corner 1. The current speed is
  // kept, so a change of destination while walking causes no halt.
  next_ = 1;
  hasPath_ = true;
  pathVersion_ = nav.meshVersion();
  if (target_ == here) ResetPath();  // the nearest mesh point is where it stands
  return true;
}

// Searches again for the requested point, not the earlier target_, so a changed mesh can bring the
// agent nearer to it. Step calls this only while hasPath_ is set, and success leaves that as it
// is.
bool NavAgent::Plan(Navigation& nav, glm::vec3 from) {
  std::vector<glm::vec3> corners;
  pathVersion_ = nav.meshVersion();
  if (!requested_ || !nav.FindPath(from, *requested_, corners)) {
    ResetPath();
    return false;
  }
  target_ = corners.back();
  corners_ = std::move(corners);
  next_ = 1;
  return true;
}

// Leaves requested_ and target_ alone; it ends the walk, not the memory of where it led.
void NavAgent::ResetPath() {
  hasPath_ = false;
  corners_.clear();
  next_ = 0;
  currentSpeed_ = 0.0f;
  velocity_ = glm::vec3(0.0f);
}

// Measured along the corners, not straight: 3 m to the next corner and 4 m from there to the last
// give 7.
float NavAgent::remainingDistance() const {
  if (!hasPath_) return 0.0f;
  float total = 0.0f;
  glm::vec3 p = transform().position();
  for (std::size_t i = next_; i < corners_.size(); ++i) {
    total += glm::distance(p, corners_[i]);
    p = corners_[i];
  }
  return total;
}

bool NavAgent::Warp(glm::vec3 position) {
  // The mesh only decides whether the move is allowed; the agent is put at the given position, not
  // at the nearest point.
  if (!engine().Use<Navigation>().NearestPoint(position)) return false;
  ResetPath();
  transform().SetPosition(position);
  // Read back from the transform, so that rounding there does not look like a move by other code.
  at_ = transform().position();
  return true;
}

void NavAgent::Step(Navigation& nav, float dt) {
  const glm::vec3 here = transform().position();
  // Moved by code, or a new mesh: find the way again from where it stands.
  if (hasPath_ && (here != at_ || pathVersion_ != nav.meshVersion()) && !Plan(nav, here)) return;
  // A paused agent keeps its path and goes on later, speeding up from zero. The negated test also
  // catches a NaN speed.
  if (!hasPath_ || isStopped || !(speed > 0.0f)) {
    velocity_ = glm::vec3(0.0f);
    currentSpeed_ = 0.0f;
    at_ = here;
    return;
  }
  const float stop = stoppingDistance > 0.0f ? stoppingDistance : 0.0f;
  // Can be negative when the agent is already inside the stopping distance; it then ends the walk
  // where it stands.
  const float ahead = remainingDistance() - stop;
  if (ahead <= 0.0f) {
    Arrive(stop == 0.0f);
  } else {
    float v = speed;
    if (acceleration > 0.0f) {  // speed up, and brake so as to stop at the end
      // The last term is the speed from which braking just stops in the distance left: with
      // acceleration 8 and 1 m ahead, the square root of 16, so 4 m/s.
      v = std::min({speed, currentSpeed_ + acceleration * dt, std::sqrt(2.0f * acceleration * ahead)});
    }
    currentSpeed_ = v;
    const float travel = v * dt;
    // Moves just the distance left instead of overshooting.
    if (travel >= ahead) {
      Advance(ahead);
      Arrive(stop == 0.0f);
    } else {
      Advance(travel);
      // Taken from the real movement, so a step around a corner gives less than the walking speed.
      // Arrive leaves the velocity at zero.
      velocity_ = (transform().position() - here) / dt;
    }
  }
  // Uses the whole step's movement, so the agent also turns in the frame it arrives.
  TurnToward(transform().position() - here, dt);
  at_ = transform().position();
}

// One step can pass several corners. With 5 m to go, a corner 3 m away and the next 4 m beyond it,
// the agent takes the first and ends 2/4 of the way to the second.
void NavAgent::Advance(float distance) {
  glm::vec3 p = transform().position();
  while (distance > 0.0f && next_ < corners_.size()) {
    const glm::vec3 corner = corners_[next_];
    const float d = glm::distance(p, corner);
    // A corner at distance 0 is taken here, so the division below never has a zero divisor.
    if (d <= distance) {
      p = corner;
      distance -= d;
      ++next_;
    } else {
      p += (corner - p) * (distance / d);
      distance = 0.0f;
    }
  }
  transform().SetPosition(p);
}

void NavAgent::Arrive(bool exact) {
  // Removes the small rounding error of many steps. With a stopping distance the agent stays where
  // it is instead.
  if (exact) transform().SetPosition(target_);
  ResetPath();
}

void NavAgent::TurnToward(glm::vec3 motion, float dt) {
  // Height is ignored, so a purely vertical move has no heading to turn to.
  if (!(angularSpeed > 0.0f) || glm::length(glm::vec2(motion.x, motion.z)) < 1e-6f) return;
  const glm::quat rotation = transform().rotation();
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  // Angles count from +z towards +x, so a move along +x is 90 degrees.
  const float want = glm::degrees(std::atan2(motion.x, motion.z));
  const float have = glm::degrees(std::atan2(forward.x, forward.z));
  // From -170 to 170 the difference is 340, which becomes -20.
  float turn = std::remainder(want - have, 360.0f);  // shortest way, in [-180, 180]
  const float most = angularSpeed * dt;
  // At 120 degrees per second and a step of 0.1 s, the turn is at most 12 degrees.
  turn = std::clamp(turn, -most, most);
  if (turn == 0.0f) return;
  // Multiplied from the left, so the turn is about the world's vertical axis and a tilted agent
  // keeps its tilt.
  transform().SetRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)) * rotation);
}

void NavAgent::VisitFields(FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("angularSpeed", angularSpeed);
  v.Field("acceleration", acceleration);
  v.Field("stoppingDistance", stoppingDistance);
  v.Field("radius", radius);
  v.Field("isStopped", isStopped);
  v.ReadOnly("destination", [&] { return destination(); });
  v.ReadOnly("hasPath", hasPath_);
  v.ReadOnly("velocity", velocity_);
  v.ReadOnly("remainingDistance", [&] { return remainingDistance(); });
}

}  // namespace platform
