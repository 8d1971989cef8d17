#pragma once
// The systems a battle or menu needs that the program installs at start-up
// (InstallServices in app/run_game.cpp), in the same order, for test worlds. Input and the
// store stay with each fixture, which keeps references to them.
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/nav/nav.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "game/combat/weapons/combat_weapons.hpp"

inline void InstallGameSystems(engine::World& world) {
  world.emplace_service<engine::render::Toasts>();
  world.emplace_service<engine::Pointers>();
  world.emplace_service<engine::Tilt>();
  world.emplace_service<engine::render::UiFocus>();
  world.emplace_service<engine::render::LoadingScreen>(world);
  world.emplace_service<engine::Physics>(world);
  InstallCombatWeapons(world);
  world.emplace_service<engine::nav::Navigation>(world);
}
