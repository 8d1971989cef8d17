/*
 * Steps a small combat world frame by frame with the autopilot installed and reads the axes and
 * buttons it leaves in the input service. The fixture builds the boat and the level first; each
 * test then places its enemies and steps the world, since the autopilot only acts while frames
 * run.
 */
#include "game/autopilot/autopilot.hpp"
#include "game/battle/level_handler.hpp"
#include "game/combat/unit_health/dead_controller.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using engine::Vec3;
using Kind = LevelHandlerTypes::KillObjectType;

// A level whose objective is coastal guns; the player's boat at the origin facing +Z.
class Autopilot : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    InstallAutopilot(world);
    boat = &world.create("PlayerBoat");
    boat->set_tag("Player");
    engine::Object& level = world.create("Level");
    // The object is switched off before the handler is added; the level list, the player and
    // Instance are filled in by hand below.
    level.set_active(false);
    auto& handler = level.add_component<LevelHandler>();
    handler.levels.resize(1);
    handler.levels[0].targetKillData.push_back({Kind::CostalGun, 2, "Destroy the guns", 0.0f, ""});
    handler.currentPlayer = boat;
    LevelHandler::Instance = handler;
  }
  engine::Object& Unit(Kind kind, Vec3 at) {
    engine::Object& o = world.create("Unit");
    o.set_tag("Enemy");
    o.set_position(at);
    o.add_component<DeadController>().objectType = kind;
    return o;
  }
  // Counts the frames in which Fire1 goes down, so a held button would count once; one second is
  // 60 frames.
  int GunPresses(float seconds) {
    int presses = 0;
    for (int i = 0; i < int(seconds * 60); ++i) {
      world.step(1.0 / 60);
      presses += input.button_down("Fire1") ? 1 : 0;
    }
    return presses;
  }
  engine::Object* boat = nullptr;
};

TEST_F(Autopilot, it_steers_for_the_objective_unit_rather_than_a_nearer_enemy) {
  // The ship is about 78 units away to port, the gun 500 to starboard, so the sign of the rudder
  // tells which was chosen.
  Unit(Kind::SmallShip, {-50, 0, 60});
  Unit(Kind::CostalGun, {300, 0, 400});
  world.step(1.0 / 60);
  world.step(1.0 / 60);
  EXPECT_GT(input.axis("Horizontal"), 0.5f);  // the gun lies to starboard
  EXPECT_EQ(input.axis("Vertical"), 1.0f);    // far off: full ahead
  EXPECT_EQ(GunPresses(1.0f), 0);             // not aimed yet
}

TEST_F(Autopilot, it_fires_the_guns_when_the_bow_is_on_a_target_in_range_and_stops_when_the_battle_is_decided) {
  Unit(Kind::CostalGun, {0, 0, 300});
  EXPECT_GT(GunPresses(1.0f), 2);
  EXPECT_NEAR(input.axis("Horizontal"), 0.0f, 1e-3f);
  GlobalConstant::isGameSuccess = true;
  EXPECT_EQ(GunPresses(1.0f), 0);
  EXPECT_EQ(input.axis("Vertical"), 0.0f);
}

TEST_F(Autopilot, several_enemies_close_by_call_an_air_strike_while_one_is_left) {
  for (float x : {-40.0f, 0.0f, 40.0f}) Unit(Kind::SmallShip, {x, 0, 150});
  auto strike_called = [&] {
    for (int i = 0; i < 60; ++i) {
      world.step(1.0 / 60);
      if (input.button_down("HelpCraft")) return true;
    }
    return false;
  };
  // Both calls use the same three ships, so only the count can explain the different results.
  GlobalConstant::helpCount = 0;
  EXPECT_FALSE(strike_called()) << "an empty air strike would only open the offer panel";
  GlobalConstant::helpCount = 1;
  EXPECT_TRUE(strike_called());
}

}  // namespace
