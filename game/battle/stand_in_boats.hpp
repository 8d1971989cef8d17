#pragma once
// Player boats for the battle scenes: plain hulls tagged "Player" with the boat's hit
// points, registered under each boat template name that nothing else has registered.
#include <string>
#include <vector>

#include "engine/core/world.hpp"

void RegisterStandInBoats(engine::World& world, const std::vector<std::string>& names);
