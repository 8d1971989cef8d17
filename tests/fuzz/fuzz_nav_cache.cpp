// The navigation-mesh cache reader: a cache file with the right header and checksum
// around arbitrary mesh bytes (the tiles, each behind its size: what a damaged or crafted
// file in the data folder can hold), or, when the first byte is odd, arbitrary bytes as the
// whole file. A mesh read from
// the file is queried and sailed on by an agent.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/core.hpp"
#include "engine/core/log.hpp"
#include "engine/nav/nav.hpp"

namespace {

uint64_t Fnv1a(const uint8_t* data, size_t size) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

struct Fixture {
  engine::World world;
  engine::nav::Navigation& nav = world.emplace_service<engine::nav::Navigation>(4);
  engine::nav::NavInput input;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("seawick-fuzz-nav-" + std::to_string(getpid()));
  engine::Object& boat = world.create("Boat");
  engine::nav::NavAgent& agent = boat.add_component<engine::nav::NavAgent>();
  Fixture() {
    engine::set_log_echo(false);
    // A small sea builds quickly, since every rejected cache is rebuilt.
    input.sea_min = {-40.0f, -40.0f};
    input.sea_max = {40.0f, 40.0f};
    input.cell_size = 2.0f;
    input.islands.push_back(engine::nav::Footprint::box({0.0f, 0.0f}, {5.0f, 5.0f}));
    input.islands.push_back(engine::nav::Footprint::box({-20.0f, 15.0f}, {6.0f, 3.0f}));
    input.areas.push_back({engine::nav::Footprint::box({25.0f, -25.0f}, {8.0f, 8.0f}), 1});
    std::filesystem::create_directories(dir);
  }
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  const auto file = engine::nav::Navigation::cache_file(f.dir, f.input);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (size > 0 && (data[0] & 1)) {
      out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    } else {
      const char magic[8] = {'S', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
      const uint32_t version = 2, reserved = 0;
      const uint64_t hash = engine::nav::input_hash(f.input), bytes = size, sum = Fnv1a(data, size);
      out.write(magic, 8);
      out.write(reinterpret_cast<const char*>(&version), 4);
      out.write(reinterpret_cast<const char*>(&reserved), 4);
      out.write(reinterpret_cast<const char*>(&hash), 8);
      out.write(reinterpret_cast<const char*>(&bytes), 8);
      out.write(reinterpret_cast<const char*>(&sum), 8);
      out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
  }
  auto report = f.nav.load_or_build(f.input, f.dir);
  if (report.from_cache) {
    // Queries and an agent of the crowd walk the polygons and links the file described.
    f.nav.nearest_point({10.0f, 0.0f, 10.0f}, 20.0f);
    f.nav.find_path({-20.0f, 0.0f, -20.0f}, {20.0f, 0.0f, 20.0f});
    f.boat.set_position({-20.0f, 0.0f, -20.0f});
    f.agent.set_destination({20.0f, 0.0f, 20.0f});
    for (int frame = 0; frame < 4; ++frame) f.world.step(1.0 / 30.0);
  }
  return 0;
}
