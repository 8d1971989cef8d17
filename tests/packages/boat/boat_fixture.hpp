/*
 * Builds a world with physics, water and a steerable floating hull, so a boat test only has to set
 * helm values and let time pass. Input goes in through the record that helm() returns, seconds()
 * steps the world, and speed() and heading_degrees() read the outcome from the hull's body and
 * rotation.
 */
#pragma once
// A flat sea and a test hull: 3 x 1 x 8 m box, eight buoyancy points on its bottom, one engine
// and one rudder at the stern, bow and stern thrusters, driven from a plain input record.
#include <cmath>
#include <map>

#include "engine/core/core.hpp"
#include "engine/packages/boat/boat.hpp"
#include "engine/physics/physics.hpp"

struct FlatSea : engine::Component, engine::WaterSurface {
  float height = 0.0f;
  float water_height(float, float) const override { return height; }
};

struct HelmRecord : engine::ShipInput {
  // A helm value that was never set reads as 0, and a set value holds until it is set again,
  // because update() only counts its calls.
  std::map<engine::HelmValue, float> values;
  int updates = 0;
  void update(engine::World&) override { ++updates; }
  float get(engine::HelmValue v) const override {
    auto it = values.find(v);
    return it == values.end() ? 0.0f : it->second;
  }
  void set(engine::HelmValue v, float x) override { values[v] = x; }
};

struct Sea {
  // Comes first because the members below are references to services and objects made in it.
  engine::World world;
  engine::Physics& physics = world.emplace_service<engine::Physics>(world);
  engine::WaterLookup& water_lookup = world.emplace_service<engine::WaterLookup>();
  FlatSea& water = world.create("Water").add_component<FlatSea>();

  // Runs whole steps of 0.02 s, rounded to the nearest: 0.25 s is 12.5 steps, so 13 are run and
  // 0.26 s pass.
  void seconds(float s) {
    for (int i = 0; i < int(std::lround(s * 50.0f)); ++i) world.step(0.02);
  }

  engine::Object& boat(engine::Vec3 at = {0, 0, 0}, float mass = 2000.0f, float yaw_degrees = 0.0f) {
    using namespace engine;
    Object& hull = world.create("Boat");
    hull.set_position(at);
    hull.set_rotation(euler_degrees(0, yaw_degrees, 0));
    auto& body = hull.add_component<RigidBody>();
    body.mass = mass;
    body.angular_drag = 2.0f;
    hull.add_component<BoxCollider>().size = {3, 1, 8};
    Object& floating = world.create("Floating", &hull);
    auto& buoyancy = floating.add_component<Buoyancy>();
    // The outer points lie at half the box's width and length, and y = -0.5 is half its height of
    // 1.
    for (float x : {-1.5f, 1.5f})
      for (float z : {-4.0f, -1.3f, 1.3f, 4.0f}) buoyancy.points.push_back({x, -0.5f, z});
    buoyancy.draft = 0.4f;
    Object& engine_part = world.create("Engine", &hull);
    engine_part.set_local_position({0, -0.8f, -4});
    engine_part.add_component<BoatEngine>().max_thrust = 8000.0f;
    Object& rudder = world.create("Rudder", &hull);
    rudder.set_local_position({0, -0.8f, -4});
    rudder.add_component<Rudder>().turn_force = 1500.0f;
    Object& bow = world.create("Bow", &hull);
    bow.set_local_position({0, -0.7f, 3.5f});
    bow.add_component<Thruster>().side = ThrusterSide::Bow;
    Object& stern = world.create("Stern", &hull);
    stern.set_local_position({0, -0.7f, -3.5f});
    stern.add_component<Thruster>().side = ThrusterSide::Stern;
    auto& controller = hull.add_component<ShipController>();
    controller.input = std::make_unique<HelmRecord>();
    return hull;
  }

  // The hull must come from boat(): the controller and its record are dereferenced without a
  // check.
  static HelmRecord& helm(engine::Object& hull) {
    return *hull.get_component<engine::ShipController>()->input_as<HelmRecord>();
  }
  // Length of the whole velocity, so going astern also reads positive and bobbing up and down
  // counts.
  static float speed(engine::Object& hull) { return glm::length(hull.get_component<engine::RigidBody>()->velocity()); }
  static float heading_degrees(engine::Object& hull) {
    engine::Vec3 f = hull.forward();
    // Zero is +Z and +X is 90 degrees. The result jumps from 180 to -180 when the bow swings past
    // -Z.
    return glm::degrees(std::atan2(f.x, f.z));
  }
};
