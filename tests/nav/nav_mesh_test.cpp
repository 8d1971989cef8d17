/*
 * Checks the sea mesh from its input to its answers: nearest points, paths, refusal of bad input,
 * and the choice between a baked mesh, a cache file and a fresh build. Most tests start from one
 * small sea, change its input or damage its cache file, and load it again with a new Navigation,
 * so that nothing but the file carries over. The report says where the mesh came from, the
 * captured log says why a file was turned down, and a query shows that the mesh works. The last
 * test edits the bytes of the cache file and therefore depends on its exact layout.
 */
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/nav/nav.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace engine;
using namespace engine::nav;

// The box takes half sizes: the island covers -40 to 40 on both axes, and area 1 covers 120 to
// 180. The tests' distances are worked out from these numbers.
NavInput sea_with_island() {
  NavInput input;
  input.sea_min = {-200, -200};
  input.sea_max = {200, 200};
  input.islands.push_back(Footprint::box({0, 0}, {40, 40}));
  input.areas.push_back({Footprint::box({150, 150}, {30, 30}), 1});
  input.cell_size = 1.0f;
  return input;
}

class NavMeshTest : public ::testing::Test {
 protected:
  // Only the path is set here; the directory does not exist yet, so the first load_or_build has to
  // create it.
  void SetUp() override { cache_dir = temp.path() / "cache"; }
  TempDir temp;
  std::filesystem::path cache_dir;
};

TEST_F(NavMeshTest, nearest_points_stay_on_open_water_within_the_radius_and_the_area_mask) {
  Navigation nav;
  BuildReport report = nav.build(sea_with_island());
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_GT(report.polygons, 0);
  auto open = nav.nearest_point({100, 0, -100}, 5.0f);
  ASSERT_TRUE(open);
  EXPECT_NEAR(open->x, 100, 0.6f);
  // From the island's middle the shore (plus the agent margin) is 42 units away.
  EXPECT_FALSE(nav.nearest_point({0, 0, 0}, 30.0f));
  auto shore = nav.nearest_point({0, 0, 30}, 30.0f);
  ASSERT_TRUE(shore);
  // The shore lies at 40 and the agent margin pushes the mesh further out, so a point nearer than
  // 41 would mean the margin was lost.
  EXPECT_GE(shore->z, 41.0f);
  // The marked region is area 1: area 0 alone does not reach into it.
  EXPECT_TRUE(nav.nearest_point({150, 0, 150}, 3.0f, area_bit(1)));
  // The region's border is 30 units from its middle: a radius of 3 cannot reach area 0, the radius
  // of 40 below can.
  auto outside_region = nav.nearest_point({150, 0, 150}, 3.0f, area_bit(0));
  EXPECT_FALSE(outside_region);
  EXPECT_TRUE(nav.nearest_point({150, 0, 150}, 40.0f, area_bit(0)));
}

TEST_F(NavMeshTest, paths_go_around_islands) {
  Navigation nav;
  ASSERT_TRUE(nav.build(sea_with_island()).ok);
  auto path = nav.find_path({-100, 0, 0}, {100, 0, 0});
  // A straight line would give just the start and the end; the third point shows that the path
  // bends.
  ASSERT_GE(path.size(), 3u);  // at least one corner at the island
  for (Vec3 p : path) EXPECT_FALSE(std::abs(p.x) < 40 && std::abs(p.z) < 40);
}

TEST_F(NavMeshTest, bad_input_is_refused_with_a_reason_and_leaves_no_mesh) {
  Navigation nav;
  NavInput flat = sea_with_island();
  flat.sea_max = flat.sea_min;
  // Must exist before the build, or the refusal is logged with nobody listening.
  LogCapture log;
  BuildReport report = nav.build(flat);
  EXPECT_FALSE(report.ok);
  EXPECT_FALSE(report.error.empty());
  EXPECT_FALSE(nav.has_mesh());
  EXPECT_FALSE(nav.nearest_point({0, 0, 0}, 10.0f));
  EXPECT_TRUE(log.contains("cannot build the sea mesh"));
}

