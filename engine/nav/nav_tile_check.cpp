// Checks mesh bytes from a file before Detour sees them. Detour trusts a tile: it indexes
// its arrays with the tile's own counts and indices and follows pointers it derives from
// them, so a file with a matching checksum but made by hand (or by a bug) would otherwise
// be read out of bounds when the mesh is set up, or crash a later query. Everything Detour
// dereferences is checked here: the section sizes against the bytes, the tile's place in
// the grid, the polygons' vertex and neighbour indices, the detail meshes and their
// triangles, the bounding-volume tree and the coordinates it measures distances between
// (off-mesh connections, which our build never makes, are refused); and the polygons'
// shapes, shared edges and edges to the next tiles that its walks over the mesh rely on.
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/nav/nav_impl.hpp"

namespace engine::nav {
namespace {

size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

// `count` records of T copied out of the tile bytes (which need not be aligned for T).
template <class T>
std::vector<T> records(const unsigned char* at, int count) {
  std::vector<T> out(static_cast<size_t>(count));
  if (!out.empty()) std::memcpy(out.data(), at, sizeof(T) * out.size());
  return out;
}

// Where each section of a tile starts; Detour lays them out in this order, each padded to 4.
struct Sections {
  size_t verts, polys, links, details, detail_verts, detail_tris, bv, off_mesh, end;
};

Sections sections_of(const dtMeshHeader& h) {
  Sections s{};
  s.verts = align4(sizeof(dtMeshHeader));
  s.polys = s.verts + align4(sizeof(float) * 3 * size_t(h.vertCount));
  s.links = s.polys + align4(sizeof(dtPoly) * size_t(h.polyCount));
  s.details = s.links + align4(sizeof(dtLink) * size_t(h.maxLinkCount));
  s.detail_verts = s.details + align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount));
  s.detail_tris = s.detail_verts + align4(sizeof(float) * 3 * size_t(h.detailVertCount));
  s.bv = s.detail_tris + align4(4 * size_t(h.detailTriCount));
  s.off_mesh = s.bv + align4(sizeof(dtBVNode) * size_t(h.bvNodeCount));
  s.end = s.off_mesh + align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
  return s;
}

bool finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The header: counts that fit the layout our build writes (ground polygons only, each with
// its detail mesh), a place in the sea's tile grid, and bounds that are that tile's square
// (its far sides cut at the sea's).
bool header_fits(const dtMeshHeader& h, const NavInput& sea, const TileGrid& grid) {
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  if (h.x < 0 || h.x >= grid.columns || h.y < 0 || h.y >= grid.rows || h.layer != 0) return false;
  for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                    h.bvNodeCount, h.offMeshConCount, h.offMeshBase})
    if (count < 0 || count > (1 << 24)) return false;
  // Detour writes a free list into the links, starting at the last one, so there is at least one.
  if (h.polyCount < 1 || h.polyCount > kMaxTilePolygons || h.vertCount < 3 || h.maxLinkCount < 1) return false;
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount) return false;
  if (!finite({h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[1], h.bmax[1]}) ||
      !(h.bvQuantFactor > 0.0f) || !std::isfinite(h.bvQuantFactor))
    return false;
  // Queries visit every grid cell of the tile's size that their box touches: a tile much
  // smaller than its place would make one query take forever.
  const float slack = sea.cell_size;
  const Vec2 lo = grid.origin + Vec2{float(h.x), float(h.y)} * grid.tile_size;
  const Vec2 hi = glm::min(lo + grid.tile_size, grid.far_corner);
  if (!(std::fabs(h.bmin[0] - lo.x) <= slack && std::fabs(h.bmin[2] - lo.y) <= slack &&
        std::fabs(h.bmax[0] - hi.x) <= slack && std::fabs(h.bmax[2] - hi.y) <= slack))
    return false;
  return h.bmin[0] < h.bmax[0] && h.bmin[1] <= h.bmax[1] && h.bmin[2] < h.bmax[2] &&
         std::fabs(h.bmin[1]) <= kMaxCoordinate && std::fabs(h.bmax[1]) <= kMaxCoordinate;
}

// Vertices near the tile's bounds (grown by their size on each side: Detour's builder rounds
// to cells): finite, so that the nearest-edge search of a query always finds an edge.
bool vertices_fit(const std::vector<float>& coords, const dtMeshHeader& h) {
  for (size_t i = 0; i < coords.size(); ++i) {
    const size_t axis = i % 3;
    const float margin = h.bmax[axis] - h.bmin[axis] + 1.0f;
    if (!(coords[i] >= h.bmin[axis] - margin && coords[i] <= h.bmax[axis] + margin)) return false;
  }
  return true;
}

// Ground polygons with 3 or more corners, and neighbours among them. Queries treat any type
// other than an off-mesh link as ground and look up its detail mesh.
bool polygons_fit(const std::vector<dtPoly>& polys, const dtMeshHeader& h) {
  for (const dtPoly& p : polys) {
    if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return false;
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return false;
      const unsigned short nei = p.neis[j];
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) return false;
    }
  }
  return true;
}

