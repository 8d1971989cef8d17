/*
 * Hits units until they die and checks what a death changes: kill totals, the wreck, the boat
 * traffic count, the key ship's bar and the object pool. A test builds a level, makes its units,
 * then deals damage with Hit. Kill totals change inside the Hit call and are read at once, whereas
 * the health controller's results need a world step or more before they show.
 */
#include "engine/physics/physics.hpp"
#include "game/combat/boat_ai/boat_role.hpp"
#include "game/combat/unit_health/enemy_health_controller.hpp"
#include "tests/game/battle/battle_fixture.hpp"

using UnitHealth = BattleFixture;
using Kind = LevelHandler::KillObjectType;

// Counts the calls instead of setting a flag, so a death that ran twice would show as 2.
struct DeathCounter : engine::Component, DeadReceiver {
  int deaths = 0;
  void OnDead() override { ++deaths; }
};

struct SmallBoatAI : engine::Component, BoatRole {
  bool IsSmallTraffic() const override { return true; }
};

TEST_F(UnitHealth, death_runs_once_and_hits_below_zero_are_ignored) {
  MakeLevel(Level(Type::KillBase, {{Kind::Tank, 5, "t"}}));
  struct Case {
    int32_t hp;
    std::vector<int32_t> hits;
    int32_t final_hp;
  };
  // 5 - 8 leaves -3 and the 4 is ignored. 20 - 20 leaves 0, which is not below zero, so the second
  // 20 still lands and gives -20, yet death runs once. 10 - 6 - 6 leaves -2 and the third hit is
  // ignored.
  for (const Case& c : {Case{5, {8, 4}, -3}, Case{20, {20, 20}, -20}, Case{10, {6, 6, 6}, -2}}) {
    engine::Object& unit = Unit(Kind::Tank, c.hp);
    auto& counter = unit.add_component<DeathCounter>();
    for (int32_t hit : c.hits) Hit(unit, hit);
    EXPECT_EQ(unit.get_component<DamageManager>()->HP, c.final_hp);
    EXPECT_EQ(counter.deaths, 1);
  }
  EXPECT_EQ(TargetKillManager::Instance->Tank_TotalKill, 3);
  EXPECT_EQ(GlobalConstant::TotalKill, 3);
}

TEST_F(UnitHealth, two_hits_in_one_frame_report_one_kill) {
  MakeLevel(Level(Type::KillBase, {{Kind::Oil, 3, "o"}}));
  engine::Object& unit = Unit(Kind::Oil, 10);
  Hit(unit, 10);
  // No step runs between the hits, and at 0 hit points this one is still taken, so the hit-point
  // check alone does not prevent a second report.
  Hit(unit, 10);
  EXPECT_EQ(TargetKillManager::Instance->Oil_TotalKill, 1);
  EXPECT_EQ(unit.tag(), "Untagged");
}

TEST_F(UnitHealth, a_dead_tank_weighs_ten_and_its_wreck_goes_after_five_seconds) {
  MakeLevel(Level(Type::KillBase, {{Kind::Tank, 3, "t"}}));
  engine::Object& tank = Unit(Kind::Tank, 10);
  auto& body = tank.add_component<engine::RigidBody>();
  body.mass = 3000;
  body.is_kinematic = true;
  auto& health = tank.add_component<EnemyHealthController>();
  // The handle turns false once the object is destroyed, so it can be asked after the wreck is
  // gone, when the references above may no longer be used.
  engine::Handle<engine::Object> handle(tank);
  world->step(1.0 / 60);
  Hit(tank, 20);
  EXPECT_FLOAT_EQ(body.mass, 10.0f);
  world->step(1.0 / 60);
  EXPECT_FALSE(health.isAlive);
  EXPECT_FLOAT_EQ(body.drag, 10.0f);
  // With the step after the hit this reaches about 4.82 s, and the next 0.3 s reach about 5.12 s,
  // so the two checks bracket the five seconds.
  Frames(4.8);
  EXPECT_TRUE(handle);
  Frames(0.3);
  EXPECT_FALSE(handle);
}

