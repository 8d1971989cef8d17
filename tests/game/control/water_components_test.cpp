/*
 * Runs the water, steering, spinning and scrolling components in a small world built by each test.
 * Time passes through world.step(0.02), so the expected values are rate times steps times 0.02.
 * The CustomInput table is static and outlives a test, unlike the worlds.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "game/control/custom_input.hpp"
#include "game/control/rotate_ob.hpp"
#include "game/control/ship_rotation_input.hpp"
#include "game/control/water_interface.hpp"
#include "game/control/water_move.hpp"

namespace {
// Heading from +Z towards +X: forward (1, 0, 0) gives 90. The result wraps at 180, so a test must
// turn by less than half a turn.
float yaw_degrees(const engine::Object& o) {
  engine::Vec3 f = o.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

TEST(WaterInterface, reports_its_own_height_everywhere_and_is_the_boats_water) {
  engine::World world;
  world.emplace_service<engine::WaterLookup>();
  auto& sea = world.create("Sea");
  sea.set_position({3, 2.5f, -7});
  auto& water = sea.add_component<WaterInterface>();
  for (auto [x, z] : {std::pair{0.0f, 0.0f}, {1e4f, -3e3f}, {-5.0f, 12.0f}})
    EXPECT_FLOAT_EQ(water.GetWaterHeightAtLocation(x, z), 2.5f);
  EXPECT_EQ(engine::find_water(world), &water);
}

TEST(CustomInput, an_unset_name_reads_zero_and_stays_in_the_table) {
  // The table is shared, so this name must be one that no other code sets.
  EXPECT_FLOAT_EQ(CustomInput::GetAxis("NeverSet"), 0.0f);
  EXPECT_TRUE(CustomInput::inputs.contains("NeverSet"));
  CustomInput::SetAxis("Throttle", 0.4f);
  CustomInput::SetAxis("Throttle", 0.6f);
  EXPECT_FLOAT_EQ(CustomInput::GetAxis("Throttle"), 0.6f);
}

TEST(ShipRotationInput, yaws_by_the_steering_axis_times_smooth_degrees_per_second) {
  engine::World world;
  auto& input = world.emplace_service<engine::Input>();
  auto& o = world.create("Turret");
  auto& turn = o.add_component<ShipRotationInput>();
  turn.smooth = 10.0f;
  input.set_axis("Horizontal", -0.5f);
  // -0.5 of 10 degrees per second over this time is -10 degrees.
  for (int i = 0; i < 100; ++i) world.step(0.02);  // two seconds
  EXPECT_NEAR(yaw_degrees(o), -10.0f, 0.01f);
  EXPECT_FLOAT_EQ(turn.tiltAroundZ, -0.5f);
}

TEST(RotateOb, spins_half_a_turn_per_second_about_its_own_vertical_axis) {
  engine::World world;
  auto& parent = world.create("Tilted");
  // The parent's tilt separates the spinner's own vertical from the world's; a spin about the
  // world's axis would fail the axis check.
  parent.set_rotation(engine::euler_degrees(0, 0, 90));
  auto& spinner = world.create("Radar", &parent);
  spinner.add_component<RotateOb>();
  for (int i = 0; i < 25; ++i) world.step(0.02);  // half a second: 90 degrees
  engine::Quat local = spinner.local_rotation();
  EXPECT_NEAR(glm::degrees(glm::angle(local)), 90.0f, 0.01f);
  // The absolute value accepts either direction of spin.
  EXPECT_NEAR(std::abs(glm::axis(local).y), 1.0f, 1e-4f);
}

TEST(WaterMove, scrolls_the_sea_material_by_game_time_on_both_axes) {
  engine::World world;
  auto& mover = world.create("Sea").add_component<WaterMove>();
  mover.scrollSpeed = 0.5f;
  mover.scrollSpeed2 = 2.0f;
  mover.material = std::make_shared<engine::render::Material>();
  for (int i = 0; i < 100; ++i) world.step(0.02);  // two seconds
  EXPECT_NEAR(mover.offset, 1.0f, 1e-3f);
  EXPECT_NEAR(mover.offset2, 4.0f, 1e-3f);
  // The offsets cross over: x takes offset2, 2.0 * 2 s = 4, and y takes offset negated, -(0.5 * 2
  // s) = -1.
  EXPECT_NEAR(mover.material->texture_offset.x, 4.0f, 1e-3f);
  EXPECT_NEAR(mover.material->texture_offset.y, -1.0f, 1e-3f);
}
