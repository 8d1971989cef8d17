/*
 * Drives boats through their helm values and checks the motion that follows. The first two tests
 * look at the path of a command: the controller updates its input, then the engine reads its
 * throttle from it. The others run the physics for some seconds and compare speeds, headings and
 * turn rates, mostly as ratios or wide bounds, so that moderate tuning of the forces does not
 * break them. The last follows a boat with a camera rig.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "boat_fixture.hpp"

using engine::HelmValue;
using engine::ThrottleMapping;
using engine::Vec3;

TEST(EngineMapping, side_engines_follow_the_main_throttle_when_it_is_set_and_then_zero_their_side) {
  struct Case {
    ThrottleMapping mapping;
    float throttle, left, right;
    float command, left_after, right_after;
  };
  // The main throttle wins whenever it is not zero, in either direction, and the engine's own side
  // value is then cleared: with 0.5 on the main and 0.9 on the left, the left engine gets 0.5 and
  // the left value becomes 0. An engine on the main throttle leaves both side values alone.
  const Case cases[] = {
      {ThrottleMapping::Throttle, 0.5f, 0.9f, 0.8f, 0.5f, 0.9f, 0.8f},
      {ThrottleMapping::Throttle, 0.0f, 0.9f, 0.8f, 0.0f, 0.9f, 0.8f},
      {ThrottleMapping::LeftThrottle, 0.0f, 0.9f, 0.8f, 0.9f, 0.9f, 0.8f},
      {ThrottleMapping::LeftThrottle, 0.5f, 0.9f, 0.8f, 0.5f, 0.0f, 0.8f},
      {ThrottleMapping::LeftThrottle, -0.3f, 0.9f, 0.8f, -0.3f, 0.0f, 0.8f},
      {ThrottleMapping::RightThrottle, 0.0f, 0.9f, -0.8f, -0.8f, 0.9f, -0.8f},
      {ThrottleMapping::RightThrottle, 1.0f, 0.9f, 0.8f, 1.0f, 0.9f, 0.0f},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, because read_command writes to it.
    HelmRecord helm;
    helm.set(HelmValue::Throttle, c.throttle);
    helm.set(HelmValue::LeftThrottle, c.left);
    helm.set(HelmValue::RightThrottle, c.right);
    EXPECT_FLOAT_EQ(engine::BoatEngine::read_command(c.mapping, helm), c.command);
    EXPECT_FLOAT_EQ(helm.get(HelmValue::LeftThrottle), c.left_after);
    EXPECT_FLOAT_EQ(helm.get(HelmValue::RightThrottle), c.right_after);
    EXPECT_FLOAT_EQ(helm.get(HelmValue::Throttle), c.throttle);
  }
}

TEST(Propulsion, the_controller_updates_its_input_before_driving_in_every_physics_step) {
  // Makes the throttle tell how many updates came before it was read: 0.25 for each.
  struct Latching : HelmRecord {
    void update(engine::World& w) override {
      HelmRecord::update(w);
      set(HelmValue::Throttle, 0.25f * float(updates));
    }
  };
  Sea sea;
  auto& hull = sea.boat();
  hull.get_component<engine::ShipController>()->input = std::make_unique<Latching>();
  sea.world.step(0.02);  // starts the components, then the first physics step
  auto* engine_part = hull.find_child("Engine")->get_component<engine::BoatEngine>();
  int updates = hull.get_component<engine::ShipController>()->input_as<Latching>()->updates;
  EXPECT_EQ(updates, 1);
  EXPECT_FLOAT_EQ(engine_part->command(), 0.25f);
  sea.world.step(0.04);  // two physics steps in one frame
  // The third update gives 0.75. A single update per frame would leave 0.5 here, and so would
  // driving before updating.
  EXPECT_FLOAT_EQ(engine_part->command(), 0.75f);
}

TEST(Propulsion, full_throttle_reaches_a_top_speed_and_holds_it_then_the_boat_coasts_to_rest) {
  Sea sea;
  auto& hull = sea.boat();
  Sea::helm(hull).set(HelmValue::Throttle, 1.0f);
  // Speeds are taken at 2, 30 and 35 s: the first while still accelerating, the other two to show
  // that the speed has levelled off.
  sea.seconds(2);
  float early = Sea::speed(hull);
  sea.seconds(28);
  float top = Sea::speed(hull);
  sea.seconds(5);
  EXPECT_GT(top, early * 2.0f);  // it accelerates rather than jumping to speed
  EXPECT_NEAR(Sea::speed(hull), top, top * 0.01f);
  EXPECT_GT(top, 10.0f);
  EXPECT_GT(hull.position().z, 200.0f);
  EXPECT_NEAR(hull.position().y, 0.1f, 0.15f);  // still at the waterline under way

  Sea::helm(hull).set(HelmValue::Throttle, 0.0f);
  sea.seconds(1);
  EXPECT_GT(Sea::speed(hull), top * 0.7f);  // coasting, not stopping dead
  sea.seconds(40);
  EXPECT_LT(Sea::speed(hull), 0.1f);
}

TEST(Propulsion, a_heavier_hull_gains_speed_more_slowly) {
  Sea sea;
  auto& light = sea.boat({0, 0.1f, 0}, 2000);
  // The 30 m between them keeps the hulls from touching. With the same thrust and three times the
  // mass, the heavy boat gains about a third of the speed; the factor of 2 leaves room for drag.
  auto& heavy = sea.boat({30, 0.1f, 0}, 6000);
  Sea::helm(light).set(HelmValue::Throttle, 1.0f);
  Sea::helm(heavy).set(HelmValue::Throttle, 1.0f);
  sea.seconds(3);
  EXPECT_GT(Sea::speed(light), Sea::speed(heavy) * 2.0f);
}

TEST(Propulsion, negative_throttle_runs_astern_at_reduced_power) {
  Sea sea;
  auto& hull = sea.boat({0, 0.1f, 0});
  Sea::helm(hull).set(HelmValue::Throttle, -1.0f);
  sea.seconds(30);
  // The signed z component is used because speed() would lose the direction.
  float astern = hull.get_component<engine::RigidBody>()->velocity().z;
  EXPECT_LT(astern, -1.0f);
  Sea ahead_sea;
  auto& other = ahead_sea.boat({0, 0.1f, 0});
  Sea::helm(other).set(HelmValue::Throttle, 1.0f);
  ahead_sea.seconds(30);
  EXPECT_LT(-astern, other.get_component<engine::RigidBody>()->velocity().z * 0.6f);
}

TEST(Propulsion, an_engine_out_of_the_water_does_not_push) {
  Sea sea;
  // Started at its resting height, since speed() includes vertical motion and bobbing would count
  // against the limit. The engine is then about 3.1 m above the water.
  auto& hull = sea.boat({0, 0.1f, 0});
  hull.find_child("Engine")->set_local_position({0, 3, -4});
  Sea::helm(hull).set(HelmValue::Throttle, 1.0f);
  sea.seconds(3);
  EXPECT_LT(Sea::speed(hull), 0.05f);
  EXPECT_FALSE(hull.find_child("Engine")->get_component<engine::BoatEngine>()->pushing());
}

TEST(Rudder, turns_the_boat_the_way_it_is_put_and_hardly_at_all_at_rest) {
  for (float rudder : {1.0f, -1.0f}) {
    Sea sea;
    auto& hull = sea.boat({0, 0.1f, 0});
    Sea::helm(hull).set(HelmValue::Rudder, rudder);
    sea.seconds(3);
    EXPECT_NEAR(Sea::heading_degrees(hull), 0.0f, 0.5f);  // no way on: no steering
    Sea::helm(hull).set(HelmValue::Throttle, 1.0f);
    sea.seconds(4);
    // Multiplying by the rudder sign lets one check serve both sides: a heading of -40 with rudder
    // -1 gives 40.
    EXPECT_GT(Sea::heading_degrees(hull) * rudder, 30.0f) << rudder;
    EXPECT_GT(hull.up().y, 0.99f);
  }
}

TEST(Rudder, a_faster_boat_turns_a_wider_circle) {
  // Radius of the steady turn = speed / yaw rate.
  auto radius = [](float throttle) {
    Sea sea;
    auto& hull = sea.boat({0, 0.1f, 0});
    Sea::helm(hull).set(HelmValue::Throttle, throttle);
    Sea::helm(hull).set(HelmValue::Rudder, 1.0f);
    // Long enough for the speed and the turn to settle; the ratio is a radius only in a steady
    // turn.
    sea.seconds(40);
    float yaw_rate = std::abs(hull.get_component<engine::RigidBody>()->angular_velocity().y);
    return Sea::speed(hull) / yaw_rate;
  };
  EXPECT_GT(radius(1.0f), radius(0.3f) * 1.3f);
}

TEST(Thrusters, bow_and_stern_thrusters_push_their_own_end_sideways_without_way_on) {
  struct Case {
    HelmValue value;
    float push, yaw_sign;
  };
  // The same push to the same side turns the boat opposite ways depending on the end it acts on:
  // at the bow it swings the heading towards +x, at the stern away from it.
  for (Case c : {Case{HelmValue::BowThruster, 1, 1}, Case{HelmValue::BowThruster, -1, -1},
                 Case{HelmValue::SternThruster, 1, -1}}) {
    Sea sea;
    auto& hull = sea.boat({0, 0.1f, 0});
    Sea::helm(hull).set(c.value, c.push);
    sea.seconds(2);
    EXPECT_GT(hull.get_component<engine::RigidBody>()->angular_velocity().y * c.yaw_sign, 0.05f);
    EXPECT_LT(Sea::speed(hull), 1.0f);
  }
}

TEST(CameraFollow, the_rig_sits_behind_the_boat_and_holds_still_once_detached) {
  Sea sea;
  auto& hull = sea.boat({0, 0.1f, 0}, 2000.0f, 90.0f);
  auto& rig = sea.world.create("CameraRig", &hull);
  auto& follow = rig.add_component<engine::CameraFollow>();
  // The offset is in the boat's frame. With the boat turned 90 degrees, 18 m behind becomes -18 on
  // the world's x axis.
  follow.offset = {0, 6, -18};
  Sea::helm(hull).set(HelmValue::Throttle, 1.0f);
  sea.seconds(0.1f);
  EXPECT_NEAR(rig.position().x, hull.position().x - 18.0f, 0.5f);  // heading +x: behind is -x
  EXPECT_NEAR(rig.position().y, hull.position().y + 6.0f, 0.5f);
  EXPECT_GT(rig.forward().x, 0.9f);
  sea.seconds(3);
  rig.set_parent(nullptr);
  Vec3 held = rig.position();
  sea.seconds(2);
  EXPECT_EQ(rig.position(), held);
  // About 18 m of this is the following distance, so the boat has gone on some 7 m or more without
  // the rig.
  EXPECT_GT(hull.position().x, held.x + 25.0f);
}
