/*
 * Lets a hull move under gravity and buoyancy for some seconds, then compares its height and tilt
 * with the expected rest position. Further cases take away the buoyancy or the water and expect
 * the hull to sink, and the last runs one voyage twice. Each run gets its own Sea, so nothing
 * carries over between them.
 */
#include <gtest/gtest.h>

#include "boat_fixture.hpp"

using engine::Vec3;

// The bottom points (local y -0.5) rest 0.4 below the surface: the hull's origin is 0.1 above it.
constexpr float kRestOffset = 0.5f - 0.4f;

TEST(Floating, a_dropped_hull_settles_at_its_waterline_upright_whatever_its_mass_and_the_water_height) {
  struct Case {
    float mass, water, drop_height;
  };
  // The resting height depends on the draft, not the mass: 2000 and 12000 kg both end at 0.1. With
  // the water at 5 the hull ends at 5.1.
  for (Case c : {Case{2000, 0, 2}, Case{12000, 0, 1}, Case{2000, 5, 6.5f}}) {
    Sea sea;
    sea.water.height = c.water;
    auto& hull = sea.boat({0, c.drop_height, 0}, c.mass);
    sea.seconds(12);
    EXPECT_NEAR(hull.position().y, c.water + kRestOffset, 0.02f) << c.mass << " " << c.water;
    // Within about 1.8 degrees of upright.
    EXPECT_GT(hull.up().y, 0.9995f);
    EXPECT_NEAR(hull.get_component<engine::RigidBody>()->velocity().y, 0.0f, 0.01f);
    EXPECT_NEAR(hull.position().x, 0.0f, 0.01f);
  }
}

TEST(Floating, a_tilted_hull_rights_itself) {
  Sea sea;
  auto& hull = sea.boat({0, kRestOffset, 0});
  hull.set_rotation(engine::euler_degrees(0, 0, 25));
  sea.seconds(10);
  EXPECT_GT(hull.up().y, 0.9995f);
}

TEST(Floating, deactivating_the_buoyancy_object_sinks_the_hull) {
  Sea sea;
  auto& hull = sea.boat({0, kRestOffset, 0});
  sea.seconds(2);
  hull.find_child("Floating")->set_active(false);
  sea.seconds(3);
  EXPECT_LT(hull.position().y, -10.0f);
}

TEST(Floating, without_a_water_surface_nothing_floats_or_crashes) {
  // Created before the world so that it catches every line. The warning must come once, not once
  // per step or per part.
  engine::LogCapture log;
  Sea sea;
  sea.water.set_enabled(false);
  auto& hull = sea.boat({0, kRestOffset, 0});
  Sea::helm(hull).set(engine::HelmValue::Throttle, 1.0f);
  sea.seconds(1);
  EXPECT_LT(hull.position().y, -3.0f);
  EXPECT_FALSE(hull.find_child("Engine")->get_component<engine::BoatEngine>()->pushing());
  EXPECT_EQ(log.count("boats: the scene has no water surface; hulls sink and engines do not push"), 1);
}

TEST(Floating, same_inputs_give_the_same_voyage) {
  auto run = [] {
    Sea sea;
    auto& a = sea.boat({0, 1, 0});
    // Boat b starts 1 m ahead of a's bow, with less throttle, so the hulls may touch.
    auto& b = sea.boat({2, 1, 9});
    Sea::helm(a).set(engine::HelmValue::Throttle, 1.0f);
    Sea::helm(a).set(engine::HelmValue::Rudder, 0.7f);
    Sea::helm(b).set(engine::HelmValue::Throttle, 0.6f);
    sea.seconds(20);
    return std::vector<float>{a.position().x, a.position().z, a.rotation().y, b.position().x, b.position().z};
  };
  // Compared exactly, without a tolerance.
  EXPECT_EQ(run(), run());
}
