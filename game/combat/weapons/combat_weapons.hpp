#pragma once
// Puts the weapon system into a world with hits relayed as the game's "ApplyDamage"
// (DamagePack of damage_message.hpp). Every component that fires calls it; it is idempotent.
#include "engine/core/world.hpp"

void InstallCombatWeapons(engine::World& world);
