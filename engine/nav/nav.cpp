#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include <DetourCommon.h>

#include "engine/nav/nav_impl.hpp"

namespace engine::nav {
namespace {

// A destination moved less than the larger of these keeps its path: a boat far off plans
// again only when its target has moved a share of the way left to sail.
constexpr float kReplanDistance = 0.5f;
constexpr float kReplanShare = 0.02f;
constexpr float kArrivalDistance = 0.1f;   // closer than this counts as there
constexpr float kTeleportDistance = 1.0f;  // an object moved by others this far is re-placed
constexpr int kQueryNodes = 4096;
constexpr float kMaxAgentRadius = 8.0f;
// Slots of a new crowd; it doubles when more agents join (a battle has a handful).
constexpr int kFirstCrowdCapacity = 16;
constexpr unsigned char kAvoidanceType = 3;  // the crowd's slot of avoidance parameters every agent uses

double elapsed_ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

dtQueryFilter filter_for(uint32_t area_mask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(area_mask & 0xffffu));
  filter.setExcludeFlags(0);
  return filter;
}

// The lowest and highest of the mesh's vertices, of its polygons and their detail: every
// point Detour gives as a polygon's nearest lies between them.
std::array<float, 2> mesh_heights(const dtNavMesh& mesh) {
  std::array<float, 2> heights{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  auto take = [&heights](const float* verts, int count) {
    for (int i = 0; i < count; ++i) {
      heights[0] = std::min(heights[0], verts[i * 3 + 1]);
      heights[1] = std::max(heights[1], verts[i * 3 + 1]);
    }
  };
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    take(tile->verts, tile->header->vertCount);
    take(tile->detailVerts, tile->header->detailVertCount);
  }
  return heights;
}

int polygon_count(const dtNavMesh& mesh) {
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

// The polygon findNearestPoly finds within extents, or 0. Detour scores the polygon a point
// lies over by its height above it less the climb height (0 within the climb), every other
// polygon by the straight distance to it, and takes the first of the lowest in the order it
// visits them. So when a polygon of a narrower search of the same height lies under the
// point, scored lower than any other polygon could be (0, or lower than the point's height
// off every vertex of the mesh), it is the one Detour's search of any width finds: the narrow search visits
// the polygons it shares with the wide one in the same order, and every polygon under the
// point is among them. The narrow search tests each polygon for lying under the point, as
// Detour does, before working out a nearest point, which only those need; the wide search
// of many polygons runs only when no such polygon answers.
constexpr float kNarrowSearch = 0.05f;
constexpr int kNarrowPolygons = 64;
dtPolyRef nearest_poly(const dtNavMeshQuery& query, const std::array<float, 2>& heights, const float* point,
                       const float* extents, const dtQueryFilter& filter, float* nearest) {
  dtPolyRef ref = 0;
  if (extents[0] > kNarrowSearch || extents[2] > kNarrowSearch) {
    const float narrow[3] = {std::min(extents[0], kNarrowSearch), extents[1], std::min(extents[2], kNarrowSearch)};
    const dtNavMesh& mesh = *query.getAttachedNavMesh();
    dtPolyRef polys[kNarrowPolygons];
    int count = 0;
    const dtStatus found = query.queryPolygons(point, narrow, &filter, polys, &count, kNarrowPolygons);
    float lowest = std::numeric_limits<float>::infinity();  // the score, as a height
    for (int i = 0; dtStatusSucceed(found) && !dtStatusDetail(found, DT_BUFFER_TOO_SMALL) && i < count; ++i) {
      const dtMeshTile* tile = nullptr;
      const dtPoly* poly = nullptr;
      mesh.getTileAndPolyByRefUnsafe(polys[i], &tile, &poly);
      if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      float corners[DT_VERTS_PER_POLYGON * 3];
      for (int k = 0; k < poly->vertCount; ++k) dtVcopy(&corners[k * 3], &tile->verts[poly->verts[k] * 3]);
      if (!dtPointInPolygon(point, corners, poly->vertCount)) continue;
      float closest[3];
      bool over = false;
      if (dtStatusFailed(query.closestPointOnPoly(polys[i], point, closest, &over)) || !over) continue;
      const float above = std::max(0.0f, std::abs(point[1] - closest[1]) - tile->header->walkableClimb);
      if (above < lowest) {
        lowest = above;
        ref = polys[i];
        dtVcopy(nearest, closest);
      }
    }
    // (A little short of the bound, so that rounding in Detour's squares cannot make a tie.)
    const float off_mesh = std::max({0.0f, heights[0] - point[1], point[1] - heights[1]});
    if (ref && (lowest <= 0.0f || lowest < 0.999f * off_mesh)) return ref;
    ref = 0;
  }
  if (dtStatusFailed(query.findNearestPoly(point, extents, &filter, &ref, nearest))) return 0;
  return ref;
}

// A crowd on the mesh whose agents avoid each other with the sampling asked for.
std::unique_ptr<dtCrowd, DetourFree> make_crowd(int capacity, float max_agent_radius, dtNavMesh* mesh,
                                                const CrowdAvoidance& avoidance) {
  std::unique_ptr<dtCrowd, DetourFree> crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(capacity, max_agent_radius, mesh)) return nullptr;
  dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(kAvoidanceType);
  const int odd_divisions = std::clamp(avoidance.divisions, 1, kMaxAvoidanceDivisions - 1) | 1;
  params.adaptiveDivs = static_cast<unsigned char>(odd_divisions);
  params.adaptiveRings = static_cast<unsigned char>(std::clamp(avoidance.rings, 1, kMaxAvoidanceRings));
  params.adaptiveDepth = static_cast<unsigned char>(std::clamp(avoidance.depth, 1, kMaxAvoidanceDepth));
  crowd->setObstacleAvoidanceParams(kAvoidanceType, &params);
  return crowd;
}

// Avoidance weighs some 75 candidate velocities per agent and frame. With no neighbour and no
// shore near (as the crowd found them in its last update) its pick only approximates the
// desired velocity, which is then taken as it is; an agent new to the crowd avoids at once.
bool needs_avoidance(const dtCrowdAgent* last) {
  return !last || last->nneis > 0 || last->boundary.getSegmentCount() > 0;
}

// Stopped, still and clear of shores. A crowd of such agents stays so: avoidance would pick
// the zero velocity for every one of them again.
bool resting(const dtCrowdAgent* agent) {
  auto still = [](const float* v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; };
  return agent && agent->active && agent->targetState == DT_CROWDAGENT_TARGET_NONE && still(agent->vel) &&
         still(agent->dvel) && agent->boundary.getSegmentCount() == 0;
}

// No two agents of the crowd overlap, so its update pushes none apart.
bool apart(dtCrowd& crowd) {
  for (int i = 0; i < crowd.getAgentCount(); ++i) {
    const dtCrowdAgent* agent = crowd.getAgent(i);
    if (!agent->active) continue;
    for (int j = 0; j < agent->nneis; ++j) {
      const dtCrowdAgent* other = crowd.getAgent(agent->neis[j].idx);
      const float dx = agent->npos[0] - other->npos[0], dz = agent->npos[2] - other->npos[2];
      const float reach = agent->params.radius + other->params.radius;
      if (dx * dx + dz * dz <= reach * reach) return false;
    }
  }
  return true;
}

std::string hex(uint64_t v) {
  std::ostringstream s;
  s << std::hex << v;
  return s.str();
}

}  // namespace

