/*
 * Passes each read to Prefs::get_int_within with the fallback and range of its kind of value.
 */
#include "game/state/stored_values.hpp"

#include "engine/platform/prefs.hpp"
#include "game/state/pref_keys.hpp"

int32_t StoredCoins(const engine::Prefs& prefs) { return StoredCount(prefs, pref_keys::Coins); }

int32_t StoredCount(const engine::Prefs& prefs, std::string_view key) {
  return prefs.get_int_within(key, 0, 0, kStoredCountMax);
}

// A stored 5 is held to 1 and reads true; -2 is held to 0 and reads false.
bool StoredFlag(const engine::Prefs& prefs, std::string_view key) { return prefs.get_int_within(key, 0, 0, 1) == 1; }

int32_t StoredChoice(const engine::Prefs& prefs, std::string_view key, int32_t fallback, int32_t first, int32_t last) {
  return prefs.get_int_within(key, fallback, first, last);
}
