/*
 * Follows hit points, repair kits, death and sinking on a spawned player boat while the game loop
 * steps around it. A hit is applied at once through the damage message, but the battle is lost
 * only in the following step, and the rescue test uses that gap. After the loss the boat burns and
 * is braked for about two seconds, then its Floating node goes off and it goes under. Results are
 * read from the boat's components, the shared battle values in GlobalConstant and the stored kit
 * count in GameData.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.hpp"
#include "engine/platform/prefs.hpp"
#include "game/battle/game_play.hpp"
#include "game/combat/player_health/health_controller.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/unit_health/sinking_motion.hpp"
#include "game/control/boat_templates.hpp"
#include "game/control/water_interface.hpp"
#include "game/scenes/game_systems.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/temp_dir.hpp"

// A sea, the store, a HUD offer panel and the first player boat, run through the real loop.
class PlayerHealth : public ::testing::Test {
 protected:
  TempDir dir;
  engine::World world;
  engine::Input& input = world.emplace_service<engine::Input>();
  engine::Object* boat = nullptr;
  engine::Object* offer = nullptr;
  GameData* data = nullptr;

  void SetUp() override {
    world.emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_TEST_CONTENT_DIR, dir.path()});
    world.set_service(engine::Prefs::open(dir.path()));
    InstallGameSystems(world);
    ResetProcessState();
    data = &world.create("GameData").add_component<GameData>();
    // The store starts empty, so the one kit the battle begins with cannot have come from it.
    data->SetHealthKit(0);
    // The HUD itself stays inactive: only its offer panel and kit counter are used here.
    auto& hud = world.create("HUD");
    hud.set_active(false);
    GamePlay::Instance = &hud.add_component<GamePlay>();
    offer = &world.create("getHealthKit");
    offer->set_active(false);
    GamePlay::Instance->getHealthKit = offer;
    world.create("Sea").add_component<WaterInterface>();
    RegisterBoatTemplates(world);
    boat = world.spawn("PlayerBoat0", {0, 0.2f, 0}, engine::kIdentityRotation);
    // Hits here count in full; what armour turns aside is the boat line-up's test.
    damage().armour = 0.0f;
    // Gives the boat time to settle on the water, so that heights read later are floating heights.
    Seconds(3);
  }
  void TearDown() override { ResetProcessState(); }

  void Seconds(float s) {
    for (int i = 0; i < int(std::lround(s * 60.0f)); ++i) world.step(1.0 / 60);
  }
  DamageManager& damage() { return *boat->get_component<DamageManager>(); }
  HealthController& health() { return *boat->get_component<HealthController>(); }
  // Delivered immediately, with no frame stepped, so a test decides what else happens before the
  // loop sees the damage.
  void Hit(int32_t amount) { boat->send(&DamageReceiver::ApplyDamage, DamagePack{amount, {}}); }
  void PressKit() {
    input.tap("HealthKit");
    world.step(1.0 / 60);
    world.step(1.0 / 60);  // released again before the next press
  }
};

TEST_F(PlayerHealth, a_battle_starts_with_one_kit_whatever_was_bought_and_a_kit_heals_to_full) {
  EXPECT_EQ(GlobalConstant::healthKit, 1);
  EXPECT_EQ(health().maxhealth, 100);
  // With armour at 0 the hit counts whole: 100 - 70 leaves 30, and the shared value follows
  // without a step.
  Hit(70);
  EXPECT_FLOAT_EQ(GlobalConstant::currentHealth, 30.0f);
  PressKit();
  EXPECT_EQ(damage().HP, 100);
  EXPECT_FLOAT_EQ(GlobalConstant::currentHealth, 100.0f);
  EXPECT_EQ(GlobalConstant::healthKit, 0);
}

TEST_F(PlayerHealth, a_kit_at_full_health_is_spent_and_changes_nothing) {
  PressKit();
  EXPECT_EQ(GlobalConstant::healthKit, 0);
  EXPECT_EQ(damage().HP, 100);
  EXPECT_FALSE(offer->active_self());
}

TEST_F(PlayerHealth, with_no_kit_left_stored_kits_are_drawn_one_by_one_then_the_offer_opens) {
  data->SetHealthKit(2);
  PressKit();  // the battle's own
  EXPECT_EQ(data->GetHealthKit(), 2);
  Hit(50);
  PressKit();
  EXPECT_EQ(damage().HP, 100);
  EXPECT_EQ(data->GetHealthKit(), 1);  // saved at once
  // Pressed at full health, so this one heals nothing yet still takes the last stored kit.
  PressKit();
  EXPECT_EQ(data->GetHealthKit(), 0);
  EXPECT_FALSE(offer->active_self());
  // With the battle's kit and the store both at 0, the next press leaves HP at 50 and opens the
  // offer panel instead.
  Hit(50);
  PressKit();
  EXPECT_TRUE(offer->active_self());
  EXPECT_EQ(damage().HP, 50);
  EXPECT_EQ(GlobalConstant::healthKit, 0);
  EXPECT_EQ(data->GetHealthKit(), 0);
}

TEST_F(PlayerHealth, a_kit_used_in_the_frame_of_the_fatal_hit_saves_the_boat) {
  engine::LogCapture log;
  Hit(130);
  EXPECT_TRUE(damage().isDead);  // the death effect has played
  // No step separates the hit from the tap, so the loop meets the lethal damage and the kit in the
  // same frame, and the kit wins.
  PressKit();
  EXPECT_EQ(damage().HP, 100);
  EXPECT_TRUE(health().isAlive);
  EXPECT_FALSE(GlobalConstant::isGameOver);
  Seconds(4);
  EXPECT_EQ(log.count("ISDead"), 0);
  EXPECT_GT(boat->position().y, -0.5f);
  EXPECT_FALSE(boat->find_child("fire")->active_self());
}

TEST_F(PlayerHealth, the_fatal_hit_sinks_the_boat_and_leaves_the_camera_rig_in_place) {
  engine::LogCapture log;
  auto* body = boat->get_component<engine::RigidBody>();
  // The boat is under way when it is hit, which gives the raised drag some speed to take off.
  input.set_axis("Vertical", 1.0f);
  Seconds(3);
  engine::Object* rig = boat->find_child("CameraRig");
  const float afloat_y = boat->position().y;
  Hit(100);
  world.step(1.0 / 60);
  EXPECT_FALSE(health().isAlive);
  EXPECT_TRUE(GlobalConstant::isGameOver);
  EXPECT_EQ(log.count("ISDead"), 1);
  EXPECT_FLOAT_EQ(body->drag, 20.0f);
  EXPECT_FLOAT_EQ(body->angular_drag, 10.0f);
  EXPECT_EQ(boat->get_component<engine::render::MeshRenderer>()->color(), engine::Vec4(0, 0, 0, 1));
  EXPECT_TRUE(boat->find_child("fire")->active_self());
  EXPECT_TRUE(boat->find_child("smoke")->active_self());
  // With the single step above this is about 1.92 s after the hit, just before the Floating node
  // is cut; the 0.2 s that follow cross that moment.
  Seconds(1.9f);
  EXPECT_TRUE(boat->find_child("Floating")->active_self());
  EXPECT_LT(glm::length(body->velocity()), 1.0f);  // the drag stopped it
  EXPECT_NEAR(boat->position().y, afloat_y, 0.2f);
  Seconds(0.2f);
  EXPECT_FALSE(boat->find_child("Floating")->active_self());
  // Detached from the boat, the rig keeps its place while the hull goes down; as a child it would
  // be carried under with it.
  EXPECT_EQ(rig->parent(), nullptr);
  const engine::Vec3 rig_at = rig->position();
  Seconds(6);
  EXPECT_LT(boat->position().y, afloat_y - 2.0f);
  EXPECT_EQ(rig->position(), rig_at);
  EXPECT_EQ(log.count("ISDead"), 1);
}

// What a boat brought back after its sinking relies on: Reset() returns the hull to where it
// lost its buoyancy, upright, and gives it back to the physics.
TEST_F(PlayerHealth, a_sunk_boat_reset_is_upright_where_it_went_down_and_floats_again) {
  const float afloat_y = boat->position().y;
  Hit(100);
  world.step(1.0 / 60);
  Seconds(2.1f);
  const engine::Vec3 went_down = boat->position();
  auto& sinking = *boat->get_component<SinkingMotion>();
  EXPECT_TRUE(sinking.Sinking());
  Seconds(6);
  EXPECT_FLOAT_EQ(sinking.Progress(), 1.0f);
  EXPECT_LT(boat->position().y, afloat_y - 5.0f);
  // A dot product under 0.95 means a lean of more than about 18 degrees; the check for over 0.999
  // after the reset allows less than 3.
  EXPECT_LT(glm::dot(boat->up(), engine::Vec3{0, 1, 0}), 0.95f);

  sinking.Reset();
  // The sinking switched this node off, and the hull needs it on again to ride at its old height.
  boat->find_child("Floating")->set_active(true);
  EXPECT_FALSE(sinking.Sinking());
  EXPECT_LT(glm::distance(boat->position(), went_down), 0.05f);
  EXPECT_GT(glm::dot(boat->up(), engine::Vec3{0, 1, 0}), 0.999f);
  EXPECT_FALSE(boat->get_component<engine::RigidBody>()->is_kinematic);
  Seconds(3);
  EXPECT_NEAR(boat->position().y, afloat_y, 0.5f);
}

TEST_F(PlayerHealth, a_kit_after_the_sinking_started_restores_hit_points_but_not_the_battle) {
  Hit(100);
  // This one step is the difference from the rescue in the frame of the hit: the loss is
  // registered before the kit is pressed.
  world.step(1.0 / 60);
  ASSERT_FALSE(health().isAlive);
  PressKit();
  EXPECT_EQ(damage().HP, 100);
  EXPECT_FLOAT_EQ(GlobalConstant::currentHealth, 100.0f);
  EXPECT_TRUE(GlobalConstant::isGameOver);
  EXPECT_FALSE(health().isAlive);
  Seconds(3);
  EXPECT_FALSE(boat->find_child("Floating")->active_self());
}