Navigation::Navigation(int max_agents) : impl_(std::make_unique<Impl>()) {
  impl_->max_agents = max_agents > 0 ? max_agents : 512;
  impl_->max_agent_radius = kMaxAgentRadius;
}

Navigation::~Navigation() = default;

bool Navigation::has_mesh() const { return impl_->mesh != nullptr; }

std::filesystem::path Navigation::cache_file(const std::filesystem::path& cache_dir, const NavInput& input) {
  return cache_dir / ("sea-" + hex(input_hash(input)) + ".navmesh");
}

// A Detour mesh of the tiles (on input's tile grid), its query and crowd; the old ones stay
// on failure.
bool Navigation::install(const MeshTiles& tiles, const NavInput& input, std::string& why) {
  Impl& impl = *impl_;
  const TileGrid grid = tile_grid(input);
  dtNavMeshParams params{};
  params.orig[0] = grid.origin.x;
  params.orig[1] = input.water_height;
  params.orig[2] = grid.origin.y;
  params.tileWidth = params.tileHeight = grid.tile_size;
  params.maxTiles = grid.columns * grid.rows;
  params.maxPolys = kMaxTilePolygons;
  std::unique_ptr<dtNavMesh, DetourFree> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    why = "cannot set up a mesh of " + std::to_string(params.maxTiles) + " tiles";
    return false;
  }
  for (const auto& tile : tiles) {
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    if (!data) {
      why = "out of memory";
      return false;
    }
    std::memcpy(data, tile.data(), tile.size());
    if (dtStatusFailed(mesh->addTile(data, int(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      why = "Detour rejected a tile of the mesh";
      return false;
    }
  }
  std::unique_ptr<dtNavMeshQuery, DetourFree> query(dtAllocNavMeshQuery());
  const int capacity = std::min(impl.max_agents, std::max(impl.crowd_capacity, kFirstCrowdCapacity));
  auto crowd = make_crowd(capacity, impl.max_agent_radius, mesh.get(), input.avoidance);
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)) || !crowd) {
    why = "cannot set up queries on the mesh";
    return false;
  }
  impl.crowd = std::move(crowd);
  impl.crowd_capacity = capacity;
  impl.query = std::move(query);
  impl.mesh = std::move(mesh);
  impl.mesh_heights = mesh_heights(*impl.mesh);
  impl.avoidance = input.avoidance;
  // Agents of the old mesh join the new one on the next step.
  for (auto& handle : impl.agents)
    if (NavAgent* agent = handle.get()) agent->crowd_index_ = -1;
  return true;
}

