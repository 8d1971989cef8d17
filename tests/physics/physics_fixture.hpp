/*
 * Tests place boxes through box() and advance with steps(); a mass above 0 adds a RigidBody,
 * otherwise the box stays static.
 */
#pragma once
// A world with physics, stepped one physics step (0.02 s) per frame.
#include "engine/core/core.hpp"
#include "engine/physics/physics.hpp"

struct PhysicsWorld {
  engine::World world;
  // Must stay below world, because members are initialised in order and this one uses it.
  engine::Physics& physics = world.emplace_service<engine::Physics>(world);

  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(0.02);
  }
  engine::Object& box(const char* name, engine::Vec3 at, engine::Vec3 size, float mass = 0.0f) {
    engine::Object& o = world.create(name);
    o.set_position(at);
    o.add_component<engine::BoxCollider>().size = size;
    if (mass > 0.0f) o.add_component<engine::RigidBody>().mass = mass;
    return o;
  }
};