// Each of these once reached Recast as a zero-wide or int-overflowed grid and crashed it.
TEST_F(NavMeshTest, a_grid_recast_cannot_hold_is_refused_before_recast_sees_it) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as these lambdas capture nothing.
    void (*spoil)(NavInput&);
  };
  const Case cases[] = {
      {"zero cell", [](NavInput& in) { in.cell_size = 0.0f; }},
      {"tiny cell", [](NavInput& in) { in.cell_size = 1e-6f; }},
      {"huge cell", [](NavInput& in) { in.cell_size = 4e30f; }},
      {"nan cell", [](NavInput& in) { in.cell_size = std::nanf(""); }},
      {"far bounds",
       [](NavInput& in) {
         // 2e33 units over cells of 1e30 make only 2000 cells a side, so a check of the cell count
         // alone would let these bounds through.
         in.sea_min = {-1e33f, -1e33f};
         in.sea_max = {1e33f, 1e33f};
         in.cell_size = 1e30f;
       }},
      {"infinite", [](NavInput& in) { in.sea_max.x = INFINITY; }},
      {"wide radius", [](NavInput& in) { in.agent_radius = 1e20f; }},
      {"far island",
       [](NavInput& in) {
         in.islands.push_back(Footprint::box({1e30f, 0}, {1, 1}));
       }},
  };
  Navigation nav;
  for (const auto& c : cases) {
    NavInput input = sea_with_island();
    c.spoil(input);
    EXPECT_FALSE(input_fault(input).empty()) << c.what;
    LogCapture log;
    BuildReport report = nav.build(input);
    EXPECT_FALSE(report.ok) << c.what;
    // The build must give the very reason input_fault gives, so a caller can check an input
    // beforehand and get the same verdict.
    EXPECT_EQ(report.error, input_fault(input)) << c.what;
  }
  // The unspoilt sea has no fault, so the refusals above come from what each case changed.
  EXPECT_EQ(input_fault(sea_with_island()), "");
}

TEST_F(NavMeshTest, the_cache_is_used_for_the_same_input_and_rebuilt_for_changed_content) {
  NavInput input = sea_with_island();
  {
    // This Navigation is gone before the next one loads, so the second can get its mesh only from
    // disk.
    Navigation nav;
    BuildReport first = nav.load_or_build(input, cache_dir);
    ASSERT_TRUE(first.ok);
    EXPECT_FALSE(first.from_cache);
    EXPECT_TRUE(std::filesystem::exists(Navigation::cache_file(cache_dir, input)));
  }
  Navigation nav;
  BuildReport again = nav.load_or_build(input, cache_dir);
  EXPECT_TRUE(again.ok && again.from_cache);
  EXPECT_TRUE(nav.nearest_point({100, 0, -100}, 5.0f));
  // The new island reaches 10 units from its middle, so the last query, with a radius of 5, finds
  // water only if the old mesh was wrongly reused.
  input.islands.push_back(Footprint::box({-120, -120}, {10, 10}));
  BuildReport changed = nav.load_or_build(input, cache_dir);
  EXPECT_TRUE(changed.ok);
  EXPECT_FALSE(changed.from_cache);
  EXPECT_FALSE(nav.nearest_point({-120, 0, -120}, 5.0f));
}

TEST_F(NavMeshTest, a_damaged_cache_is_rebuilt_never_used) {
  NavInput input = sea_with_island();
  {
    Navigation nav;
    ASSERT_TRUE(nav.load_or_build(input, cache_dir).ok);
  }
  auto file = Navigation::cache_file(cache_dir, input);
  // Taken while the file is good. The same input must give a file of this size again after each
  // rebuild.
  auto size = std::filesystem::file_size(file);
  // Each round damages the file that the round before rebuilt, so a failed repair also spoils the
  // rounds after it.
  for (const auto& damage : {std::string("flip"), std::string("cut"), std::string("garbage")}) {
    if (damage == "flip") {
      // Opened for reading and writing so that the other bytes stay; opening for output alone
      // would empty the file.
      std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(std::streamoff(size / 2));
      f.put('\x5a');
    } else if (damage == "cut") {
      std::filesystem::resize_file(file, size / 3);
    } else {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a mesh";
    }
    LogCapture log;
    Navigation nav;
    BuildReport report = nav.load_or_build(input, cache_dir);
    EXPECT_TRUE(report.ok) << damage;
    EXPECT_FALSE(report.from_cache) << damage;
    EXPECT_TRUE(log.contains("is unusable")) << damage;
    EXPECT_TRUE(nav.nearest_point({100, 0, -100}, 5.0f)) << damage;
    EXPECT_EQ(std::filesystem::file_size(file), size) << damage;  // a good cache again
  }
}

