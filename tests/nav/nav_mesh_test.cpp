#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/nav/nav.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace engine;
using namespace engine::nav;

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
  void SetUp() override {
    cache_dir = temp.path() / "cache";
  }
  TempDir temp;
  World world;
  std::filesystem::path cache_dir;
};

TEST_F(NavMeshTest, nearest_points_stay_on_open_water_within_the_radius_and_the_area_mask) {
  Navigation nav(world);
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
  EXPECT_GE(shore->z, 41.0f);
  // The marked region is area 1: area 0 alone does not reach into it.
  EXPECT_TRUE(nav.nearest_point({150, 0, 150}, 3.0f, area_bit(1)));
  auto outside_region = nav.nearest_point({150, 0, 150}, 3.0f, area_bit(0));
  EXPECT_FALSE(outside_region);
  EXPECT_TRUE(nav.nearest_point({150, 0, 150}, 40.0f, area_bit(0)));
}

TEST_F(NavMeshTest, paths_go_around_islands) {
  Navigation nav(world);
  ASSERT_TRUE(nav.build(sea_with_island()).ok);
  auto path = nav.find_path({-100, 0, 0}, {100, 0, 0});
  ASSERT_GE(path.size(), 3u);  // at least one corner at the island
  for (Vec3 p : path) EXPECT_FALSE(std::abs(p.x) < 40 && std::abs(p.z) < 40);
}

TEST_F(NavMeshTest, bad_input_is_refused_with_a_reason_and_leaves_no_mesh) {
  Navigation nav(world);
  NavInput flat = sea_with_island();
  flat.sea_max = flat.sea_min;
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
    void (*spoil)(NavInput&);
  };
  const Case cases[] = {
      {"zero cell", [](NavInput& in) { in.cell_size = 0.0f; }},
      {"tiny cell", [](NavInput& in) { in.cell_size = 1e-6f; }},
      {"huge cell", [](NavInput& in) { in.cell_size = 4e30f; }},
      {"nan cell", [](NavInput& in) { in.cell_size = std::nanf(""); }},
      {"far bounds", [](NavInput& in) { in.sea_min = {-1e33f, -1e33f}; in.sea_max = {1e33f, 1e33f}; in.cell_size = 1e30f; }},
      {"infinite", [](NavInput& in) { in.sea_max.x = INFINITY; }},
      {"wide radius", [](NavInput& in) { in.agent_radius = 1e20f; }},
      {"far island", [](NavInput& in) { in.islands.push_back(Footprint::box({1e30f, 0}, {1, 1})); }},
  };
  Navigation nav(world);
  for (const auto& c : cases) {
    NavInput input = sea_with_island();
    c.spoil(input);
    EXPECT_FALSE(input_fault(input).empty()) << c.what;
    LogCapture log;
    BuildReport report = nav.build(input);
    EXPECT_FALSE(report.ok) << c.what;
    EXPECT_EQ(report.error, input_fault(input)) << c.what;
  }
  EXPECT_EQ(input_fault(sea_with_island()), "");
}

TEST_F(NavMeshTest, the_cache_is_used_for_the_same_input_and_rebuilt_for_changed_content) {
  NavInput input = sea_with_island();
  {
    Navigation nav(world);
    BuildReport first = nav.load_or_build(input, cache_dir);
    ASSERT_TRUE(first.ok);
    EXPECT_FALSE(first.from_cache);
    EXPECT_TRUE(std::filesystem::exists(Navigation::cache_file(cache_dir, input)));
  }
  Navigation nav(world);
  BuildReport again = nav.load_or_build(input, cache_dir);
  EXPECT_TRUE(again.ok && again.from_cache);
  EXPECT_TRUE(nav.nearest_point({100, 0, -100}, 5.0f));
  input.islands.push_back(Footprint::box({-120, -120}, {10, 10}));
  BuildReport changed = nav.load_or_build(input, cache_dir);
  EXPECT_TRUE(changed.ok);
  EXPECT_FALSE(changed.from_cache);
  EXPECT_FALSE(nav.nearest_point({-120, 0, -120}, 5.0f));
}

TEST_F(NavMeshTest, a_damaged_cache_is_rebuilt_never_used) {
  NavInput input = sea_with_island();
  {
    Navigation nav(world);
    ASSERT_TRUE(nav.load_or_build(input, cache_dir).ok);
  }
  auto file = Navigation::cache_file(cache_dir, input);
  auto size = std::filesystem::file_size(file);
  for (auto damage : {std::string("flip"), std::string("cut"), std::string("garbage")}) {
    if (damage == "flip") {
      std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(std::streamoff(size / 2));
      f.put('\x5a');
    } else if (damage == "cut") {
      std::filesystem::resize_file(file, size / 3);
    } else {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a mesh";
    }
    LogCapture log;
    Navigation nav(world);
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
    Navigation nav(world);
    BuildReport first = nav.load_or_build(input, cache_dir, baked_dir);
    EXPECT_TRUE(first.ok && first.from_baked);
    EXPECT_TRUE(nav.nearest_point({100, 0, -100}, 5.0f));
    EXPECT_FALSE(std::filesystem::exists(Navigation::cache_file(cache_dir, input)));  // nothing to copy
  }
  input.islands.push_back(Footprint::box({-120, -120}, {10, 10}));
  Navigation nav(world);
  BuildReport changed = nav.load_or_build(input, cache_dir, baked_dir);
  EXPECT_TRUE(changed.ok);
  EXPECT_FALSE(changed.from_cache || changed.from_baked);
  EXPECT_FALSE(nav.nearest_point({-120, 0, -120}, 5.0f));
  EXPECT_TRUE(std::filesystem::exists(Navigation::cache_file(cache_dir, input)));
}

// A file made by hand (or by a bug) with a checksum that matches but a tile that lies about
// its own size or indices: Detour would read past the data, so it is rebuilt instead.
TEST_F(NavMeshTest, a_cache_whose_checksum_matches_but_whose_tile_lies_is_rebuilt) {
  NavInput input = sea_with_island();
  {
    Navigation nav(world);
    ASSERT_TRUE(nav.load_or_build(input, cache_dir).ok);
  }
  const auto file = Navigation::cache_file(cache_dir, input);
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr size_t kFileHeader = 40, kChecksumAt = 32;
  constexpr size_t kPolyCountAt = kFileHeader + 24;  // in Detour's tile header
  struct Lie {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  for (const Lie& lie : {Lie{"more polygons than the data holds", kPolyCountAt, 1u << 20},
                         Lie{"a negative polygon count", kPolyCountAt, 0xffffffffu}}) {
    std::vector<char> bytes = good;
    std::memcpy(bytes.data() + lie.offset, &lie.value, sizeof lie.value);
    uint64_t sum = 1469598103934665603ull;
    for (size_t i = kFileHeader; i < bytes.size(); ++i) sum = (sum ^ uint8_t(bytes[i])) * 1099511628211ull;
    std::memcpy(bytes.data() + kChecksumAt, &sum, sizeof sum);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    LogCapture log;
    Navigation nav(world);
    BuildReport report = nav.load_or_build(input, cache_dir);
    EXPECT_TRUE(report.ok) << lie.what;
    EXPECT_FALSE(report.from_cache) << lie.what;
    EXPECT_TRUE(log.contains("do not describe a whole tile")) << lie.what;
    EXPECT_TRUE(nav.nearest_point({100, 0, -100}, 5.0f)) << lie.what;
  }
}

}  // namespace
