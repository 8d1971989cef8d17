/*
 * Spawns the shipped mine and coin templates near a kinematic hull and watches them start moving,
 * travel and disappear on contact. The boat waits far off while the world runs with nobody in
 * range, then is moved close by, so detection goes through physics and not through a direct
 * trigger call. Engine handles show whether a pickup still exists, and the hull's HP shows what a
 * blast cost.
 */
#include <fstream>

#include "engine/physics/physics.hpp"
#include "game/appearance/unit_looks.hpp"
#include "game/combat/pickups/dollar_move.hpp"
#include "game/combat/pickups/pickup_templates.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/weapons/sea_mins_controller.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using engine::Vec3;

// The shipped pickup templates in a world with a kinematic player hull that physics sees.
class PickupTemplates : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    LoadUnitLooks(world, SEAWICK_TEST_CONTENT_DIR, faults);
    RegisterPickupTemplates(world, SEAWICK_TEST_CONTENT_DIR, faults);
    // Both names get empty builders, so spawning either one only adds a bare object to the world.
    world.register_template("Explosion", [](engine::Object&) {});
    world.register_template("MoneyBurst", [](engine::Object&) {});
    boat = &world.create("Boat");
    boat->set_tag("Player");
    boat->set_position({0, 0, -500});  // out of every pickup's reach until a test moves it
    auto& body = boat->add_component<engine::RigidBody>();
    body.is_kinematic = true;
    body.use_gravity = false;
    boat->add_component<engine::BoxCollider>().size = {4, 2, 10};
    hull = &boat->add_component<DamageManager>();
    hull->HP = 100;
  }
  std::vector<std::string> faults;
  engine::Object* boat = nullptr;
  DamageManager* hull = nullptr;
};

}  // namespace

TEST_F(PickupTemplates, a_mine_glides_to_where_the_boat_came_in_range_and_blows_up_beside_it) {
  // The streamed front() is evaluated only when the assertion fails, which is exactly when the
  // list has an entry.
  ASSERT_TRUE(faults.empty()) << faults.front();
  engine::Handle<engine::Object> mine(world.spawn("SeaMine", {0, 0, 60}, engine::kIdentityRotation));
  ASSERT_TRUE(mine);
  Seconds(0.5f);
  EXPECT_FALSE(mine->find_child("Sensor")->get_component<SeaMinsController>()->isMoveToTarget);
  boat->set_position({0, 0, 0});  // inside the 70 m sensor
  Seconds(0.2f);
  // The handle is tested again before it is dereferenced, since a mine that had already gone off
  // would leave it empty.
  ASSERT_TRUE(mine);
  EXPECT_TRUE(mine->find_child("Sensor")->get_component<SeaMinsController>()->isMoveToTarget);
  Seconds(4.0f);
  EXPECT_FALSE(mine) << "the charge went off next to the hull";
  EXPECT_EQ(hull->HP, 60);
}

TEST_F(PickupTemplates, a_mine_also_goes_for_the_protected_ship_but_never_for_an_enemy) {
  struct Case {
    const char* tag;
    int32_t hp_after;
  };
  for (const Case& c : {Case{"Protected", 60}, Case{"Enemy", 100}}) {
    SCOPED_TRACE(c.tag);
    // The boat is retagged and moved back out of reach before the new mine appears, so it enters
    // the sensor afresh under the new tag.
    boat->set_tag(c.tag);
    boat->set_position({0, 0, -500});
    hull->HP = 100;
    engine::Handle<engine::Object> mine(world.spawn("SeaMine", {0, 0, 60}, engine::kIdentityRotation));
    Seconds(0.2f);
    boat->set_position({0, 0, 0});
    Seconds(4.2f);
    EXPECT_EQ(hull->HP, c.hp_after);
    // The mine survives exactly when the hull was not hit: gone at 60, still there at 100.
    EXPECT_EQ(bool(mine), c.hp_after == 100);
    if (mine) world.destroy(*mine);
    Seconds(0.1f);
  }
}

TEST_F(PickupTemplates, coins_fly_into_the_boat_and_a_broken_pickup_file_names_its_fault) {
  engine::Handle<engine::Object> coins(world.spawn("Coins", {0, 0, 20}, engine::kIdentityRotation));
  ASSERT_TRUE(coins);
  Seconds(0.2f);
  EXPECT_FALSE(coins->get_component<Dollar_Move>()->isMove);
  boat->set_position({0, 0, 0});
  Seconds(0.2f);
  EXPECT_TRUE(coins->get_component<Dollar_Move>()->isMove);
  Seconds(30.0f);
  EXPECT_FALSE(coins) << "it burst on arrival";

  std::filesystem::create_directories(dir.path() / "units");
  std::ofstream(dir.path() / "units/pickups.json")
      << R"({"reachPoint": {"name": "Goal", "radius": 10, "mesh": "blimp"}})";
  std::vector<std::string> broken;
  // A second world is used because the fixture's own already holds the shipped templates, so the
  // last check reflects the broken file alone.
  engine::World other;
  RegisterPickupTemplates(other, dir.path(), broken);
  ASSERT_FALSE(broken.empty());
  EXPECT_EQ(broken.front(), "units/pickups.json: $.reachPoint.mesh: no mesh kind named \"blimp\"");
  EXPECT_FALSE(other.has_template("Goal"));
}