// An edge to the next tile faces one of its four sides and has a length along that side:
// Detour divides by it when it links the tiles.
bool portal_fits(unsigned short nei, const float* a, const float* b) {
  const int side = nei & 0xff;
  if (side == 0 || side == 4) return a[2] != b[2];
  if (side == 2 || side == 6) return a[0] != b[0];
  return false;
}

// Each ground polygon convex, with its corners clockwise seen from above (as Detour's
// builder makes them), and each inner edge shared with its neighbour, which names this
// polygon across the same edge. A ray cast over the mesh (an agent's path straightening)
// walks from polygon to polygon across the edge it leaves by, and on a mesh without these
// it can walk in a circle for ever.
bool polygons_tile_the_sea(const std::vector<dtPoly>& polys, const std::vector<float>& coords) {
  for (int i = 0; i < int(polys.size()); ++i) {
    const dtPoly& p = polys[size_t(i)];
    const int n = p.vertCount;
    auto corner = [&](int k) {
      const size_t v = size_t(p.verts[k % n]) * 3;
      return std::pair<double, double>{coords[v], coords[v + 2]};
    };
    double area = 0.0;
    for (int k = 0; k < n; ++k) {
      const auto [ax, az] = corner(k);
      const auto [bx, bz] = corner(k + 1);
      const auto [cx, cz] = corner(k + 2);
      if ((bx - ax) * (cz - bz) - (bz - az) * (cx - bx) > 0.0) return false;
      area += ax * bz - bx * az;
    }
    if (!(area < 0.0)) return false;
    for (int j = 0; j < n; ++j) {
      const unsigned short nei = p.neis[j];
      if (nei & DT_EXT_LINK) {
        if (!portal_fits(nei, &coords[size_t(p.verts[j]) * 3], &coords[size_t(p.verts[(j + 1) % n]) * 3])) return false;
        continue;
      }
      if (nei == 0) continue;
      const dtPoly& q = polys[size_t(nei - 1)];
      if (nei - 1 == i) return false;
      bool shared = false;
      for (int m = 0; m < q.vertCount && !shared; ++m)
        shared = q.verts[m] == p.verts[(j + 1) % n] && q.verts[(m + 1) % q.vertCount] == p.verts[j] &&
                 q.neis[m] == i + 1;
      if (!shared) return false;
    }
  }
  return true;
}

// Each ground polygon's detail mesh: its vertices and triangles inside the detail arrays,
// each triangle corner a polygon corner or one of its detail vertices, and at least one
// triangle edge marked as the polygon's boundary (a query that misses the polygon takes
// the nearest boundary edge, and has none to take otherwise).
bool detail_meshes_fit(const std::vector<dtPoly>& polys, const std::vector<dtPolyDetail>& details,
                       const unsigned char* tris, const dtMeshHeader& h) {
  constexpr unsigned char kAnyBoundaryEdge = DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) |
                                             (DT_DETAIL_EDGE_BOUNDARY << 4);
  for (size_t i = 0; i < details.size(); ++i) {
    const dtPolyDetail& d = details[i];
    if (size_t(d.vertBase) + d.vertCount > size_t(h.detailVertCount)) return false;
    if (d.triCount < 1 || size_t(d.triBase) + d.triCount > size_t(h.detailTriCount)) return false;
    bool boundary = false;
    for (size_t t = d.triBase; t < size_t(d.triBase) + d.triCount; ++t) {
      for (size_t k = 0; k < 3; ++k)
        if (tris[t * 4 + k] >= polys[i].vertCount + d.vertCount) return false;
      boundary |= (tris[t * 4 + 3] & kAnyBoundaryEdge) != 0;
    }
    if (!boundary) return false;
  }
  return true;
}

// Leaves name polygons; an escape jumps forward to a node inside the tree or just past its end.
bool bv_tree_fits(const std::vector<dtBVNode>& nodes, const dtMeshHeader& h) {
  for (size_t k = 0; k < nodes.size(); ++k) {
    const int i = nodes[k].i;
    if (i >= 0 ? i >= h.polyCount : i < -int(nodes.size() - k)) return false;
  }
  return true;
}

}  // namespace

bool tile_is_whole(const std::vector<unsigned char>& bytes, const NavInput& sea, const TileGrid& grid,
                   std::string& why) {
  why = "the mesh bytes do not describe a whole tile";
  if (bytes.size() < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  std::memcpy(&h, bytes.data(), sizeof h);
  if (!header_fits(h, sea, grid)) return false;
  const Sections s = sections_of(h);
  if (s.end != bytes.size()) return false;
  const unsigned char* at = bytes.data();
  const std::vector<dtPoly> polys = records<dtPoly>(at + s.polys, h.polyCount);
  const std::vector<float> coords = records<float>(at + s.verts, h.vertCount * 3);
  return vertices_fit(coords, h) && vertices_fit(records<float>(at + s.detail_verts, h.detailVertCount * 3), h) &&
         polygons_fit(polys, h) && polygons_tile_the_sea(polys, coords) &&
         detail_meshes_fit(polys, records<dtPolyDetail>(at + s.details, h.detailMeshCount), at + s.detail_tris, h) &&
         bv_tree_fits(records<dtBVNode>(at + s.bv, h.bvNodeCount), h);
}

}  // namespace engine::nav
