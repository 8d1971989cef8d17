#include "engine/core/random.hpp"

namespace engine {

// PCG32 (O'Neill): small, fast and identical on every platform, unlike std distributions.
void Random::reseed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  next_u32();
  state_ += seed ^ 0x9E3779B97F4A7C15ull;
  next_u32();
}

Random Random::stream(uint64_t run_seed, std::string_view purpose, uint64_t ordinal) {
  // FNV-1a of the purpose, then splitmix64 to spread seed, name and ordinal over all bits.
  uint64_t h = 0xCBF29CE484222325ull;
  for (char c : purpose) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  uint64_t x = run_seed ^ h ^ (ordinal * 0xD1B54A32D192ED03ull);
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return Random(x ^ (x >> 31));
}

uint32_t Random::next_u32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ull + inc_;
  auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  auto rot = uint32_t(old >> 59u);
  // A right rotation by rot. The mask turns the left shift by 32 at rot 0 into 0, as shifting by
  // the full width is undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::value() { return float(next_u32() >> 8) * (1.0f / 16777216.0f); }

int Random::range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  uint64_t span = uint64_t(int64_t(max_exclusive) - int64_t(min));
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  // For span 6 the limit is 4294967292, so the last 4 of the 2^32 possible draws are redone.
  uint64_t draw;
  do {
    draw = next_u32();
  } while (draw >= limit);
  return int(int64_t(min) + int64_t(draw % span));
}

float Random::range(float min, float max_inclusive) {
  float t = float(next_u32()) * (1.0f / 4294967295.0f);  // [0, 1] inclusive
  return min + (max_inclusive - min) * t;
}

Vec3 Random::inside_unit_sphere() {
  for (;;) {
    Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
