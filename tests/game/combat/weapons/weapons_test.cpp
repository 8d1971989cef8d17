/*
 * Runs mounted launchers, air strikes, mines and pointers in a stepped combat world, with input
 * presses or direct calls as triggers, and checks shots, ammunition and positions. Missiles and
 * strikes each have two supplies: a count in GlobalConstant for the battle and a store behind
 * `data`. With both empty, a press opens an offer object instead of firing. A mount fills
 * WeaponLists during a world step, so tests step once before they read the list or launch.
 */
#include "engine/render/render.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/weapons/air_craft_controller.hpp"
#include "game/combat/weapons/cannon_radar_pos.hpp"
#include "game/combat/weapons/help_controller.hpp"
#include "game/combat/weapons/missile_direction_controller.hpp"
#include "game/combat/weapons/sea_mins_controller.hpp"
#include "game/combat/weapons/weapon_controller.hpp"
#include "game/state/pref_keys.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using engine::Vec3;
using engine::weapons::Launcher;

class Weapons : public CombatWorld {
 protected:
  // A mount with `launchers` launchers on child objects, pointing along +Z.
  WeaponController& Mount(bool rockets, int launchers = 1, float interval = 2.0f) {
    engine::Object& mount = world.create(rockets ? "MissileMount" : "GunMount");
    for (int i = 0; i < launchers; ++i) {
      engine::Object& barrel = world.create("Barrel" + std::to_string(i), &mount);
      // The renderer is what the switching test looks at when unused models are hidden.
      barrel.add_component<engine::render::MeshRenderer>("shell");
      barrel.add_component<Launcher>().fire_interval = interval;
    }
    // Added after the barrels, so that they are already children of the mount when the controller
    // collects its launchers.
    auto& weapons = mount.add_component<WeaponController>();
    weapons.isRockectLuncher = rockets;
    return weapons;
  }
};

TEST_F(Weapons, the_mount_collects_its_launchers_and_hands_them_its_tags_and_crosshair) {
  WeaponController& guns = Mount(false, 3);
  guns.TargetTag = {"Enemy", "Boss"};
  guns.ShowCrosshair = true;
  // The tags and the crosshair flag are set before this step because the launchers receive them
  // when they are collected.
  world.step(1.0 / 60);
  ASSERT_EQ(guns.WeaponLists.size(), 3u);
  for (auto& l : guns.WeaponLists) {
    EXPECT_EQ(l->target_tags, (std::vector<std::string>{"Enemy", "Boss"}));
    EXPECT_TRUE(l->show_crosshair);
  }
  EXPECT_TRUE(guns.WeaponLists[0]->active);
  EXPECT_FALSE(guns.WeaponLists[1]->active);
}

TEST_F(Weapons, two_missile_presses_inside_the_interval_fire_one_missile_and_cost_one) {
  Mount(true);
  GlobalConstant::missileAmmo = 2;
  Seconds(0.2f);
  Press("Fire2");
  // 0.1 s is well inside the mount's default interval of 2 s, so the second press must be refused
  // without taking a missile: 2 goes to 1, not 0.
  Seconds(0.1f);
  Press("Fire2");
  EXPECT_EQ(Launched(), 1u);
  EXPECT_EQ(GlobalConstant::missileAmmo, 1);
  EXPECT_FALSE(getMissile->active_self());
}

TEST_F(Weapons, with_no_missile_at_all_a_press_opens_the_offer_and_fires_nothing) {
  Mount(true);
  data->SetMissileAmmo(0);
  Seconds(0.2f);
  Press("Fire2");
  EXPECT_TRUE(getMissile->active_self());
  EXPECT_EQ(GlobalConstant::missileAmmo, 0);
  EXPECT_EQ(Launched(), 0u);
}

TEST_F(Weapons, bought_missiles_are_used_after_the_allotment_and_taken_from_the_store_at_once) {
  // The short interval of 0.1 s lets the second press, 0.2 s later, fire; with the default of 2 s
  // it would be refused for its timing.
  Mount(true, 1, 0.1f);
  GlobalConstant::missileAmmo = 1;
  data->SetMissileAmmo(30);
  Seconds(0.2f);
  Press("Fire2");
  EXPECT_EQ(GlobalConstant::missileAmmo, 0);
  EXPECT_EQ(data->GetMissileAmmo(), 30);  // the allotment goes first
  Seconds(0.2f);
  Press("Fire2");
  EXPECT_EQ(Launched(), 2u);
  EXPECT_EQ(data->GetMissileAmmo(), 29);
  // Read from the preferences directly, to show that the purchase count was written at the shot.
  // The fallback of -1 would reveal a key that was never stored.
  EXPECT_EQ(world.service<engine::Prefs>()->get_int(pref_keys::missileAmmo, -1), 29);
  EXPECT_FALSE(getMissile->active_self());
}

