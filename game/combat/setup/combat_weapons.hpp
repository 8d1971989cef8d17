#pragma once
// Puts the weapon system into a world with hits relayed as the game's "ApplyDamage"
// (DamagePack of damage_message.hpp). The program installs it with its other systems; a
// second call changes nothing.
#include "engine/core/world.hpp"

void InstallCombatWeapons(engine::World& world);
