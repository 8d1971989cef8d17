/*
 * Turns a sea rectangle with its island and area footprints into the bytes of one Detour tile, and
 * hashes the same input for use as a cache key. build_mesh_data first lets input_fault reject
 * input that Recast's int grid cannot hold. It then rasterises a flat sea, cuts out the islands,
 * erodes the shores, marks the areas, and traces what is left into polygons for Detour. Each stage
 * reads the result of the one before, so their order is fixed. Failures come back as a MeshData
 * with its error set, so callers test that text.
 */
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

#include "engine/nav/nav_impl.hpp"

namespace engine::nav {
namespace {

constexpr unsigned char kSeaRecastArea = 1;  // recast area ids are walkable area + 1
// Polygon flags are 16 bits wide with one bit per area, so 15 is the highest area whose bit
// (32768) still fits.
constexpr int kMaxArea = 15;

// FNV-1a, over exactly the bytes given: stable across runs and builds.
struct Hasher {
  uint64_t value = 1469598103934665603ull;
  void bytes(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  // Hashes the bit pattern, not the value: 0.0 and -0.0 compare equal but give different hashes.
  void f(float x) { bytes(&x, sizeof x); }
  void i(int64_t x) { bytes(&x, sizeof x); }
  // The corner count goes in first, so moving a corner from one footprint to the next changes the
  // hash even though the run of coordinates stays the same.
  void footprint(const Footprint& fp) {
    i(int64_t(fp.corners.size()));
    for (Vec2 c : fp.corners) {
      f(c.x);
      f(c.y);
    }
  }
};

// Recast wants the corners as x, y, z triples.
std::vector<float> corners_xyz(const Footprint& fp, float y) {
  std::vector<float> v;
  for (Vec2 c : fp.corners) v.insert(v.end(), {c.x, y, c.y});
  return v;
}

// One deleter for all Recast objects: the overload picks the matching free function, so every
// early return in build_mesh_data releases what was built so far.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

MeshData fail(std::string error) {
  MeshData d;
  d.error = std::move(error);
  return d;
}

}  // namespace

// The corners run round the box in order, as the convex marking needs. Centre (10, 5) with half
// size (2, 1) gives (8, 4), (8, 6), (12, 6), (12, 4).
Footprint Footprint::box(Vec2 c, Vec2 h) {
  return {{{c.x - h.x, c.y - h.y}, {c.x - h.x, c.y + h.y}, {c.x + h.x, c.y + h.y}, {c.x + h.x, c.y - h.y}}};
}

// Every field that build_mesh_data reads must go in here, or a changed sea would match an old
// cache file. List order counts too: where area regions overlap, the later one wins.
uint64_t input_hash(const NavInput& input) {
  Hasher h;
  h.i(2);  // format of the mesh; raise when the build changes
  h.f(input.sea_min.x), h.f(input.sea_min.y), h.f(input.sea_max.x), h.f(input.sea_max.y);
  h.f(input.water_height), h.f(input.cell_size), h.f(input.agent_radius);
  h.i(int64_t(input.islands.size()));
  for (auto& island : input.islands) h.footprint(island);
  h.i(int64_t(input.areas.size()));
  for (auto& region : input.areas) {
    h.footprint(region.footprint);
    h.i(region.area);
  }
  return h.value;
}

// Returns the first fault found. The cell size is checked before anything is divided by it. Corner
// counts are left to build_mesh_data, which wants at least 3 per footprint.
std::string input_fault(const NavInput& in) {
  auto placed = [](Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate;
  };
  if (!placed(in.sea_min) || !placed(in.sea_max) || !placed({in.water_height, 0.0f}))
    return "the sea's corners and water height must be numbers within " + std::to_string(int(kMaxCoordinate)) +
           " of the origin";
  if (!(in.sea_max.x > in.sea_min.x) || !(in.sea_max.y > in.sea_min.y)) return "the sea rectangle must have a size";
  if (!std::isfinite(in.cell_size) || in.cell_size < kMinCellSize) return "the cell size must be at least 0.01";
  // In double: a tiny cell on a wide sea overflows int, which Recast would not notice.
  const double width = (double(in.sea_max.x) - in.sea_min.x) / in.cell_size;
  const double depth = (double(in.sea_max.y) - in.sea_min.y) / in.cell_size;
  if (width < 1.0 || depth < 1.0) return "the cell size must not exceed the sea's width or depth";
  if (width > kMaxGridCells || depth > kMaxGridCells)
    return "the sea is " + std::to_string(int64_t(std::ceil(width))) + " x " + std::to_string(int64_t(std::ceil(depth))) +
           " cells at this cell size; at most " + std::to_string(kMaxGridCells) + " a side";
  // The radius is limited in cells, not units, because build_mesh_data converts that quotient to
  // int.
  if (!std::isfinite(in.agent_radius) || in.agent_radius < 0.0f || in.agent_radius / in.cell_size > kMaxGridCells)
    return "the agent radius must be 0 or more and smaller than the sea";
  for (const auto& island : in.islands)
    for (Vec2 corner : island.corners)
      if (!placed(corner)) return "island corners must be numbers within " + std::to_string(int(kMaxCoordinate)) + " of the origin";
  for (const auto& region : in.areas) {
    if (region.area < 1 || region.area > kMaxArea) return "area regions take areas 1 to 15";
    for (Vec2 corner : region.footprint.corners)
      if (!placed(corner)) return "area corners must be numbers within " + std::to_string(int(kMaxCoordinate)) + " of the origin";
  }
  return {};
}

MeshData build_mesh_data(const NavInput& in) {
  if (std::string fault = input_fault(in); !fault.empty()) return fail(std::move(fault));
  const float y = in.water_height;
  rcConfig cfg{};
  cfg.cs = in.cell_size;
  cfg.ch = 0.2f;
  cfg.walkableSlopeAngle = 45.0f;
  // Recast takes these limits in cells, rounded to the strict side: 2.0 / 0.2 gives 10 cells of
  // headroom, 0.5 / 0.2 = 2.5 gives a climb of 2, and a radius of 2.5 at cell size 1 gives 3.
  cfg.walkableHeight = int(std::ceil(2.0f / cfg.ch));
  cfg.walkableClimb = int(std::floor(0.5f / cfg.ch));
  cfg.walkableRadius = int(std::ceil(in.agent_radius / cfg.cs));
  cfg.maxEdgeLen = int(40.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Counted in cells, so the real size follows the cell size: an isolated patch of water is
  // dropped below 64 square units at cell size 1, but below 16 at 0.5.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  // The height range must enclose the water plane, since rasterising clips away what lies outside
  // it, and must leave the 2 units of headroom above it.
  const float bmin[3] = {in.sea_min.x, y - 1.0f, in.sea_min.y};
  const float bmax[3] = {in.sea_max.x, y + 3.0f, in.sea_max.y};
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Recast rounds the grid size itself, in float, so its result is checked again before memory is
  // sized from it.
  if (cfg.width < 1 || cfg.height < 1 || cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
    return fail("the sea's grid is " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells");

  rcContext ctx(false);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("out of memory for the heightfield");
  const float sea[] = {in.sea_min.x, y, in.sea_min.y, in.sea_min.x, y, in.sea_max.y,
                       in.sea_max.x, y, in.sea_max.y, in.sea_max.x, y, in.sea_min.y};
  const int tris[] = {0, 1, 2, 0, 2, 3};
  // The triangles get their area directly, so no slope test runs. Id 1 becomes area 0, the open
  // sea, further down.
  const unsigned char areas[] = {kSeaRecastArea, kSeaRecastArea};
  if (!rcRasterizeTriangles(&ctx, sea, 4, tris, areas, 2, *solid, cfg.walkableClimb))
    return fail("rasterising the sea failed");
  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("building the compact heightfield failed");
  // The compact heightfield holds its own data, so the large solid one can go before the later
  // stages allocate.
  solid.reset();
  // Islands first, so that the erosion keeps the agent radius off their shores too.
  for (auto& island : in.islands) {
    if (island.corners.size() < 3) return fail("an island footprint needs at least 3 corners");
    auto v = corners_xyz(island, y);
    rcMarkConvexPolyArea(&ctx, v.data(), int(island.corners.size()), y - 1.0f, y + 3.0f, RC_NULL_AREA, *chf);
  }
  // Erosion also works inwards from the edge of the grid, so the mesh ends short of the sea
  // rectangle as well as of the islands.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding the walkable area failed");
  // Marking skips cells that are already unwalkable, so a region laid over an island or its eroded
  // shore does not open it again.
  for (auto& region : in.areas) {
    if (region.footprint.corners.size() < 3) return fail("an area footprint needs at least 3 corners");
    auto v = corners_xyz(region.footprint, y);
    rcMarkConvexPolyArea(&ctx, v.data(), int(region.footprint.corners.size()), y - 1.0f, y + 3.0f,
                         static_cast<unsigned char>(region.area + 1), *chf);
  }
  if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("partitioning the sea into regions failed");
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail("tracing the region contours failed");
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return fail("building polygons failed");
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return fail("building the detail mesh failed");
  if (poly->npolys == 0) return fail("no open water is left to navigate");
  // Vertex indices are 16 bits and 0xffff marks an unused corner, so it cannot number a vertex.
  if (poly->nverts >= 0xffff) return fail("the mesh has too many vertices; use a larger cell size");
  // Back from Recast ids to walkable areas: id 4 becomes area 3 with flag 8. Query filters match
  // these flags against an area mask, and a polygon with flag 0 would never pass.
  for (int i = 0; i < poly->npolys; ++i) {
    int area = poly->areas[i] - 1;
    poly->areas[i] = static_cast<unsigned char>(area);
    poly->flags[i] = static_cast<unsigned short>(area_bit(area));
  }

  // The params only borrow the arrays of poly and detail, which must outlive dtCreateNavMeshData.
  // Fields not set stay zero: tile 0, 0, layer 0, which tile_is_whole demands, and no off-mesh
  // connections.
  dtNavMeshCreateParams params{};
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
  // Detour takes these in world units, unlike the cell counts in cfg.
  params.walkableHeight = 2.0f;
  params.walkableRadius = in.agent_radius;
  params.walkableClimb = 0.5f;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return fail("creating the Detour mesh data failed");
  MeshData out;
  // Copied out because Detour allocated the block and only dtFree may release it.
  out.bytes.assign(data, data + size);
  out.polygons = poly->npolys;
  dtFree(data);
  return out;
}

}  // namespace engine::nav