TEST_F(Weapons, one_gun_press_is_one_shot_and_the_guns_are_silent_once_the_battle_is_decided) {
  // With an interval of 0.05 s a gun that repeated while held would fire many times in the second
  // below, so a count of 1 shows that the press itself is what fires.
  Mount(false, 1, 0.05f);
  Seconds(0.2f);
  input.press("Fire1");
  Seconds(1.0f);  // held: no repeat
  input.release("Fire1");
  world.step(1.0 / 60);
  EXPECT_EQ(Launched(), 1u);
  GlobalConstant::isGameSuccess = true;
  Press("Fire1");
  EXPECT_EQ(Launched(), 1u);
  // Cleared before the other flag is set, so that each flag is shown to silence the guns by
  // itself.
  GlobalConstant::isGameSuccess = false;
  GlobalConstant::isGameOver = true;
  Press("Fire1");
  EXPECT_EQ(Launched(), 1u);
}

TEST_F(Weapons, switching_wraps_round_moves_the_active_flag_and_hides_unused_models) {
  WeaponController& guns = Mount(false, 3);
  guns.HideNoUse = true;
  world.step(1.0 / 60);
  // Two switches go from 0 to 1 to 2, and the third, further down, wraps from 2 back to 0.
  guns.SwitchWeapon();
  guns.SwitchWeapon();
  EXPECT_EQ(guns.CurrentWeapon, 2);
  EXPECT_TRUE(guns.WeaponLists[2]->active);
  EXPECT_FALSE(guns.WeaponLists[0]->active);
  EXPECT_FALSE(guns.WeaponLists[0]->object().get_component<engine::render::MeshRenderer>()->enabled());
  EXPECT_TRUE(guns.WeaponLists[2]->object().get_component<engine::render::MeshRenderer>()->enabled());
  guns.SwitchWeapon();
  EXPECT_EQ(guns.CurrentWeapon, 0);
  // There are three launchers, so index 7 has none behind it. GetCurrentWeapon then gives null,
  // and LaunchWeapon without an argument fires nothing.
  guns.CurrentWeapon = 7;
  EXPECT_EQ(guns.GetCurrentWeapon(), nullptr);
  guns.LaunchWeapon();  // out of range: nothing
  EXPECT_EQ(Launched(), 0u);
  // Launching by index also selects that launcher, which brings CurrentWeapon back into range from
  // 7.
  guns.LaunchWeapon(1);
  EXPECT_EQ(guns.CurrentWeapon, 1);
  EXPECT_EQ(Launched(), 1u);
}

TEST_F(Weapons, a_shell_reaches_the_units_hit_points_through_apply_damage) {
  WeaponController& guns = Mount(false);
  engine::Object& enemy = world.create("Enemy");
  enemy.set_tag("Enemy");
  enemy.set_position({0, 0, 60});
  auto& hp = enemy.add_component<DamageManager>();
  hp.HP = 100;
  world.step(1.0 / 60);
  // Set before the launch, so the shell carries it: 100 - 30 leaves the 70 checked below.
  guns.WeaponLists[0]->projectile.damage = 30;
  guns.LaunchWeapon();
  Seconds(1.0f);
  EXPECT_EQ(hp.HP, 70);
}

// Sets up a help controller with two starting points and a template for its aircraft. The points
// lie 20 to either side of the origin at height 30, so one strike shows as two aircraft.
class AirStrike : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    world.register_template("Craft", [](engine::Object& o) {
      // Aircraft() counts active objects by this name, so the template has to set it.
      o.set_name("Craft");
      o.add_component<AirCraftController>();
    });
    engine::Object& holder = world.create("Help");
    holder.set_rotation(engine::euler_degrees(0, 90, 0));  // strikes fly along +X
    help = &holder.add_component<HelpController>();
    help->Craft = "Craft";
    for (float x : {-20.0f, 20.0f}) {
      engine::Object& point = world.create("Point");
      point.set_position({x, 30, 0});
      help->CraftGenPoints.emplace_back(point);
    }
    Seconds(2.5f);  // past the first `rate` seconds of the game
  }
  size_t Aircraft() const { return world.find_active_named("Craft").size(); }
  HelpController* help = nullptr;
};

TEST_F(AirStrike, one_strike_sends_an_aircraft_from_every_point_for_one_unit) {
  GlobalConstant::helpCount = 2;
  Press("HelpCraft");
  EXPECT_EQ(Aircraft(), 2u);
  EXPECT_EQ(GlobalConstant::helpCount, 1);
  // `temp` holds one of the aircraft just sent; its flight stands for the strike's direction and
  // speed.
  engine::Object* craft = help->temp.get();
  ASSERT_NE(craft, nullptr);
  // A copy of the position, since the craft moves during the next second.
  Vec3 start = craft->position();
  Seconds(1.0f);
  Vec3 flown = craft->position() - start;
  // Speed 10, but it moves only in the frames it resumes: every other frame at 60 a second.
  EXPECT_NEAR(flown.x, 5.0f, 0.2f);
  EXPECT_NEAR(flown.z, 0.0f, 1e-3f);
  // 10.5 s after the press in total, by which time both aircraft have left the active objects.
  Seconds(9.5f);
  EXPECT_EQ(Aircraft(), 0u);  // gone after attackTime
}