BuildReport Navigation::build(const NavInput& input) {
  auto start = std::chrono::steady_clock::now();
  BuildReport report;
  MeshData data = build_mesh_data(input);
  if (!data.error.empty()) {
    report.error = data.error;
  } else if (!install(data.tiles, input, report.error)) {
  } else {
    report.ok = true;
    report.polygons = data.polygons;
  }
  report.milliseconds = elapsed_ms(start);
  if (!report.ok) log_error("navigation: cannot build the sea mesh: " + report.error);
  return report;
}

// Reads a mesh file of this input and installs it; false (with why) when it is absent,
// unreadable, damaged or of other input.
bool Navigation::install_file(const std::filesystem::path& file, const NavInput& input, BuildReport& report,
                              std::string& why) {
  auto tiles = read_cache(file, input, why);
  if (!tiles || !install(*tiles, input, why)) return false;
  report.ok = true;
  report.from_cache = true;
  report.polygons = polygon_count(*impl_->mesh);
  return true;
}

BuildReport Navigation::load_or_build(const NavInput& input, const std::filesystem::path& cache_dir,
                                      const std::filesystem::path& baked_dir) {
  auto start = std::chrono::steady_clock::now();
  const uint64_t hash = input_hash(input);
  const auto file = cache_file(cache_dir, input);
  BuildReport report;
  std::string why;
  if (install_file(file, input, report, why)) {
    report.milliseconds = elapsed_ms(start);
    return report;
  }
  if (why != "no cache file") log_warning("navigation: the cache " + file.string() + " is unusable: " + why);
  // The meshes baked at build time serve content as shipped; hand-changed content has
  // another hash and is built below.
  std::string baked_why;
  if (!baked_dir.empty() && install_file(cache_file(baked_dir, input), input, report, baked_why)) {
    // An unusable cache (an older format, say) would be passed over with a warning at every
    // battle: the baked mesh serves this content, so it goes.
    if (why != "no cache file") {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    }
    report.from_baked = true;
    report.milliseconds = elapsed_ms(start);
    return report;
  }
  MeshData data = build_mesh_data(input);
  if (!data.error.empty()) {
    report.error = data.error;
  } else if (install(data.tiles, input, report.error)) {
    report.ok = true;
    report.polygons = data.polygons;
    std::string write_error;
    if (!write_cache(file, hash, data.tiles, write_error)) log_warning("navigation: mesh not cached: " + write_error);
  }
  report.milliseconds = elapsed_ms(start);
  if (!report.ok) log_error("navigation: cannot build the sea mesh: " + report.error);
  return report;
}

