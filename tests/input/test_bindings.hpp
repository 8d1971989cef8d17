#pragma once
// The game's shipped bindings, written out for tests of the engine's input sources.
#include "engine/input/input.hpp"

inline engine::InputBindings TestBindings() {
  engine::InputBindings bindings;
  bindings.keys = {{"Space", "Fire1"}, {"F", "Fire2"}, {"R", "HelpCraft"}, {"H", "HealthKit"}};
  bindings.gamepad = {{"a", "Fire1"}, {"b", "Fire2"}, {"x", "HelpCraft"}, {"y", "HealthKit"}};
  bindings.touch = {{"Fire1", "FIRE"}, {"Fire2", "MISSILE"}, {"HelpCraft", "AIR"}, {"HealthKit", "REPAIR"}};
  return bindings;
}