TEST_F(AirStrike, a_second_press_within_rate_seconds_is_ignored_and_costs_nothing) {
  GlobalConstant::helpCount = 3;
  Press("HelpCraft");
  Seconds(1.0f);
  Press("HelpCraft");
  EXPECT_EQ(Aircraft(), 2u);
  EXPECT_EQ(GlobalConstant::helpCount, 2);
  // Now 2.5 s have passed since the first press, so this one is accepted. The count goes 3, 2, 2,
  // 1 over the three presses.
  Seconds(1.5f);
  Press("HelpCraft");
  EXPECT_EQ(GlobalConstant::helpCount, 1);
}

TEST_F(AirStrike, without_air_support_the_offer_opens_and_stored_strikes_are_drawn_first) {
  // The battle count is left at 0, so the first strike has to come from the store, which drops
  // from 1 to 0.
  data->SetHelpChance(1);
  Press("HelpCraft");
  EXPECT_EQ(Aircraft(), 2u);
  EXPECT_EQ(data->GetHelpChance(), 0);
  EXPECT_FALSE(getAirAttack->active_self());
  // Waits out the time between strikes, so that the next press meets empty supplies and not the
  // delay.
  Seconds(2.5f);
  Press("HelpCraft");
  EXPECT_TRUE(getAirAttack->active_self());
  EXPECT_EQ(GlobalConstant::helpCount, 0);
}

class Aiming : public CombatWorld {};

TEST_F(Aiming, a_mine_glides_to_where_the_boat_entered_and_retargets_on_a_second_entry) {
  engine::Object& mine = world.create("Mine");
  mine.set_position({0, -1, 0});
  // The controller sits on a child of the mine, yet the object it moves is the mine above it.
  engine::Object& sensor = world.create("Sensor", &mine);
  auto& mines = sensor.add_component<SeaMinsController>();
  engine::Object& enemy = world.create("Enemy");
  enemy.set_tag("Enemy");
  engine::Object& boat = world.create("Boat");
  boat.set_tag("Player");
  engine::Object& hull = world.create("Hull", &boat);
  world.step(1.0 / 60);
  // An object tagged Enemy does not set the mine moving.
  mines.on_trigger_enter(enemy);
  EXPECT_FALSE(mines.isMoveToTarget);
  boat.set_position({10, 2, 0});
  mines.on_trigger_enter(hull);  // a part of the boat: its root counts
  // The target takes x and z from the boat at (10, 2, 0) but keeps the mine's own height of -1, so
  // the mine never rises to the boat.
  EXPECT_EQ(mines.target, Vec3(10, -1, 0));
  boat.set_position({0, 2, 30});  // the mine does not track the boat
  Seconds(1.0f);
  EXPECT_GT(mine.position().x, 8.0f);
  // Had the mine followed the boat to z = 30, this coordinate would have left zero.
  EXPECT_NEAR(mine.position().z, 0.0f, 1e-4f);
  mines.on_trigger_enter(boat);
  EXPECT_EQ(mines.target, Vec3(0, -1, 30));
  Seconds(4.0f);
  EXPECT_NEAR(glm::distance(mine.position(), Vec3(0, -1, 30)), 0.0f, 0.1f);
}

TEST_F(Aiming, the_missile_pointer_turns_only_about_the_vertical_and_the_radar_follows_position_only) {
  engine::Object& target = world.create("Target");
  target.set_position({50, 40, 0});
  engine::Object& pointer = world.create("Pointer");
  auto& look = pointer.add_component<MissileDirectionController>();
  look.target = target;
  // High damping makes the pointer settle on its bearing within the half second given below.
  look.damping = 100.0f;
  engine::Object& boat = world.create("Boat");
  engine::Object& radar = world.create("Radar", &boat);
  // The radar starts as a child of the boat and ends without a parent. It therefore takes on the
  // boat's position (5, 0, 5) but not its turn of 45 degrees, and still faces +Z.
  radar.add_component<CannonRadar_Pos>().mainPos = boat;
  world.step(1.0 / 60);
  boat.set_position({5, 0, 5});
  boat.set_rotation(engine::euler_degrees(0, 45, 0));
  Seconds(0.5f);
  EXPECT_NEAR(glm::dot(pointer.forward(), Vec3(1, 0, 0)), 1.0f, 1e-3f);
  // The target is 40 up, but its height is dropped from the look direction, which leaves a level
  // bearing along +X.
  EXPECT_NEAR(look.lookPos.y, 0.0f, 1e-6f);
  EXPECT_EQ(radar.parent(), nullptr);
  EXPECT_EQ(radar.position(), Vec3(5, 0, 5));
  EXPECT_NEAR(glm::dot(radar.forward(), Vec3(0, 0, 1)), 1.0f, 1e-5f);
}

}  // namespace
