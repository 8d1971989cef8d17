#include "game/combat/setup/battle_combat.hpp"
#include "engine/nav/nav.hpp"
#include "game/combat/boat_ai/ai_controller.hpp"
#include "game/combat/boat_ai/ai_look.hpp"
#include "game/combat/boat_ai/create_ai_traffic.hpp"
#include "game/combat/weapons/help_controller.hpp"
#include "game/combat/weapons/weapon_controller.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

class BattleCombat : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    world.emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_TEST_CONTENT_DIR, dir.path()});
    // Stand-ins for the unit and boat templates the battle's content registers.
    world.register_template("SmallShip", [](engine::Object& o) {
      o.set_name("SmallShip");
      o.set_tag("Enemy");
    });
    world.register_template("PlayerBoat0", [](engine::Object& o) {
      o.set_name("PlayerBoat0");
      o.set_tag("Player");
    });
  }
};

TEST_F(BattleCombat, templates_keep_what_they_made_and_gain_weapons_boat_ai_and_air_support) {
  std::vector<std::string> faults;
  PrepareBattleCombat(world, SEAWICK_TEST_CONTENT_DIR, faults);
  PrepareBattleSea(world, SEAWICK_TEST_CONTENT_DIR, "CareerMode", {}, faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
  ASSERT_NE(world.service<engine::nav::Navigation>(), nullptr);
  EXPECT_TRUE(world.service<engine::nav::Navigation>()->has_mesh());

  engine::Object* enemy = world.spawn("SmallShip", {0, 0, 300}, engine::kIdentityRotation);
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->compare_tag("Enemy"));
  EXPECT_NE(enemy->get_component<AIController>(), nullptr);
  EXPECT_EQ(enemy->get_component<AIController>()->boatType, AIController::BoatType::Small);
  EXPECT_NE(enemy->get_component_in_children<AILook>(), nullptr);

  engine::Object* boat = world.spawn("PlayerBoat0", {0, 0, 0}, engine::kIdentityRotation);
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(boat->get_components_in_children<WeaponController>().size(), 2u);
  auto* help = boat->get_component_in_children<HelpController>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->CraftGenPoints.size(), 2u);
  // The helper refers to its aircraft by template name, so that name has to exist in the world's
  // registry.
  EXPECT_TRUE(world.has_template(help->Craft));
}

TEST_F(BattleCombat, the_traffic_node_gets_one_spawner_of_small_boats) {
  engine::Object& node = world.create("CreateAIObject");
  node.set_active(false);
  ArmBattleScene(world);
  // Armed twice on purpose: the second call must not add another spawner, and the node is reached
  // although it is inactive.
  ArmBattleScene(world);
  auto spawners = node.get_components<CreateAITraffic>();
  ASSERT_EQ(spawners.size(), 1u);
  EXPECT_EQ(spawners[0]->aIBoat, "SmallShip");
}

}  // namespace
