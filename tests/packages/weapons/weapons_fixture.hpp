/*
 * Base for weapon tests: the constructor installs the weapon system into a fresh world before any
 * unit exists. A test then creates tagged units, advances time with frames, and reads the packs
 * each unit's recorder has collected.
 */
#pragma once
// A world with the weapon system installed and units that record the hits they take.
#include <gtest/gtest.h>

#include "engine/packages/weapons/weapons.hpp"

namespace weapons_test {

using namespace engine;
using namespace engine::weapons;

struct HitRecorder : Component, DamageReceiver {
  std::vector<DamagePack> hits;
  int total() const {
    int sum = 0;
    for (auto& h : hits) sum += h.damage;
    return sum;
  }
  void ApplyDamage(const DamagePack& pack) override { hits.push_back(pack); }
};

class WeaponsWorld : public ::testing::Test {
 protected:
  WeaponsWorld() { install_weapons(world, {"Dead"}); }

  Object& unit(const std::string& tag, Vec3 at, std::string name = "Unit") {
    Object& o = world.create(std::move(name));
    o.set_position(at);
    o.set_tag(tag);
    o.add_component<HitRecorder>();
    return o;
  }
  // Dereferences without a check, so the object must carry a HitRecorder, as those made by unit()
  // do.
  static HitRecorder& hits(Object& o) { return *o.get_component<HitRecorder>(); }
  void frames(int n) {
    // Steps at 60 frames a second: frames(30) passes half a second.
    for (int i = 0; i < n; ++i) world.step(1.0 / 60.0);
  }
  TargetFinder& finder() { return *world.service<TargetFinder>(); }
  ProjectileSystem& projectiles() { return *world.service<ProjectileSystem>(); }

  World world;
};

}  // namespace weapons_test
