/*
 * Builds the sea as one object whose height is the water level. WaterMove gets the surface's own
 * material, so its scrolling shows on the drawn water.
 */
#include "game/control/sea.hpp"

#include "engine/render/render.hpp"
#include "game/control/water_interface.hpp"
#include "game/control/water_move.hpp"

engine::Object& CreateSea(engine::World& world, float height) {
  engine::Object& sea = world.create("Sea");
  sea.set_position({0.0f, height, 0.0f});
  sea.add_component<WaterInterface>();
  auto& surface = sea.add_component<engine::render::WaterSurface>();
  sea.add_component<WaterMove>().material = surface.material;
  return sea;
}
