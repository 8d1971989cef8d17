/*
 * Finds a mode by a linear search of kModes, by stored number or scene name, and reads the store
 * to tell which one is current.
 */
#include "game/state/modes.hpp"

#include "engine/core/world.hpp"
#include "engine/platform/prefs.hpp"

const Mode* FindMode(int32_t number) {
  for (const Mode& mode : kModes)
    if (mode.number() == number) return &mode;
  return nullptr;
}

const Mode* ModeOfScene(std::string_view scene) {
  for (const Mode& mode : kModes)
    if (mode.scene == scene) return &mode;
  return nullptr;
}

int32_t StoredModeNumber(const engine::World& world) {
  const engine::Prefs* prefs = world.service<engine::Prefs>();
  return prefs ? prefs->get_int(pref_keys::Mode, 0) : 0;
}

const Mode* CurrentMode(const engine::World& world) { return FindMode(StoredModeNumber(world)); }

// A stored 7 is no mode, so this is false for every id.
bool IsCurrentMode(const engine::World& world, GameMode id) {
  const Mode* mode = CurrentMode(world);
  return mode && mode->id == id;
}

int32_t StoredProgress(const engine::Prefs& prefs, const Mode& mode) {
  // Modes without levels have an empty key, so the store is not asked.
  return mode.has_levels ? prefs.get_int_within(mode.unlock_key, 0, 0, mode.unlock_cap) : 0;
}
