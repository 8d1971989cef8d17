#include "game/combat/weapons/air_craft_controller.hpp"

void AirCraftController::start() {
  start_routine(Flight());
  object().destroy(attackTime);
}

engine::Routine AirCraftController::Flight() {
  // Moves once per resume: at frame rates above 50 it covers less than `speed` a second.
  while (true) {
    engine::Object& craft = object();
    craft.set_position(craft.position() + craft.forward() * (speed * time().delta_time));
    co_await engine::wait_seconds(0.02);
  }
}
