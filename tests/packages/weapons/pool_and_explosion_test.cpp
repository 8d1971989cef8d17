/*
 * Checks the object pool, blasts and proximity charges, and the reading of weapon templates from
 * JSON. Pool tests register a named template, spawn from it and watch the active state and the
 * idle count to see whether an object went back or was removed. Blast tests place tagged units and
 * read the damage they recorded. The design tests need no world: they parse a text, and the reader
 * collects its complaints in a list that is compared in full.
 */
#include <nlohmann/json.hpp>

#include "tests/packages/weapons/weapons_fixture.hpp"

namespace weapons_test {
namespace {

using PoolTest = WeaponsWorld;

// Counts activations, which shows whether a reused object goes through on_enable() again.
struct EnableCounter : Component {
  int enabled = 0;
  void on_enable() override { ++enabled; }
};

TEST_F(PoolTest, a_released_object_is_handed_out_again_reactivated_at_the_new_place) {
  world.register_template("Splash", [](Object& o) { o.add_component<EnableCounter>(); });
  ObjectPool& pool = *world.service<ObjectPool>();
  Object* first = pool.spawn("Splash", {1, 0, 0}, kIdentityRotation);
  ASSERT_NE(first, nullptr);
  // The template adds no PooledObject, so spawning through the pool is what puts one on the
  // object.
  first->get_component<PooledObject>()->release();
  EXPECT_FALSE(first->active_self());
  EXPECT_EQ(pool.idle_count("Splash"), 1u);
  Object* second = pool.spawn("Splash", {9, 0, 0}, kIdentityRotation);
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->active_self());
  EXPECT_EQ(second->position(), Vec3(9, 0, 0));
  // One activation for the first spawn and one for the reuse. A newly built object would show 1.
  EXPECT_EQ(second->get_component<EnableCounter>()->enabled, 2);
  // The only object of this template is in use again and none is idle, so the pool has to make
  // another.
  Object* third = pool.spawn("Splash", {0, 0, 0}, kIdentityRotation);
  EXPECT_NE(third, first);
}

TEST_F(PoolTest, an_unknown_template_is_reported_and_nothing_is_made) {
  LogCapture log;
  // The failure comes back as a null pointer, so a caller has to test the result before using it.
  EXPECT_EQ(world.service<ObjectPool>()->spawn("Nothing", {}, kIdentityRotation), nullptr);
  EXPECT_TRUE(log.contains("no template named \"Nothing\""));
}

TEST_F(PoolTest, a_pooled_object_with_a_lifetime_goes_back_by_itself) {
  // Half a second is 30 frames: after 20 the object is still active, after 40 it has gone back.
  world.register_template("Smoke", [](Object& o) { o.add_component<PooledObject>().lifetime = 0.5f; });
  Object* smoke = world.service<ObjectPool>()->spawn("Smoke", {}, kIdentityRotation);
  frames(20);
  EXPECT_TRUE(smoke->active_self());
  frames(20);
  EXPECT_FALSE(smoke->active_self());
  EXPECT_EQ(world.service<ObjectPool>()->idle_count("Smoke"), 1u);
}

TEST_F(PoolTest, a_poolable_object_spawned_without_the_pool_is_removed_when_its_lifetime_ends) {
  world.register_template("Smoke", [](Object& o) { o.add_component<PooledObject>().lifetime = 0.5f; });
  // A handle, because the object is destroyed during the frames. The handle then reads as empty,
  // where a plain pointer would dangle.
  Handle<Object> smoke(world.spawn("Smoke", {}, kIdentityRotation));
  frames(40);
  EXPECT_FALSE(smoke);
  // An object the pool did not hand out is not added to its idle ones when it ends.
  EXPECT_EQ(world.service<ObjectPool>()->idle_count("Smoke"), 0u);
}

TEST_F(PoolTest, an_explosion_hits_each_unit_in_reach_once_and_fires_again_when_reused) {
  // Reach is the blast radius of 5 plus the unit's own hit volume. This unit is 3 away; the next
  // tagged one is 8 away, but its volume of 4 brings its edge to 4; the one at 20 is out of reach.
  Object& a = unit("Enemy", {3, 0, 0});
  Object& turret = world.create("Turret", &a);
  turret.set_tag("Enemy");  // tagged twice, one unit
  Object& b = unit("Enemy", {0, 0, 8});
  b.add_component<HitVolume>().radius = 4.0f;  // hull reaches into the blast
  Object& out = unit("Enemy", {0, 0, 20});
  // The nearest of them all, but its tag is not among the targets.
  Object& player = unit("Player", {1, 0, 0});
  world.step(1.0 / 60.0);
  world.register_template("Blast", [](Object& o) {
    auto& e = o.add_component<Explosion>();
    e.target_tags = {"Enemy"};
    e.radius = 5.0f;
    e.damage = 30;
  });
  // Released before a frame has run, yet the hits are there, so the blast goes off within spawn()
  // itself.
  world.service<ObjectPool>()->spawn("Blast", {}, kIdentityRotation)->get_component<PooledObject>()->release();
  EXPECT_EQ(hits(a).total(), 30);
  EXPECT_EQ(hits(b).total(), 30);
  EXPECT_TRUE(hits(out).hits.empty());
  EXPECT_TRUE(hits(player).hits.empty());
  // Reuses the released object. Its second activation deals another 30, making 60 for the first
  // unit.
  world.service<ObjectPool>()->spawn("Blast", {}, kIdentityRotation);
  EXPECT_EQ(hits(a).total(), 60);
}

TEST_F(PoolTest, a_proximity_charge_goes_off_once_when_its_target_comes_near_and_is_removed) {
  Object& mine = world.create("Mine");
  mine.set_position({0, 0, 50});
  auto& charge = mine.add_component<ProximityCharge>();
  charge.target_tags = {"Player"};
  charge.damage = 40;
  // Only 2 units from the mine, closer than the boat will come, but without the target tag.
  Object& enemy = unit("Enemy", {0, 0, 48});
  Object& boat = unit("Player", {0, 0, 80});
  frames(3);
  EXPECT_TRUE(hits(enemy).hits.empty());
  // Moves the boat from 30 units away to 3. The three frames that follow would add up to more than
  // 40 if the charge went off again.
  boat.set_position({0, 0, 53});
  frames(3);
  EXPECT_EQ(hits(boat).total(), 40);
  EXPECT_EQ(hits(boat).hits[0].attacker.get(), nullptr);  // the mine is gone
  EXPECT_TRUE(world.find_active_named("Mine").empty());
}

struct GameHit : Component {
  int taken = 0;
};

TEST_F(PoolTest, an_installed_delivery_relays_every_hit_in_place_of_the_receiver) {
  Object& a = unit("Enemy", {0, 0, 0});
  a.add_component<GameHit>();
  // Takes over the delivery of hits for the whole world. The function dereferences GameHit without
  // a check, so a unit hit while it is installed must have one.
  world.emplace_service<DamageDelivery>(
      DamageDelivery{[](Object& u, const DamagePack& p) { u.get_component<GameHit>()->taken += p.damage; }});
  std::vector<std::string> tags{"Enemy"};
  // Returns the number of units hit. The null attacker is accepted.
  EXPECT_EQ(explode(world, {}, 2.0f, 15, tags, nullptr), 1);
  EXPECT_EQ(a.get_component<GameHit>()->taken, 15);
  EXPECT_TRUE(hits(a).hits.empty());
}

TEST(WeaponDesignTest, a_template_reads_into_fire_interval_and_projectile) {
  std::vector<std::string> faults;
  engine::data::JsonReader reader("w.json", faults);
  auto design = weapon_design_from_json(nlohmann::json::parse(R"({"name": "rocket", "kind": "missile",
      "fire_interval": 2, "speed": 80, "lifetime": 6, "damage": 120, "hit_radius": 2, "explosion_radius": 8,
      "turn_rate": 90, "seek_range": 600, "explosion_effect": "Blast"})"),
                                        reader, "weapons[0]");
  // The message is built only if the design is missing, and then the reader has left at least one
  // fault to show.
  ASSERT_TRUE(design) << faults.front();
  EXPECT_EQ(design->name, "rocket");
  EXPECT_EQ(design->fire_interval, 2.0f);
  EXPECT_EQ(design->projectile.kind, ProjectileKind::Missile);
  EXPECT_EQ(design->projectile.damage, 120);
  EXPECT_EQ(design->projectile.explosion_effect, "Blast");
  EXPECT_EQ(design->projectile.seek_range, 600.0f);
}

