/*
 * Reads weapon, unit and sea records from content, then equips objects from them and steps a world
 * to see a gun fight. Loading collects faults in a list and leaves out a broken unit, so one bad
 * entry does not stop the rest. The Equipped tests use the shipped records on bare objects, while
 * the fault tests write small broken JSON files into a temporary folder. The sea tests load the
 * navigation settings of the battle scenes and build meshes from them.
 */
#include <fstream>

#include "engine/nav/nav.hpp"
#include "game/combat/boat_ai/ai_look.hpp"
#include "game/combat/boat_ai/battle_navigation.hpp"
#include "game/combat/setup/weapons_and_equipment.hpp"
#include "game/combat/unit_health/damage_message.hpp"
#include "game/combat/weapons/weapon_controller.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using engine::Vec3;

// Adds up the damage that reaches the object it sits on, in place of a real hull, so a test can
// tell that shots landed.
struct Hits : engine::Component, DamageReceiver {
  int taken = 0;
  void ApplyDamage(const DamagePack& pack) override { taken += pack.damage; }
};

TEST(WeaponsAndEquipment, the_authored_weapons_read_without_faults_and_every_unit_is_equipped) {
  std::vector<std::string> faults;
  WeaponsAndEquipment content = LoadWeaponsAndEquipment(SEAWICK_TEST_CONTENT_DIR, faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_TRUE(content.weapons.contains("deck_gun"));
  EXPECT_EQ(content.weapons.at("ship_missile").projectile.kind, engine::weapons::ProjectileKind::Missile);
  EXPECT_EQ(content.units.size(), 12u);
  EXPECT_EQ(content.units.at("SmallShip").boatType, AIController::BoatType::Small);
}

TEST(WeaponsAndEquipment, broken_records_are_reported_by_field_and_left_out) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "weapons");
  std::ofstream(dir.path() / "weapons/weapons.json") << R"({
    "weapons": [{"name": "gun", "damage": "lots"}, {"name": "ok"}],
    "player": {"guns": "ok", "missiles": "rocket", "gunOffsets": [[0, 0, 1]]},
    "aircraft": {"name": "AirCraft", "speed": 10, "attackTime": 5, "weapon": "ok", "distance": 100},
    "units": [{"unit": "Boat", "hitRadius": 3, "boatType": "Flying", "speed": 2, "turrets": []},
              {"unit": "Gun", "hitRadius": 3, "turrets": [{"weapon": "laser"}]},
              {"unit": "Fort", "hitRadius": 3, "turrets": [{"weapon": "ok", "firarte": [1, 2]}]}]})";
  std::vector<std::string> faults;
  WeaponsAndEquipment content = LoadWeaponsAndEquipment(dir.path(), faults);
  // Matches a part of any fault, so the checks do not depend on the order of the reports or on
  // their full text.
  auto has = [&](std::string_view text) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("weapons/weapons.json: $.weapons[0].damage: expected a whole number"));
  EXPECT_TRUE(has("player.missiles: no weapon named \"rocket\""));
  EXPECT_TRUE(has("units[0].boatType: unknown boat type \"Flying\""));
  EXPECT_TRUE(has("units[1].turrets[0].weapon: no weapon named \"laser\""));
  // Boat fails on its type and Gun on its weapon; only Fort remains, which also shows that
  // boatType may be left out.
  EXPECT_EQ(content.units.size(), 1u);
  EXPECT_EQ(content.units.at("Fort").turrets[0].firarte, (std::vector<float>{1, 2}));
}

class Equipped : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    std::vector<std::string> faults;
    content = LoadWeaponsAndEquipment(SEAWICK_TEST_CONTENT_DIR, faults);
    RegisterCombatTemplates(world, content);
  }
  // Kept in the fixture because the tests equip objects from the same records the templates were
  // registered from.
  WeaponsAndEquipment content;
};