TEST_F(NavMeshTest, a_baked_mesh_serves_its_content_and_changed_content_is_built_and_cached) {
  const auto baked_dir = temp.path() / "baked";
  NavInput input = sea_with_island();
  std::string error;
  ASSERT_TRUE(bake(input, baked_dir, error)) << error;
  {
    Navigation nav;
    BuildReport first = nav.load_or_build(input, cache_dir, baked_dir);
    EXPECT_TRUE(first.ok && first.from_baked);
    EXPECT_TRUE(nav.nearest_point({100, 0, -100}, 5.0f));
    EXPECT_FALSE(std::filesystem::exists(Navigation::cache_file(cache_dir, input)));  // nothing to copy
  }
  {
    // A cache the baked mesh outdates (here of another format) is warned of once and goes.
    std::filesystem::create_directories(cache_dir);
    std::ofstream(Navigation::cache_file(cache_dir, input), std::ios::binary) << "SWNAVMSH of an older format";
    LogCapture log;
    Navigation nav;
    EXPECT_TRUE(nav.load_or_build(input, cache_dir, baked_dir).from_baked);
    EXPECT_TRUE(log.contains("is unusable"));
    EXPECT_FALSE(std::filesystem::exists(Navigation::cache_file(cache_dir, input)));
  }
  // The baked directory still holds the mesh of the old content. It must be passed over, and the
  // newly built mesh goes to the cache directory instead.
  input.islands.push_back(Footprint::box({-120, -120}, {10, 10}));
  Navigation nav;
  BuildReport changed = nav.load_or_build(input, cache_dir, baked_dir);
  EXPECT_TRUE(changed.ok);
  EXPECT_FALSE(changed.from_cache || changed.from_baked);
  EXPECT_FALSE(nav.nearest_point({-120, 0, -120}, 5.0f));
  EXPECT_TRUE(std::filesystem::exists(Navigation::cache_file(cache_dir, input)));
}

// The sections of the first Detour tile in a cache file, to write lies into (the file's header,
// the tile's size, then Detour's layout: the tile's header, then each array padded to 4 bytes).
struct Tile {
  static constexpr size_t kFileHeader = 40;
  static constexpr size_t kStart = kFileHeader + 4;
  // A reference, so edits land in the caller's bytes. The methods work with offsets, not pointers,
  // because the vector may grow.
  std::vector<char>& file;
  // Copied out with memcpy because the data is plain bytes and the offset need not suit T's
  // alignment.
  template <class T>
  T read(size_t offset) const {
    T value;
    std::memcpy(&value, file.data() + offset, sizeof value);
    return value;
  }
  // Reads the T at offset, lets change edit it, writes it back.
  template <class T, class F>
  void edit(size_t offset, F change) {
    T value = read<T>(offset);
    change(value);
    std::memcpy(file.data() + offset, &value, sizeof value);
  }
  // Read afresh on each call, so the section offsets below follow the counts as they stand at that
  // moment. Once a count has been falsified, they no longer point at the real sections.
  dtMeshHeader header() const { return read<dtMeshHeader>(kStart); }
  size_t verts() const { return kStart + pad(sizeof(dtMeshHeader)); }
  // A vertex is three floats, hence 12 bytes: x at 0, y at 4, z at 8.
  size_t polys() const { return verts() + pad(12 * size_t(header().vertCount)); }
  // The links lie between the polygons and the detail meshes. Detour fills them in only when the
  // tile is added, but their room is part of the file.
  size_t details() const {
    const dtMeshHeader h = header();
    return polys() + pad(sizeof(dtPoly) * size_t(h.polyCount)) + pad(sizeof(dtLink) * size_t(h.maxLinkCount));
  }
  size_t detail_tris() const {
    const dtMeshHeader h = header();
    return details() + pad(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) + pad(12 * size_t(h.detailVertCount));
  }
  // A detail triangle takes 4 bytes: three corner indices and one byte of edge flags.
  size_t bv() const { return detail_tris() + pad(4 * size_t(header().detailTriCount)); }
  // Rounds up to a multiple of 4: 13 becomes 16, while 12 stays 12.
  static size_t pad(size_t n) { return (n + 3) & ~size_t(3); }
};