bool bake(const NavInput& input, const std::filesystem::path& dir, std::string& error) {
  MeshData data = build_mesh_data(input);
  if (!data.error.empty()) {
    error = data.error;
    return false;
  }
  return write_cache(Navigation::cache_file(dir, input), input_hash(input), data.tiles, error);
}

std::optional<Vec3> Navigation::nearest_point(Vec3 point, float max_distance, uint32_t area_mask) const {
  if (!impl_->query || !(max_distance > 0.0f)) return std::nullopt;
  dtQueryFilter filter = filter_for(area_mask);
  const float extents[3] = {max_distance, max_distance, max_distance};
  float nearest[3];
  if (!nearest_poly(*impl_->query, impl_->mesh_heights, &point.x, extents, filter, nearest)) return std::nullopt;
  Vec3 found{nearest[0], nearest[1], nearest[2]};
  // The search is a box: points in its corners are farther than asked.
  if (glm::distance(found, point) > max_distance) return std::nullopt;
  return found;
}

std::vector<Vec3> Navigation::find_path(Vec3 from, Vec3 to) const {
  std::vector<Vec3> corners;
  if (!impl_->query) return corners;
  dtQueryFilter filter = filter_for(kAllAreas);
  const float extents[3] = {20.0f, 10.0f, 20.0f};
  float start_pt[3], end_pt[3];
  const dtPolyRef start = nearest_poly(*impl_->query, impl_->mesh_heights, &from.x, extents, filter, start_pt);
  const dtPolyRef end = nearest_poly(*impl_->query, impl_->mesh_heights, &to.x, extents, filter, end_pt);
  if (!start || !end) return corners;
  std::vector<dtPolyRef> polys(256);
  int count = 0;
  if (dtStatusFailed(
          impl_->query->findPath(start, end, start_pt, end_pt, &filter, polys.data(), &count, int(polys.size()))) ||
      count == 0)
    return corners;
  std::vector<float> points(256 * 3);
  int n = 0;
  impl_->query->findStraightPath(start_pt, end_pt, polys.data(), count, points.data(), nullptr, nullptr, &n, 256);
  for (int i = 0; i < n; ++i)
    corners.push_back({points[size_t(i) * 3], points[size_t(i) * 3 + 1], points[size_t(i) * 3 + 2]});
  return corners;
}

void Navigation::attach(NavAgent& agent) {
  auto& agents = impl_->agents;
  if (std::none_of(agents.begin(), agents.end(), [&](const Handle<NavAgent>& h) { return h.get() == &agent; }))
    agents.emplace_back(agent);
}

void Navigation::detach(NavAgent& agent) {
  if (agent.crowd_index_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowd_index_);
  impl_->settled = false;
  agent.crowd_index_ = -1;
  agent.velocity_ = Vec3{0.0f};
  std::erase_if(impl_->agents, [&](const Handle<NavAgent>& h) { return !h || h.get() == &agent; });
}

