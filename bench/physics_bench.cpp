// One physics step of a sea with many floating, driven boats (buoyancy, engines, rudders,
// thrusters, ship controllers and the Bullet step), and the same with bodies alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/core.hpp"
#include "engine/packages/boat/boat.hpp"
#include "engine/physics/physics.hpp"

namespace {

struct Sea : engine::Component, engine::WaterSurface {
  float water_height(float, float) const override { return 0.0f; }
};

struct Helm : engine::ShipInput {
  // Indexed by the integer value of HelmValue, so the array needs a slot for each enumerator that
  // is read or set. The empty update leaves these settings in force for the whole run.
  float values[6] = {1.0f, 0.0f, 0.0f, 0.4f, 0.0f, 0.0f};
  void update(engine::World&) override {}
  float get(engine::HelmValue v) const override { return values[int(v)]; }
  void set(engine::HelmValue v, float x) override { values[int(v)] = x; }
};

void add_boat(engine::World& world, engine::Vec3 at) {
  using namespace engine;
  Object& hull = world.create("Boat");
  hull.set_position(at);
  auto& body = hull.add_component<RigidBody>();
  body.mass = 2500.0f;
  body.angular_drag = 2.0f;
  hull.add_component<BoxCollider>().size = {3, 1.2f, 10};
  auto& buoyancy = world.create("Floating", &hull).add_component<Buoyancy>();
  // Two columns of four points make eight. Their y of -0.6 is half the collider's height of 1.2
  // below the hull's origin, so changing the box height means moving them too.
  for (float x : {-1.5f, 1.5f})
    for (float z : {-5.0f, -1.7f, 1.7f, 4.5f}) buoyancy.points.push_back({x, -0.6f, z});
  buoyancy.draft = 0.45f;
  for (float x : {-0.8f, 0.8f}) {
    Object& e = world.create("Engine", &hull);
    e.set_local_position({x, -0.9f, -4.6f});
    e.add_component<BoatEngine>().max_thrust = 6000.0f;
  }
  world.create("Rudder", &hull).add_component<Rudder>();
  world.create("Bow", &hull).add_component<Thruster>();
  hull.add_component<ShipController>().input = std::make_unique<Helm>();
}

std::unique_ptr<engine::World> make_sea(int boats) {
  // On the heap, the world keeps its address when the pointer is returned, so references handed
  // out during set-up still hold.
  auto world = std::make_unique<engine::World>();
  world->emplace_service<engine::Physics>(*world);
  world->emplace_service<engine::WaterLookup>();
  world->create("Water").add_component<Sea>();
  for (int i = 0; i < boats; ++i) {
    // Rows of twenty, 40 units apart, keep the hulls clear of each other at the start: boat 45
    // gets column 5 and row 2, so x = 200 and z = 80. The largest run, 200 boats, fills ten rows.
    const int column = i % 20, row = i / 20;
    add_boat(*world, {float(column) * 40.0f, 0.2f, float(row) * 40.0f});
  }
  // Settle and get under way before measuring.
  for (int i = 0; i < 150; ++i) world->step(0.02);
  return world;
}

void BM_PhysicsStepWithDrivenBoats(benchmark::State& state) {
  auto world = make_sea(int(state.range(0)));
  for (auto _ : state) world->step(0.02);  // exactly one physics step per frame
  // Counting boats rather than steps makes the rates for 1, 50 and 200 boats comparable.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStepWithDrivenBoats)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
