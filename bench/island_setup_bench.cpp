// island_setup_bench [N ...]: wall time of a battle's island set-up (the navigation mesh of the
// sea with N islands, then the islands' objects and their first frame) on the career sea, for
// N islands over it (default 1000, 2000, 4000 and 8000). A level holds far fewer (the
// content check allows 1000); this shows how the set-up grows with them.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/nav/nav.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/setup/islands.hpp"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr float kSeaMargin = 40.0f;  // open water round the islands

// The career scene's sea of content/navigation/seas.json.
engine::nav::NavInput career_sea() {
  engine::nav::NavInput sea;
  sea.sea_min = {-1600.0f, -800.0f};
  sea.sea_max = {1600.0f, 2400.0f};
  sea.cell_size = 4.0f;
  sea.agent_radius = 3.0f;
  return sea;
}

// Small islands in rows and columns over the sea, with narrow channels
// between them at 8,000: the layout that costs a mesh build the most.
std::vector<Island> island_lattice(int count, const engine::nav::NavInput& sea) {
  const int side = int(std::ceil(std::sqrt(float(count))));
  const engine::Vec2 span = sea.sea_max - sea.sea_min - 2.0f * kSeaMargin;
  std::vector<Island> islands(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    Island& island = islands[size_t(k)];
    island.radius = 12.0f;
    const int column = k % side, row = k / side;
    island.center = sea.sea_min + kSeaMargin +
                    span * engine::Vec2{float(column) + 0.5f, float(row) + 0.5f} / float(side);
  }
  return islands;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1000, 2000, 4000, 8000};
  std::printf("| islands | mesh (s) | objects (s) | polygons |\n|---|---|---|---|\n");
  for (int count : counts) {
    const engine::nav::NavInput sea = career_sea();
    const std::vector<Island> islands = island_lattice(count, sea);
    engine::World world;
    world.emplace_service<engine::Physics>(world);
    auto& nav = world.emplace_service<engine::nav::Navigation>();
    auto start = std::chrono::steady_clock::now();
    const engine::nav::BuildReport report = nav.build(SeaWithIslands(sea, islands));
    const double mesh = seconds_since(start);
    if (!report.ok) {
      std::fprintf(stderr, "%d islands: %s\n", count, report.error.c_str());
      return 1;
    }
    start = std::chrono::steady_clock::now();
    AddIslands(world, islands, sea.water_height);
    world.step(1.0 / 60.0);  // the rocks join the physics world
    const double objects = seconds_since(start);
    std::printf("| %d | %.3f | %.3f | %d |\n", count, mesh, objects, report.polygons);
    std::fflush(stdout);
  }
  return 0;
}
