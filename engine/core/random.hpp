#pragma once
// The one seeded random source of a world: the same seed gives the same run.
#include <cstdint>
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  // A source of its own for one purpose (adverts, a camera's shake), seeded from the run's
  // seed and the purpose's name and ordinal: the same run gives it the same draws, and its
  // draws never move the run's own source.
  static Random stream(uint64_t run_seed, std::string_view purpose, uint64_t ordinal);

  uint32_t next_u32();
  // Uniform in [0, 1).
  float value();
  // Integer in [min, max_exclusive); returns min when the range is empty.
  int range(int min, int max_exclusive);
  // Float in [min, max_inclusive].
  float range(float min, float max_inclusive);
  // A point inside the sphere of radius 1 around the origin.
  Vec3 inside_unit_sphere();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace engine
