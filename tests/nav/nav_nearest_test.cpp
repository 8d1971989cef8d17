#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "engine/nav/nav.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace engine;
using namespace engine::nav;

constexpr size_t kCacheFileHeader = 40;  // the cache file's own header, before the tiles

// Detour's own search over the whole box, as the navigation would answer without shortcuts.
class PlainDetour {
 public:
  // The tiles of the cache file (each behind its size) on the grid their headers give.
  explicit PlainDetour(const std::filesystem::path& cache_file) {
    std::ifstream in(cache_file, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::vector<char>> tiles;
    dtNavMeshParams params{};
    params.orig[0] = params.orig[2] = std::numeric_limits<float>::infinity();
    for (size_t at = kCacheFileHeader; at + 4 <= file.size();) {
      uint32_t size = 0;
      std::memcpy(&size, file.data() + at, 4);
      tiles.emplace_back(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 4 + size));
      at += 4 + size;
      dtMeshHeader h;
      std::memcpy(&h, tiles.back().data(), sizeof h);
      // Tiles are squares; only those at the sea's far sides are cut short.
      params.orig[0] = std::min(params.orig[0], h.bmin[0]);
      params.orig[2] = std::min(params.orig[2], h.bmin[2]);
      params.tileWidth = params.tileHeight = std::max({params.tileWidth, h.bmax[0] - h.bmin[0], h.bmax[2] - h.bmin[2]});
    }
    params.maxTiles = 1024;
    params.maxPolys = 4096;
    ok_ = !tiles.empty() && dtStatusSucceed(mesh_->init(&params));
    for (const auto& tile : tiles) {
      auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
      std::memcpy(data, tile.data(), tile.size());
      if (!ok_ || dtStatusFailed(mesh_->addTile(data, int(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        ok_ = false;
      }
    }
    ok_ = ok_ && dtStatusSucceed(query_->init(mesh_.get(), 4096));
  }
  bool ok() const { return ok_; }
  std::optional<Vec3> nearest_point(Vec3 point, float max_distance, uint32_t area_mask) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(area_mask & 0xffffu));
    filter.setExcludeFlags(0);
    const float extents[3] = {max_distance, max_distance, max_distance};
    dtPolyRef ref = 0;
    Vec3 nearest{0.0f};
    if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, &filter, &ref, &nearest.x)) || !ref)
      return std::nullopt;
    if (glm::distance(nearest, point) > max_distance) return std::nullopt;
    return nearest;
  }

 private:
  struct Free {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  };
  std::unique_ptr<dtNavMesh, Free> mesh_{dtAllocNavMesh()};
  std::unique_ptr<dtNavMeshQuery, Free> query_{dtAllocNavMeshQuery()};
  bool ok_ = false;
};

// The navigation answers most nearest-point questions from a narrow search; every answer must
// be the one Detour's search of the whole box gives, to the bit: over open water and islands,
// off the sea, on the water, within the climb height and far above and below it, at every
// radius, across an area border and with each area mask.
TEST(NearestPoint, is_the_point_detour_finds_searching_the_whole_box) {
  TempDir temp;
  NavInput input;
  input.sea_min = {-200, -200};
  input.sea_max = {200, 200};
  input.islands.push_back(Footprint::box({0, 0}, {40, 40}));
  input.islands.push_back(Footprint{{{-150, 60}, {-90, 140}, {-60, 80}}});
  input.areas.push_back({Footprint::box({150, 150}, {30, 30}), 1});
  input.cell_size = 2.0f;
  Navigation nav;
  ASSERT_TRUE(nav.load_or_build(input, temp.path()).ok);
  const PlainDetour plain(Navigation::cache_file(temp.path(), input));
  ASSERT_TRUE(plain.ok());

  uint32_t state = 2027;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return float(state) / 4294967296.0f * 2.0f - 1.0f;
  };
  int found = 0;
  for (int i = 0; i < 400; ++i) {
    const float radius = (i % 4 == 0) ? 0.5f : (i % 4 == 1) ? 6.0f : (i % 4 == 2) ? 25.0f : 90.0f;
    const float heights[] = {0.0f, 0.3f, -0.4f, 2.5f, -6.0f, 40.0f, next() * radius};
    const Vec3 point{next() * 240.0f, heights[i % 7], next() * 240.0f};
    for (const uint32_t mask : {kAllAreas, area_bit(0), area_bit(1)}) {
      const auto expected = plain.nearest_point(point, radius, mask);
      const auto got = nav.nearest_point(point, radius, mask);
      const auto where = ::testing::Message()
                         << point.x << " " << point.y << " " << point.z << " within " << radius << ", areas " << mask;
      ASSERT_EQ(expected.has_value(), got.has_value()) << where;
      if (!got) continue;
      ++found;
      // Bit for bit: the cached answer must be the very same, not merely equal.
      // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
      EXPECT_EQ(std::memcmp(&*expected, &*got, sizeof(Vec3)), 0) << where;
    }
  }
  EXPECT_GT(found, 400);  // most questions have an answer, so the comparison means something
}

}  // namespace
