// Looks that move only what is drawn: an air-strike aircraft arriving and leaving, and a
// submarine that surfaces near the player's boat and dives when it is gone.
#include <gtest/gtest.h>

#include "game/appearance/fly_in_look.hpp"
#include "game/appearance/surfacing_look.hpp"

namespace {

namespace render = engine::render;
using engine::Vec3;

void Seconds(engine::World& world, float seconds) {
  for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) world.step(1.0 / 60);
}

TEST(DrawnMotion, an_aircraft_is_drawn_diving_in_from_behind_on_its_path_then_climbing_away) {
  engine::World world;
  auto& craft = world.create("AirCraft");
  auto& hull = craft.add_component<render::MeshRenderer>("aircraft");
  auto& prop = world.create("Propeller", &craft).add_component<render::MeshRenderer>("aircraft/prop");
  auto& look = craft.add_component<FlyInLook>();
  look.lifetime = 10;
  world.step(1.0 / 60);
  // Heading +Z: it starts behind (−Z) and above, is on its path mid-flight, and leaves ahead and above.
  EXPECT_LT(hull.draw_offset.z, -100.0f);
  EXPECT_GT(hull.draw_offset.y, 50.0f);
  EXPECT_EQ(prop.draw_offset, hull.draw_offset);  // the parts fly with it
  Seconds(world, 4);
  EXPECT_EQ(hull.draw_offset, Vec3(0.0f));
  const Vec3 leaving = look.Offset(10.0f, {1, 0, 0});
  EXPECT_GT(leaving.x, 50.0f);
  EXPECT_GT(leaving.y, 50.0f);
  EXPECT_EQ(craft.position(), Vec3(0.0f));  // the aircraft itself is where the rules put it
}

TEST(DrawnMotion, a_submarine_surfaces_when_the_player_comes_near_and_dives_when_it_leaves) {
  engine::World world;
  auto& player = world.create("PlayerBoat");
  player.set_tag("Player");
  player.set_position({0, 0, 1000});
  auto& sub = world.create("Submarine");
  sub.set_tag("Enemy");
  auto& hull = sub.add_component<render::MeshRenderer>("submarine");
  auto& look = sub.add_component<SurfacingLook>();
  look.hull = hull;
  Seconds(world, 1);
  EXPECT_FLOAT_EQ(hull.draw_offset.y, -look.divedDepth);
  player.set_position({0, 0, 200});
  Seconds(world, 1);
  EXPECT_GT(hull.draw_offset.y, -look.divedDepth);  // on its way up
  Seconds(world, 5);
  EXPECT_FLOAT_EQ(hull.draw_offset.y, 0.0f);
  EXPECT_EQ(sub.position(), Vec3(0.0f));
  player.set_position({0, 0, 1000});
  Seconds(world, 5);
  EXPECT_FLOAT_EQ(look.Dived(), 1.0f);
}

}  // namespace
