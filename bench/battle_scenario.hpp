#pragma once
// The battle benchmark's scenario, shared by battle_bench and the determinism test.
//
// A flat sea 2000 x 2000 centred on the origin. The player's boat sits at the origin with
// four turrets that take the nearest "Enemy" within 1000 and fire every 0.5 s. N enemy boats
// start in the ring between radius 300 and 900, sail at the player at 5 units/s and carry
// one turret each that takes the nearest "Player" within 1000 and fires every 2 s. Shells
// fly straight at 200 units/s for 3 s and hit within 3 units for 25 damage; an enemy has
// 100 hit points and, once dead, is replaced by a new one in the ring. Fixed 1/60 s frames,
// nothing drawn. Positions come from a 32-bit LCG so other engines can play the same battle.
#include <cstdint>

#include "engine/core/core.hpp"

namespace bench {

// s = s * 1664525 + 1013904223 (mod 2^32); u = s / 2^32.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : s_(seed) {}
  double next() {
    s_ = s_ * 1664525u + 1013904223u;
    return double(s_) / 4294967296.0;
  }
  engine::Vec3 ring_point();

 private:
  uint32_t s_;
};

struct Battle {
  engine::World world{engine::WorldConfig{1}};
  Lcg lcg;
  engine::Object* player = nullptr;
  int kills = 0;

  explicit Battle(uint32_t seed) : lcg(seed) {}
  void set_up(int n);
  void spawn_enemy();
  // Shells launched so far.
  uint64_t shots() const;
};

// The seed the README's figures and the determinism test use.
inline constexpr uint32_t kBattleSeed = 12345;

}  // namespace bench
