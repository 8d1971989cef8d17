/*
 * Checks rigid-body motion over whole fixed steps of 0.02 s, the step length that the expected
 * values are built on. Each test makes its own PhysicsWorld, places boxes, sets velocities, forces
 * or flags, steps, and compares the result with a value worked out by hand. A box made without a
 * mass, or with mass 0, serves as static scenery; one with a mass has a RigidBody to work with.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.hpp"

using engine::RigidBody;
using engine::Vec3;

TEST(RigidBody, drag_slows_by_the_step_factor_and_never_reverses) {
  for (float drag : {0.5f, 20.0f}) {
    PhysicsWorld p;
    auto& o = p.box("b", {0, 0, 0}, Vec3(1.0f), 1.0f);
    auto* body = o.get_component<RigidBody>();
    body->use_gravity = false;
    body->drag = drag;
    body->set_velocity({10, 0, 0});
    p.steps(50);
    // Each step divides the speed by 1 + drag * 0.02. With drag 0.5, 50 steps leave 10 / 1.01^50,
    // about 6.08; with drag 20 the divisor is 1.4 and almost nothing is left, yet the sign stays.
    EXPECT_NEAR(body->velocity().x, 10.0f / std::pow(1.0f + drag * 0.02f, 50.0f), 1e-3f) << drag;
    EXPECT_GE(body->velocity().x, 0.0f);
  }
}

TEST(RigidBody, constant_force_accelerates_by_force_over_mass) {
  PhysicsWorld p;
  auto& o = p.box("b", {0, 0, 0}, Vec3(1.0f), 4.0f);
  auto* body = o.get_component<RigidBody>();
  body->use_gravity = false;
  for (int i = 0; i < 50; ++i) {
    // Added again before each step because a force acts for one step only: 50 steps * 0.02 s * 2
    // m/s^2 gives the 2 m/s expected below.
    body->add_force({8, 0, 0});  // 2 m/s^2
    p.steps(1);
  }
  EXPECT_NEAR(body->velocity().x, 2.0f, 1e-3f);
  // Step n moves n * 0.04 * 0.02, and the sum for n = 1 to 50 is 0.0008 * 1275 = 1.02. Moving
  // before updating the velocity would give 0.98, outside the tolerance.
  EXPECT_NEAR(o.position().x, 1.02f, 1e-2f);  // semi-implicit Euler: sum of v*dt
}

TEST(RigidBody, force_off_centre_turns_the_body_and_torque_follows_the_right_hand_rule) {
  PhysicsWorld p;
  auto& o = p.box("b", {0, 0, 0}, {1, 1, 4}, 10.0f);
  auto* body = o.get_component<RigidBody>();
  body->use_gravity = false;
  p.steps(1);
  // Pushing the stern to the left (-x) turns the bow to the right (positive yaw).
  body->add_force_at_position({-100, 0, 0}, {0, 0, -2});
  p.steps(1);
  // The torque is arm x force: (0, 0, -2) x (-100, 0, 0) = (0, 200, 0), purely about +y.
  EXPECT_GT(body->angular_velocity().y, 0.0f);
  EXPECT_NEAR(body->angular_velocity().x, 0.0f, 1e-5f);
  EXPECT_LT(body->velocity().x, 0.0f);
}

TEST(RigidBody, falls_under_gravity_and_rests_on_a_static_box) {
  PhysicsWorld p;
  p.box("ground", {0, -0.5f, 0}, {20, 1, 20});
  auto& crate = p.box("crate", {0, 3, 0}, Vec3(1.0f), 2.0f);
  p.steps(1);
  EXPECT_LT(crate.get_component<RigidBody>()->velocity().y, 0.0f);
  p.steps(150);
  // The ground's top is at -0.5 + 0.5 = 0, so a unit crate resting on it has its centre at 0.5.
  EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
  EXPECT_NEAR(crate.get_component<RigidBody>()->velocity().y, 0.0f, 0.05f);
}

TEST(RigidBody, a_static_or_kinematic_box_moved_by_hand_is_landed_on_where_it_was_moved_to) {
  for (bool kinematic : {false, true}) {
    PhysicsWorld p;
    auto& ground = p.box("ground", {0, -0.5f, 0}, {4, 1, 4}, kinematic ? 1.0f : 0.0f);
    if (kinematic) ground.get_component<RigidBody>()->is_kinematic = true;
    // The ground spans x from -2 to 2, so a crate at x = 30 can land only if the physics follows
    // the move made below. Otherwise it falls past and ends far below 0.5.
    auto& crate = p.box("crate", {30, 3, 0}, Vec3(1.0f), 2.0f);
    p.steps(10);
    ground.set_position({30, -0.5f, 0});
    p.steps(150);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f) << (kinematic ? "kinematic" : "static");
  }
}

TEST(RigidBody, moving_the_object_by_hand_teleports_the_body_and_keeps_its_velocity) {
  PhysicsWorld p;
  auto& o = p.box("b", {0, 0, 0}, Vec3(1.0f), 1.0f);
  auto* body = o.get_component<RigidBody>();
  body->use_gravity = false;
  body->set_velocity({1, 0, 0});
  p.steps(5);
  o.set_position({100, 0, 0});
  p.steps(1);
  // One step of 1 m/s adds 0.02 to the position set by hand. The jump itself must not be turned
  // into velocity.
  EXPECT_NEAR(o.position().x, 100.02f, 1e-3f);
  EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
}

TEST(RigidBody, disabling_the_gravity_flag_or_raising_the_mass_applies_on_the_next_step) {
  PhysicsWorld p;
  auto& o = p.box("b", {0, 0, 0}, Vec3(1.0f), 1.0f);
  auto* body = o.get_component<RigidBody>();
  p.steps(10);
  body->use_gravity = false;
  // Gravity has acted for ten steps by now. Clearing the flag stops further acceleration but keeps
  // the speed already gained.
  float vy = body->velocity().y;
  p.steps(10);
  EXPECT_FLOAT_EQ(body->velocity().y, vy);
  body->mass = 10.0f;
  body->add_force({10, 0, 0});
  p.steps(1);
  EXPECT_NEAR(body->velocity().x, 0.02f, 1e-5f);  // 10 N on 10 kg for one step
}

TEST(RigidBody, kinematic_body_follows_its_object_and_pushes_dynamic_ones) {
  PhysicsWorld p;
  auto& paddle = p.box("paddle", {-3, 0.5f, 0}, Vec3(1.0f), 1.0f);
  paddle.get_component<RigidBody>()->is_kinematic = true;
  p.box("ground", {0, -0.5f, 0}, {40, 1, 40});
  auto& crate = p.box("crate", {0, 0.5f, 0}, Vec3(1.0f), 1.0f);
  for (int i = 0; i < 100; ++i) {
    // 0.05 a step is 2.5 m/s, and 100 steps carry the paddle from -3 to 2.
    paddle.set_position(paddle.position() + Vec3(0.05f, 0, 0));
    p.steps(1);
  }
  EXPECT_NEAR(paddle.position().x, 2.0f, 1e-4f);
  // The paddle's front face ends at 2.5, so a pushed crate is centred near 3, while an untouched
  // one would still be at 0.
  EXPECT_GT(crate.position().x, 2.0f);
}

TEST(RigidBody, same_inputs_give_the_same_motion) {
  auto run = [] {
    PhysicsWorld p;
    p.box("ground", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<engine::Object*> crates;
    crates.reserve(6);
    // Each crate starts 1.1 above and 0.3 to the side of the one before, so they fall onto one
    // another and the outcome depends on how contacts are solved.
    for (int i = 0; i < 6; ++i) crates.push_back(&p.box("c", {0.3f * i, 1.0f + 1.1f * i, 0.1f * i}, Vec3(1.0f), 1.0f));
    p.steps(200);
    std::vector<float> out;
    for (auto* c : crates) out.insert(out.end(), {c->position().x, c->position().y, c->position().z, c->rotation().w});
    return out;
  };
  // The floats are compared exactly: a difference in the last bit of one coordinate is enough to
  // fail.
  EXPECT_EQ(run(), run());
}

TEST(RigidBody, removing_the_collider_or_the_body_mid_run_is_safe) {
  PhysicsWorld p;
  auto& o = p.box("b", {0, 5, 0}, Vec3(1.0f), 1.0f);
  p.steps(5);
  p.world.destroy(*o.get_component<engine::BoxCollider>());
  p.steps(5);
  EXPECT_LT(o.get_component<RigidBody>()->velocity().y, -0.5f);  // still falling, no shape
  p.world.destroy(*o.get_component<RigidBody>());
  // Read after the body is gone: from here on no step may move the object, so the height must stay
  // equal.
  float y = o.position().y;
  p.steps(5);
  EXPECT_FLOAT_EQ(o.position().y, y);
  o.destroy();
  p.steps(2);
}

TEST(Colliders, bad_sizes_are_reported_and_build_nothing) {
  engine::LogCapture log;
  PhysicsWorld p;
  p.box("flat", {0, 0, 0}, {1, 0, 1});
  auto& hull = p.world.create("hull");
  hull.add_component<engine::ConvexHullCollider>().points = {{0, 0, 0}, {1, 0, 0}};
  p.steps(1);
  EXPECT_TRUE(log.contains("flat: box size must be positive"));
  EXPECT_TRUE(log.contains("hull: a convex hull needs at least four points"));
  // The ray runs straight down through the origin, where both shapes would be, so a miss shows
  // that neither was built.
  EXPECT_FALSE(p.physics.raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
}