// Numbers beyond their bounds are refused, never wrapped (a damage of 3e9 once became a
// negative hit that healed its target).
TEST(WeaponDesignTest, a_broken_template_names_every_faulty_field) {
  struct Case {
    const char* json;
    std::vector<std::string> faults;
  };
  // 3000000000 does not fit a signed 32-bit int, and 18446744073709551615 is the largest unsigned
  // 64-bit value, which would read as -1 if taken as signed. 1e19 is a floating-point number in
  // JSON, so it fails as not whole before its range matters. Kind is reported before speed
  // although the text has them the other way round. Fields left out, other than the name, bring no
  // fault.
  const Case cases[] = {
      {R"([1])", {"w.json: $.weapons[0]: expected an object"}},
      {R"({"name": "g", "speed": "fast", "kind": "laser"})",
       {"w.json: $.weapons[0].kind: unknown name \"laser\" (one of shell, missile)",
        "w.json: $.weapons[0].speed: expected a number"}},
      {R"({"name": "g", "damage": -5})",
       {"w.json: $.weapons[0].damage: expected a whole number from 0 to 100000, not -5"}},
      {R"({"name": "g", "damage": 3000000000})",
       {"w.json: $.weapons[0].damage: expected a whole number from 0 to 100000, not 3000000000"}},
      {R"({"name": "g", "damage": 18446744073709551615})",
       {"w.json: $.weapons[0].damage: expected a whole number from 0 to 100000, not 18446744073709551615"}},
      {R"({"name": "g", "damage": 1e19})", {"w.json: $.weapons[0].damage: expected a whole number"}},
      {R"({"name": "g", "fire_interval": 0, "lifetime": 1e30})",
       {"w.json: $.weapons[0].fire_interval: expected a number from 0.05 to 600, not 0",
        "w.json: $.weapons[0].lifetime: expected a number from 0.05 to 60, not 1e+30"}},
      {R"({"speed": 5})", {"w.json: $.weapons[0].name: expected a non-empty name"}},
  };
  for (const auto& c : cases) {
    // A new list for each case, since the reader adds to the one it is given.
    std::vector<std::string> faults;
    engine::data::JsonReader reader("w.json", faults);
    EXPECT_FALSE(weapon_design_from_json(nlohmann::json::parse(c.json), reader, "weapons[0]")) << c.json;
    // Compares the whole list, so a missing, extra or reordered fault fails as well.
    EXPECT_EQ(faults, c.faults) << c.json;
  }
}

}  // namespace
}  // namespace weapons_test