// A file made by hand (or by a bug) with a checksum that matches but a tile that lies about
// its size or indices, or that Detour would crash or stall on: it is rebuilt instead.
TEST_F(NavMeshTest, a_cache_whose_checksum_matches_but_whose_tile_lies_is_rebuilt) {
  NavInput input = sea_with_island();
  {
    Navigation nav;
    ASSERT_TRUE(nav.load_or_build(input, cache_dir).ok);
  }
  const auto file = Navigation::cache_file(cache_dir, input);
  std::ifstream in(file, std::ios::binary);
  // The parentheses around the first iterator keep the line from being read as a function
  // declaration.
  const std::vector<char> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  using Header = dtMeshHeader;
  struct Lie {
    const char* what;
    // A std::function, since the lies told through portal capture it and would not fit a function
    // pointer.
    std::function<void(Tile&)> tell;
    const char* message = "do not describe a whole tile";
  };
  // Changes the first edge of the first tile's polygons that leads to the next tile.
  const auto portal = [](Tile& t, const std::function<void(unsigned short& nei)>& change) {
    for (int i = 0; i < t.header().polyCount; ++i) {
      const size_t at = t.polys() + sizeof(dtPoly) * size_t(i);
      const dtPoly p = t.read<dtPoly>(at);
      // The external-link bit marks an edge on the tile's border; its low bits then name the side
      // instead of a neighbouring polygon.
      for (int j = 0; j < p.vertCount; ++j)
        if (p.neis[j] & DT_EXT_LINK) return t.edit<dtPoly>(at, [&](dtPoly& q) { change(q.neis[j]); });
    }
    // Without such an edge the lie would change nothing and the file would load as a good one, so
    // the test fails here.
    FAIL() << "no edge leads to the next tile";
  };
  // In neis, 0 means no neighbour and other plain values are a polygon's index plus one. Writing 1
  // into polygon 0 therefore makes it its own neighbour.
  const Lie lies[] = {
      {"more polygons than the data holds",
       [](Tile& t) { t.edit<Header>(Tile::kStart, [](Header& h) { h.polyCount = 1 << 20; }); }},
      {"a negative polygon count", [](Tile& t) { t.edit<Header>(Tile::kStart, [](Header& h) { h.polyCount = -1; }); }},
      {"a polygon corner past the vertices",
       [](Tile& t) { t.edit<dtPoly>(t.polys(), [&](dtPoly& p) { p.verts[1] = uint16_t(t.header().vertCount + 9); }); }},
      {"a neighbour past the polygons",
       [](Tile& t) { t.edit<dtPoly>(t.polys(), [&](dtPoly& p) { p.neis[0] = uint16_t(t.header().polyCount + 9); }); }},
      {"a polygon its own neighbour", [](Tile& t) { t.edit<dtPoly>(t.polys(), [](dtPoly& p) { p.neis[0] = 1; }); }},
      // An agent's path straightening walks across the mesh and, on these, in circles.
      {"a polygon with its corners the other way round",
       [](Tile& t) { t.edit<dtPoly>(t.polys(), [](dtPoly& p) { std::reverse(p.verts, p.verts + p.vertCount); }); }},
      {"a polygon that is not convex",  // its second corner mirrored across the line of its first and third
       [](Tile& t) {
         const auto p = t.read<dtPoly>(t.polys());
         // The axis is a byte offset within the vertex, 0 for x and 8 for z; the height is left
         // alone.
         auto at = [&](int corner, size_t axis) { return t.verts() + 12 * size_t(p.verts[corner]) + axis; };
         // First plus third minus second carries the corner through the midpoint of its
         // neighbours: between (0, 0) and (10, 0), the corner (4, 6) becomes (6, -6), and the
         // outline turns inwards.
         for (size_t axis : {size_t(0), size_t(8)})
           t.edit<float>(at(1, axis),
                         [&](float& x) { x = t.read<float>(at(0, axis)) + t.read<float>(at(2, axis)) - x; });
       }},
      {"an off-mesh link among the ground polygons",
       [](Tile& t) { t.edit<dtPoly>(t.polys(), [](dtPoly& p) { p.setType(DT_POLYTYPE_OFFMESH_CONNECTION); }); }},
      {"a detail mesh without triangles",
       [](Tile& t) { t.edit<dtPolyDetail>(t.details(), [](dtPolyDetail& d) { d.triCount = 0; }); }},
      {"a detail mesh without a boundary edge",
       [](Tile& t) {
         const auto d = t.read<dtPolyDetail>(t.details());
         // Clears the flag byte of each triangle in the first detail mesh, so that no edge is
         // marked as lying on the polygon's boundary.
         for (size_t k = 0; k < d.triCount; ++k) t.file[t.detail_tris() + (d.triBase + k) * 4 + 3] = 0;
       }},
      {"a detail triangle corner past the detail vertices", [](Tile& t) { t.file[t.detail_tris()] = char(200); }},
      {"a vertex that is not a number", [](Tile& t) { t.edit<float>(t.verts(), [](float& x) { x = std::nanf(""); }); }},
      {"a bounding-volume leaf past the polygons",
       [](Tile& t) { t.edit<dtBVNode>(t.bv(), [&](dtBVNode& n) { n.i = t.header().polyCount + 9; }); }},
      {"a bounding-volume escape past the tree",
       [](Tile& t) { t.edit<dtBVNode>(t.bv(), [](dtBVNode& n) { n.i = std::numeric_limits<int>::min(); }); }},
      // Queries visit every tile-sized cell their box touches: millions for this one.
      {"the bounds of a far smaller sea",
       [](Tile& t) { t.edit<Header>(Tile::kStart, [](Header& h) { h.bmax[0] = h.bmin[0] + 0.001f; }); }},
      {"a tile beyond the sea's grid", [](Tile& t) { t.edit<Header>(Tile::kStart, [](Header& h) { h.x += 100; }); }},
      {"an edge to the next tile that faces no side of it",
       [&](Tile& t) { portal(t, [](unsigned short& nei) { nei = DT_EXT_LINK | 1; }); }},
      {"an edge to the next tile with no length along its side",  // Detour divides by that length
       [&](Tile& t) {
         // Sides 0 and 4 face along x, 2 and 6 along z. An edge on side 0 runs along z; called
         // side 2 it is measured along x, where its length is zero.
         portal(t, [](unsigned short& nei) { nei = (nei & 0xff) % 4 == 0 ? DT_EXT_LINK | 2 : DT_EXT_LINK | 0; });
       }},
      {"two tiles at one place of the grid",
       [](Tile& t) {
         const uint32_t size = t.read<uint32_t>(Tile::kFileHeader);
         t.file.insert(t.file.end(), t.file.begin() + Tile::kFileHeader,
                       t.file.begin() + std::ptrdiff_t(Tile::kStart + size));
       },
       "two tiles at one place of the grid"},
      {"a tile's size past the end of the file",
       [](Tile& t) { t.edit<uint32_t>(Tile::kFileHeader, [](uint32_t& size) { size = 0xfffffff0u; }); },
       "a tile's size runs past the end of the file"},
      {"a cache of the version with one tile", [](Tile& t) { t.edit<uint32_t>(8, [](uint32_t& v) { v = 1; }); },
       "not a mesh cache of this version"},
  };
  for (const Lie& lie : lies) {
    std::vector<char> bytes = good;
    Tile tile{bytes};
    lie.tell(tile);
    uint64_t sum = 1469598103934665603ull;
    // Summed after the lie is told, over the bytes behind the file header. With a stale sum the
    // file would be refused for its checksum and the tile checks would never run.
    for (size_t i = Tile::kFileHeader; i < bytes.size(); ++i) sum = (sum ^ uint8_t(bytes[i])) * 1099511628211ull;
    const uint64_t size = bytes.size() - Tile::kFileHeader;
    // The header ends with the payload size at byte 24 and the sum at 32, eight bytes each, which
    // fills it to 40. The size is rewritten too, since a lie may lengthen the file.
    std::memcpy(bytes.data() + 24, &size, sizeof size);
    std::memcpy(bytes.data() + 32, &sum, sizeof sum);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // load reads them.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    LogCapture log;
    Navigation nav;
    BuildReport report = nav.load_or_build(input, cache_dir);
    EXPECT_TRUE(report.ok) << lie.what;
    EXPECT_FALSE(report.from_cache) << lie.what;
    // The message shows that the load failed on this lie and not on some earlier check.
    EXPECT_TRUE(log.contains(lie.message)) << lie.what;
    EXPECT_TRUE(nav.nearest_point({100, 0, -100}, 5.0f)) << lie.what;
  }
}

}  // namespace