TEST_F(UnitHealth, a_sunk_small_boat_frees_exactly_one_traffic_place) {
  MakeLevel(Level(Type::KillBase, {{Kind::SmallShip, 3, "s"}}));
  TrafficCounter::currentBoat = 4;
  engine::Object& boat = Unit(Kind::SmallShip, 10);
  auto& ai = boat.add_component<SmallBoatAI>();
  boat.add_component<EnemyHealthController>().aIController = engine::Handle<engine::Component>(&ai);
  world->step(1.0 / 60);
  Hit(boat, 30);
  // Half a second of frames follows the death, so a place given back again every frame would push
  // the count below 3.
  Frames(0.5);
  EXPECT_EQ(TrafficCounter::currentBoat, 3);
  EXPECT_FALSE(ai.enabled());
}

TEST_F(UnitHealth, the_key_ship_bar_follows_its_hit_points_after_it_sinks) {
  MakeLevel(Level(Type::KillBase, {{Kind::BattleShip, 1, "b"}}));
  engine::Object& ship = Unit(Kind::BattleShip, 100);
  ship.add_component<EnemyHealthController>();
  world->step(1.0 / 60);
  Hit(ship, 40);
  world->step(1.0 / 60);
  EXPECT_FLOAT_EQ(TargetKillManager::Instance->healthbar_ShipStatus, 60.0f);
  Hit(ship, 70);
  world->step(1.0 / 60);
  // 100 - 40 - 70 = -10: the bar value is not held at zero.
  EXPECT_FLOAT_EQ(TargetKillManager::Instance->healthbar_ShipStatus, -10.0f);
}

TEST_F(UnitHealth, a_unit_without_a_reporter_dies_without_counting) {
  MakeLevel(Level(Type::KillBase, {{Kind::Tank, 1, "t"}}));
  // Built without Unit, so it has hit points but no DeadController to report the kill.
  engine::Object& o = world->create("prop");
  o.add_component<DamageManager>().HP = 5;
  auto& counter = o.add_component<DeathCounter>();
  Hit(o, 9);
  EXPECT_EQ(counter.deaths, 1);
  EXPECT_EQ(GlobalConstant::TotalKill, 0);
}

TEST_F(UnitHealth, death_effects_come_from_the_shared_pool_and_pooled_units_go_back_to_it) {
  MakeLevel(Level(Type::KillBase, {{Kind::Tank, 5, "t"}}));
  auto& pool = world->emplace_service<engine::weapons::ObjectPool>(*world);
  world->register_template("Blast",
                           [](engine::Object& o) { o.add_component<engine::weapons::PooledObject>().lifetime = 0.5f; });
  world->register_template("PooledTank", [](engine::Object& o) {
    o.set_tag("Enemy");
    o.add_component<DamageManager>().Effect = "Blast";
    o.add_component<DeadController>().objectType = Kind::Tank;
  });
  engine::Object* first = pool.spawn("PooledTank", {0, 0, 0}, engine::kIdentityRotation);
  ASSERT_NE(first, nullptr);
  Hit(*first, 200);
  EXPECT_FALSE(first->active_self()) << "a pooled unit is handed back at its death";
  EXPECT_EQ(pool.idle_count("PooledTank"), 1u);
  Frames(1.0);
  EXPECT_EQ(pool.idle_count("Blast"), 1u) << "the effect went back to the pool after its lifetime";

  engine::Object& plain = Unit(Kind::Tank, 5);
  plain.get_component<DamageManager>()->Effect = "Blast";
  Hit(plain, 10);
  // This death took the one idle effect, so the count falls from 1 to 0.
  EXPECT_EQ(pool.idle_count("Blast"), 0u) << "the idle effect was reused";
  EXPECT_TRUE(plain.active_self()) << "a unit that is not pooled stays for its wreck sequence";
}