TEST_F(Equipped, a_coastal_gun_turns_on_the_players_boat_and_its_shells_hit_it) {
  engine::Object& gun = world.create("CoastalGun");
  gun.set_tag("Enemy");
  EquipUnit(gun, "CoastalGun", content);
  engine::Object& boat = world.create("PlayerBoat");
  boat.set_tag("Player");
  boat.set_position({200, 0, 0});
  // Gives the shells something to strike, since the bare object has no shape of its own.
  boat.add_component<engine::weapons::HitVolume>().radius = 5.0f;
  auto& hits = boat.add_component<Hits>();
  // Eight seconds must cover the gun's turn, its first shots and their flight over 200 units.
  Seconds(8.0f);
  EXPECT_GT(hits.taken, 0);
  auto* look = gun.get_component_in_children<AILook>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->TargetTag, (std::vector<std::string>{"Player", "Protected"}));
}

TEST_F(Equipped, the_players_boat_gets_a_gun_mount_and_a_missile_rack_and_strikes_fly_armed) {
  engine::Object& boat = world.create("PlayerBoat");
  EquipPlayerBoat(boat, "PlayerBoat0", content);
  world.step(1.0 / 60);
  auto mounts = boat.get_components_in_children<WeaponController>();
  // The gun mount comes first and the missile rack second; the checks below rely on that order and
  // on there being two entries to index.
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_FALSE(mounts[0]->isRockectLuncher);
  EXPECT_EQ(mounts[0]->WeaponLists.size(), content.playerGunOffsets.size());
  EXPECT_TRUE(mounts[1]->isRockectLuncher);
  engine::Object* craft = world.spawn(content.aircraftName, {0, 50, 0}, engine::kIdentityRotation);
  ASSERT_NE(craft, nullptr);
  EXPECT_NE(craft->get_component_in_children<AILook>(), nullptr);
}

TEST(BattleSea, every_battle_scene_has_a_sea_that_builds_and_is_cached) {
  TempDir dir;
  for (const char* scene : {"CareerMode", "TimeAttack", "FreeMode", "CashMode"}) {
    std::vector<std::string> faults;
    auto sea = LoadBattleSea(SEAWICK_TEST_CONTENT_DIR, scene, faults);
    // The message looks at the list first, because calling front() on an empty vector is undefined
    // if a sea fails to load without a fault.
    ASSERT_TRUE(sea) << scene << ": " << (faults.empty() ? "" : faults.front());
    // Each scene gets its own world and navigation service, while the temporary folder is shared
    // by all four.
    engine::World world;
    world.emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_TEST_CONTENT_DIR, dir.path()});
    world.emplace_service<engine::nav::Navigation>();
    auto first = BuildBattleNavigation(world, *sea);
    ASSERT_TRUE(first.ok) << scene << ": " << first.error;
    // Building the same sea again in the same world must be served from the cache.
    EXPECT_TRUE(BuildBattleNavigation(world, *sea).from_cache) << scene;
    // The player's start and the fight's area are open water.
    EXPECT_TRUE(world.service<engine::nav::Navigation>()->nearest_point({0, 0, 0}, 5.0f)) << scene;
  }
  std::vector<std::string> faults;
  // A scene that has no sea gives an empty result and a fault that names the scene.
  EXPECT_FALSE(LoadBattleSea(SEAWICK_TEST_CONTENT_DIR, "Menu", faults));
  EXPECT_NE(faults.front().find("no sea for the scene \"Menu\""), std::string::npos);
}

// With an even count of avoidance divisions Detour leaves one velocity of its sampling pattern
// unset, so boats steered by stack garbage and two runs of one seed parted ways.
TEST(BattleSea, an_even_count_of_avoidance_divisions_is_a_content_fault) {
  TempDir content;
  std::filesystem::create_directories(content.path() / "navigation");
  // The 4 divisions are the only thing wrong with this record, so exactly one fault is expected
  // and no sea is returned.
  std::ofstream(content.path() / "navigation/seas.json") << R"({"seas": [{"scene": "CareerMode", "min": [-400, -400],
      "max": [400, 400], "cellSize": 4, "agentRadius": 3, "avoidance": {"divisions": 4, "rings": 1, "depth": 2}}]})";
  std::vector<std::string> faults;
  EXPECT_FALSE(LoadBattleSea(content.path(), "CareerMode", faults));
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults.front().find("avoidance.divisions: expected an odd number"), std::string::npos) << faults.front();
}

}  // namespace
