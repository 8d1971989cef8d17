/*
 * Registers the menu scenes first and the battle scenes after them.
 */
#include "app/scene_catalog.hpp"

#include "engine/core/core.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "game/menu/menu_scenes.hpp"

void RegisterScenes(engine::World& world) {
  RegisterMenuScenes(world);
  RegisterBattleScenes(world);
}
