/*
 * Fills a world with the services shared by menus and battles, some placed directly and some
 * through install helpers, a few of them taking the world itself as they are built.
 */
#include "game/scenes/game_systems.hpp"

#include "engine/input/input.hpp"
#include "engine/nav/nav.hpp"
#include "engine/packages/boat/boat.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "game/combat/setup/combat_weapons.hpp"
#include "game/content/objective_icons.hpp"
#include "game/content/ui_art.hpp"
#include "game/menu/battle_record.hpp"

void InstallGameSystems(engine::World& world) {
  world.emplace_service<engine::ui::Toasts>();
  world.emplace_service<engine::Pointers>();
  world.emplace_service<engine::Tilt>();
  world.emplace_service<engine::UiFocus>();
  world.emplace_service<engine::render::LoadingScreen>(world);
  world.emplace_service<engine::Physics>(world);
  // A helper call holds its place in the sequence like the direct lines, so moving it also moves
  // whatever it installs.
  InstallCombatWeapons(world);
  world.emplace_service<engine::nav::Navigation>();
  world.emplace_service<engine::WaterLookup>();
  world.emplace_service<ObjectiveIcons>();
  InstallUiArt(world);
  InstallBattleRecorder(world);
}