void Navigation::frame_begin(World& world) { step(world.time().delta_time); }

// A crowd with room for every agent, its agents moved over with their motion: they join
// the new crowd this step where they stand, at the velocity they had, and plan again.
void Navigation::grow_crowd() {
  Impl& impl = *impl_;
  int capacity = impl.crowd_capacity;
  while (capacity < int(impl.agents.size()) && capacity < impl.max_agents) capacity *= 2;
  capacity = std::min(capacity, impl.max_agents);
  auto crowd = make_crowd(capacity, impl.max_agent_radius, impl.mesh.get(), impl.avoidance);
  if (!crowd) {
    log_error("navigation: cannot make room for " + std::to_string(impl.agents.size()) + " agents");
    return;
  }
  for (auto& handle : impl.agents) {
    NavAgent& a = *handle;
    a.carried_velocity_.reset();
    if (a.crowd_index_ >= 0)
      if (const dtCrowdAgent* old = impl.crowd->getAgent(a.crowd_index_); old && old->active)
        a.carried_velocity_ = Vec3{old->vel[0], old->vel[1], old->vel[2]};
    a.crowd_index_ = -1;
  }
  impl.crowd = std::move(crowd);
  impl.crowd_capacity = capacity;
}

void Navigation::step(float dt) {
  dtCrowd* crowd = impl_->crowd.get();
  if (!crowd || dt <= 0.0f) return;
  std::erase_if(impl_->agents, [](const Handle<NavAgent>& h) { return !h; });
  if (int(impl_->agents.size()) > impl_->crowd_capacity && impl_->crowd_capacity < impl_->max_agents) {
    grow_crowd();
    crowd = impl_->crowd.get();
  }
  dtQueryFilter filter = filter_for(kAllAreas);
  dtNavMeshQuery& query = *impl_->query;
  const bool at_rest = std::all_of(impl_->agents.begin(), impl_->agents.end(), [&](const Handle<NavAgent>& handle) {
    return !handle->request_pending_ && handle->crowd_index_ >= 0 && resting(crowd->getAgent(handle->crowd_index_));
  });

  bool changed = false;  // an agent joined or left the crowd, got new parameters or a destination
  for (auto& handle : impl_->agents) {
    NavAgent& a = *handle;
    Vec3 at = a.object().position();
    dtCrowdAgentParams params{};
    params.radius = std::min(a.radius, impl_->max_agent_radius);
    params.height = 2.0f;
    params.maxAcceleration = a.acceleration;
    params.maxSpeed = a.speed;
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    const bool avoid = !at_rest && needs_avoidance(a.crowd_index_ >= 0 ? crowd->getAgent(a.crowd_index_) : nullptr);
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_SEPARATION | (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    params.obstacleAvoidanceType = kAvoidanceType;
    // Moved by someone else (spawned, teleported): place it again where it stands now.
    Vec3 offset = at - a.placed_at_;
    if (a.crowd_index_ >= 0 && offset.x * offset.x + offset.z * offset.z > kTeleportDistance * kTeleportDistance) {
      crowd->removeAgent(a.crowd_index_);
      a.crowd_index_ = -1;
    }
    if (a.crowd_index_ < 0) {
      changed = true;
      const float extents[3] = {50.0f, 20.0f, 50.0f};
      float snapped[3];
      if (!nearest_poly(query, impl_->mesh_heights, &at.x, extents, filter, snapped)) continue;
      a.crowd_index_ = crowd->addAgent(snapped, &params);
      if (a.crowd_index_ < 0) continue;  // the crowd is full
      if (a.carried_velocity_) {
        dtCrowdAgent* joined = crowd->getEditableAgent(a.crowd_index_);
        for (int k = 0; k < 3; ++k) joined->vel[k] = joined->nvel[k] = joined->dvel[k] = (*a.carried_velocity_)[k];
        a.carried_velocity_.reset();
      }
      a.applied_speed_ = a.speed;
      a.avoiding_ = avoid;
      a.placed_at_ = {snapped[0], at.y, snapped[2]};
      if (a.has_destination_) a.request_pending_ = true;
    } else if (a.applied_speed_ != a.speed || a.avoiding_ != avoid) {
      changed = true;
      crowd->updateAgentParameters(a.crowd_index_, &params);
      a.applied_speed_ = a.speed;
      a.avoiding_ = avoid;
    }
    if (a.request_pending_) {
      changed = true;
      const float extents[3] = {50.0f, 20.0f, 50.0f};
      float target[3];
      a.request_pending_ = false;
      a.requested_ = a.destination_;
      if (const dtPolyRef ref = nearest_poly(query, impl_->mesh_heights, &a.destination_.x, extents, filter, target)) {
        crowd->requestMoveTarget(a.crowd_index_, ref, target);
        a.stopped_ = false;
        a.target_ = {target[0], target[1], target[2]};
      }
    }
  }

  // A crowd that came to rest in its last update, unchanged since and with no two agents
  // overlapping, would only come out of this one as it went in.
  if (!(at_rest && !changed && impl_->settled && apart(*crowd))) crowd->update(dt, nullptr);
  impl_->settled = at_rest && !changed;

  for (auto& handle : impl_->agents) {
    NavAgent& a = *handle;
    if (a.crowd_index_ < 0) continue;
    const dtCrowdAgent* agent = crowd->getAgent(a.crowd_index_);
    if (!agent || !agent->active) continue;
    Object& body = a.object();
    Vec3 at = body.position();
    Vec3 now{agent->npos[0], at.y, agent->npos[2]};
    body.set_position(now);
    a.placed_at_ = now;
    a.velocity_ = {agent->vel[0], 0.0f, agent->vel[2]};
    if (a.update_rotation && glm::dot(a.velocity_, a.velocity_) > 0.01f) body.look_at(now + a.velocity_);
    if (!a.has_destination_) {
      a.remaining_ = 0.0f;
      continue;
    }
    // The path's reachable end: the destination, or the closest point to it.
    if (!a.stopped_ && agent->corridor.getPathCount() > 0) {
      const float* end = agent->corridor.getTarget();
      a.target_ = {end[0], end[1], end[2]};
    }
    Vec3 to = a.target_ - Vec3{agent->npos[0], agent->npos[1], agent->npos[2]};
    float remaining = std::sqrt(to.x * to.x + to.z * to.z);
    if (!a.stopped_ && remaining <= std::max(a.stopping_distance, kArrivalDistance)) {
      crowd->resetMoveTarget(a.crowd_index_);
      a.stopped_ = true;
      remaining = std::min(remaining, a.stopping_distance);
    }
    a.remaining_ = a.stopped_ ? std::min(remaining, a.stopping_distance) : remaining;
  }
}

void NavAgent::set_destination(Vec3 destination) {
  destination_ = destination;
  Vec3 moved = destination - requested_;
  Vec3 left = requested_ - object().position();
  const float keep = std::max(
      kReplanDistance, kReplanShare * std::max(0.0f, std::sqrt(left.x * left.x + left.z * left.z) - stopping_distance));
  if (!has_destination_ || moved.x * moved.x + moved.z * moved.z > keep * keep) {
    request_pending_ = true;
    stopped_ = false;
    // Until the crowd has a path: the straight distance, so callers do not see "arrived".
    Vec3 to = destination - object().position();
    remaining_ = std::sqrt(to.x * to.x + to.z * to.z);
  }
  has_destination_ = true;
}

void NavAgent::on_enable() {
  if (auto* nav = world().service<Navigation>()) nav->attach(*this);
}

void NavAgent::on_disable() {
  if (auto* nav = world().service<Navigation>()) nav->detach(*this);
}

}  // namespace engine::nav
