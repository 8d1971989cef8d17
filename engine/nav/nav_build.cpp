#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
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

uint64_t input_hash(const NavInput& input) {
  Hasher h;
  h.i(3);  // format of the mesh; raise when the build changes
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

std::string input_fault(const NavInput& in) {
  auto placed = [](Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
  };
  if (!placed(in.sea_min) || !placed(in.sea_max) || !placed({in.water_height, 0.0f}))
    return "the sea's corners and water height must be numbers within " + std::to_string(int(kMaxCoordinate)) +
           " of the origin";
  if (!(in.sea_max.x > in.sea_min.x) || !(in.sea_max.y > in.sea_min.y)) return "the sea rectangle must have a size";
  if (!std::isfinite(in.cell_size) || in.cell_size < kMinCellSize) return "the cell size must be at least 0.01";
  // In double: a tiny cell on a wide sea overflows int, which Recast would not notice.
  const double width = (double(in.sea_max.x) - double(in.sea_min.x)) / double(in.cell_size);
  const double depth = (double(in.sea_max.y) - double(in.sea_min.y)) / double(in.cell_size);
  if (width < 1.0 || depth < 1.0) return "the cell size must not exceed the sea's width or depth";
  if (width > kMaxGridCells || depth > kMaxGridCells)
    return "the sea is " + std::to_string(int64_t(std::ceil(width))) + " x " +
           std::to_string(int64_t(std::ceil(depth))) + " cells at this cell size; at most " +
           std::to_string(kMaxGridCells) + " a side";
  if (!std::isfinite(in.agent_radius) || in.agent_radius < 0.0f ||
      in.agent_radius / in.cell_size > kMaxAgentRadiusCells)
    return "the agent radius must be 0 or more and at most " + std::to_string(kMaxAgentRadiusCells) + " cells";
  for (const auto& island : in.islands)
    for (Vec2 corner : island.corners)
      if (!placed(corner))
        return "island corners must be numbers within " + std::to_string(int(kMaxCoordinate)) + " of the origin";
  for (const auto& region : in.areas) {
    if (region.area < 1 || region.area > kMaxArea) return "area regions take areas 1 to 15";
    for (Vec2 corner : region.footprint.corners)
      if (!placed(corner))
        return "area corners must be numbers within " + std::to_string(int(kMaxCoordinate)) + " of the origin";
  }
  return {};
}

namespace {

// Calls reached(k) for each tile k of the grid that the footprint or its reach round it
// touches (by its bounding box).
template <class F>
void for_each_tile_reached(const Footprint& footprint, const TileGrid& grid, float reach, F reached) {
  if (footprint.corners.empty()) return;
  Vec2 lo = footprint.corners.front(), hi = lo;
  for (Vec2 c : footprint.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
  const Vec2 first = glm::floor((lo - reach - grid.origin) / grid.tile_size);
  const Vec2 last = glm::floor((hi + reach - grid.origin) / grid.tile_size);
  if (last.x < 0.0f || last.y < 0.0f || first.x >= float(grid.columns) || first.y >= float(grid.rows)) return;
  const int x0 = std::max(0, int(first.x)), x1 = std::min(grid.columns - 1, int(last.x));
  const int y0 = std::max(0, int(first.y)), y1 = std::min(grid.rows - 1, int(last.y));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) reached(size_t(y) * size_t(grid.columns) + size_t(x));
}

// How far round a tile its footprints matter: its border, and a cell for rounding.
float tile_reach(const TileGrid& grid, float cell_size) { return float(grid.border_cells + 1) * cell_size; }

// The most islands that reach into any one tile of the grid.
int most_islands_in_a_tile(const NavInput& in, const TileGrid& grid) {
  std::vector<int> count(size_t(grid.columns) * size_t(grid.rows), 0);
  int most = 0;
  for (const auto& island : in.islands)
    for_each_tile_reached(island, grid, tile_reach(grid, in.cell_size),
                          [&](size_t k) { most = std::max(most, ++count[k]); });
  return most;
}

}  // namespace

TileGrid tile_grid(const NavInput& in) {
  TileGrid grid;
  grid.origin = in.sea_min;
  // As Recast sizes a grid (rcCalcGridSize), rounding as it does: the baked meshes depend on it.
  // NOLINTBEGIN(bugprone-incorrect-roundings)
  const int width = std::max(1, int((in.sea_max.x - in.sea_min.x) / in.cell_size + 0.5f));
  const int depth = std::max(1, int((in.sea_max.y - in.sea_min.y) / in.cell_size + 0.5f));
  // NOLINTEND(bugprone-incorrect-roundings)
  grid.far_corner = grid.origin + Vec2{float(width), float(depth)} * in.cell_size;
  grid.border_cells = int(std::ceil(in.agent_radius / in.cell_size)) + 3;
  auto size_tiles = [&](int cells) {
    grid.tile_cells = cells;
    grid.tile_size = float(cells) * in.cell_size;
    grid.columns = (width + cells - 1) / cells;
    grid.rows = (depth + cells - 1) / cells;
  };
  // Never more than kMaxTilesASide tiles a side, and tiles at least as wide as their border,
  // so that no tile's grid outgrows a few times its own.
  const int narrowest = std::max(
      {kMinTileCells, (std::max(width, depth) + kMaxTilesASide - 1) / kMaxTilesASide, grid.border_cells});
  // Tiles halved while one would hold many islands: Recast's polygon build costs about the
  // cube of a region's outline, and a region of open water wraps every island inside it.
  size_tiles(std::max(kMaxTileCells, narrowest));
  while (grid.tile_cells > narrowest && most_islands_in_a_tile(in, grid) > kMostIslandsInATile)
    size_tiles(std::max(narrowest, grid.tile_cells / 2));
  return grid;
}

namespace {

// The footprints (by index, in input order) that reach into each tile or its border.
std::vector<std::vector<int>> footprints_by_tile(const std::vector<const Footprint*>& footprints, const TileGrid& grid,
                                                 float reach) {
  std::vector<std::vector<int>> by_tile(size_t(grid.columns) * size_t(grid.rows));
  for (size_t i = 0; i < footprints.size(); ++i)
    for_each_tile_reached(*footprints[i], grid, reach, [&](size_t k) { by_tile[k].push_back(int(i)); });
  return by_tile;
}

struct TileData {
  std::vector<unsigned char> bytes;  // empty when no open water lies in the tile
  int polygons = 0;
  std::string error;
};

TileData tile_fail(std::string error) {
  TileData d;
  d.error = std::move(error);
  return d;
}

// One tile of the mesh: the sea's cells of the tile and its border, with the islands and areas
// that reach into them. The border gives the erosion and the regions what lies next door, so
// that the tile's edges meet its neighbours' exactly.
TileData build_tile(const NavInput& in, const TileGrid& grid, int tx, int ty, const std::vector<int>& islands,
                    const std::vector<int>& areas) {
  const float y = in.water_height;
  rcConfig cfg{};
  cfg.cs = in.cell_size;
  cfg.ch = 0.2f;
  cfg.walkableSlopeAngle = 45.0f;
  cfg.walkableHeight = int(std::ceil(2.0f / cfg.ch));
  cfg.walkableClimb = int(std::floor(0.5f / cfg.ch));
  cfg.walkableRadius = int(std::ceil(in.agent_radius / cfg.cs));
  cfg.maxEdgeLen = int(160.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.tileSize = grid.tile_cells;
  cfg.borderSize = grid.border_cells;
  cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  const float pad = float(cfg.borderSize) * cfg.cs;
  const Vec2 lo = grid.origin + Vec2{float(tx), float(ty)} * grid.tile_size;
  const float bmin[3] = {lo.x - pad, y - 1.0f, lo.y - pad};
  const float bmax[3] = {lo.x + grid.tile_size + pad, y + 3.0f, lo.y + grid.tile_size + pad};
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);

  rcContext ctx(false);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return tile_fail("out of memory for the heightfield");
  // The whole sea: Recast clips it to the tile's grid.
  const float sea[] = {in.sea_min.x, y, in.sea_min.y, in.sea_min.x, y, in.sea_max.y,
                       in.sea_max.x, y, in.sea_max.y, in.sea_max.x, y, in.sea_min.y};
  const int tris[] = {0, 1, 2, 0, 2, 3};
  const unsigned char sea_areas[] = {kSeaRecastArea, kSeaRecastArea};
  if (!rcRasterizeTriangles(&ctx, sea, 4, tris, sea_areas, 2, *solid, cfg.walkableClimb))
    return tile_fail("rasterising the sea failed");
  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return tile_fail("building the compact heightfield failed");
  solid.reset();
  // Islands first, so that the erosion keeps the agent radius off their shores too.
  for (int i : islands) {
    auto v = corners_xyz(in.islands[size_t(i)], y);
    rcMarkConvexPolyArea(&ctx, v.data(), int(v.size() / 3), y - 1.0f, y + 3.0f, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return tile_fail("eroding the walkable area failed");
  for (int i : areas) {
    const AreaRegion& region = in.areas[size_t(i)];
    auto v = corners_xyz(region.footprint, y);
    rcMarkConvexPolyArea(&ctx, v.data(), int(v.size() / 3), y - 1.0f, y + 3.0f,
                         static_cast<unsigned char>(region.area + 1), *chf);
  }
  if (!rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return tile_fail("partitioning the sea into regions failed");
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return tile_fail("tracing the region contours failed");
  if (contours->nconts == 0) return {};
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
    return tile_fail("building polygons failed");
  if (poly->npolys == 0) return {};
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return tile_fail("building the detail mesh failed");
  if (poly->nverts >= 0xffff || poly->npolys > kMaxTilePolygons)
    return tile_fail("a tile of the mesh has too many polygons; use a larger cell size");
  for (int i = 0; i < poly->npolys; ++i) {
    int area = poly->areas[i] - 1;
    poly->areas[i] = static_cast<unsigned char>(area);
    poly->flags[i] = static_cast<unsigned short>(area_bit(area));
  }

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
  params.walkableHeight = 2.0f;
  params.walkableRadius = in.agent_radius;
  params.walkableClimb = 0.5f;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  // The tile's square, its far sides cut at the sea's: nothing lies beyond them.
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.bmax[0] = std::min(params.bmax[0], grid.far_corner.x);
  params.bmax[2] = std::min(params.bmax[2], grid.far_corner.y);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return tile_fail("creating the Detour mesh data failed");
  TileData out;
  out.bytes.assign(data, data + size);
  out.polygons = poly->npolys;
  dtFree(data);
  return out;
}

}  // namespace

MeshData build_mesh_data(const NavInput& in) {
  if (std::string fault = input_fault(in); !fault.empty()) return fail(std::move(fault));
  for (const auto& island : in.islands)
    if (island.corners.size() < 3) return fail("an island footprint needs at least 3 corners");
  for (const auto& region : in.areas)
    if (region.footprint.corners.size() < 3) return fail("an area footprint needs at least 3 corners");
  const TileGrid grid = tile_grid(in);
  // Each tile sees only what reaches into it, so the work grows with the sea and the islands,
  // not with their product.
  const float reach = tile_reach(grid, in.cell_size);
  std::vector<const Footprint*> island_shapes, area_shapes;
  for (const auto& island : in.islands) island_shapes.push_back(&island);
  for (const auto& region : in.areas) area_shapes.push_back(&region.footprint);
  const auto islands = footprints_by_tile(island_shapes, grid, reach);
  const auto areas = footprints_by_tile(area_shapes, grid, reach);
  MeshData out;
  for (int ty = 0; ty < grid.rows; ++ty)
    for (int tx = 0; tx < grid.columns; ++tx) {
      const size_t k = size_t(ty) * size_t(grid.columns) + size_t(tx);
      TileData tile = build_tile(in, grid, tx, ty, islands[k], areas[k]);
      if (!tile.error.empty()) return fail(std::move(tile.error));
      if (tile.bytes.empty()) continue;
      out.polygons += tile.polygons;
      out.tiles.push_back(std::move(tile.bytes));
    }
  if (out.tiles.empty()) return fail("no open water is left to navigate");
  return out;
}

}  // namespace engine::nav
