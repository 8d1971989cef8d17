/*
 * Registers the menu and battle scenes with a world, and stores the number of the mode a scene
 * belongs to, if it has one.
 */
#include "app/scene_catalog.hpp"

#include "engine/core/core.hpp"
#include "engine/platform/prefs.hpp"
#include "game/menu/menu_scenes.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "game/state/modes.hpp"

void RegisterScenes(engine::World& world) {
  RegisterMenuScenes(world);
  RegisterBattleScenes(world);
}

void StoreModeOfScene(engine::World& world, std::string_view scene) {
  const Mode* mode = ModeOfScene(scene);
  auto* prefs = world.service<engine::Prefs>();
  if (mode && prefs) prefs->set_int(pref_keys::Mode, mode->number());
}
