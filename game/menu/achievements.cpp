/*
 * Raises the stored "available" flag of one achievement, leaving the store untouched when that
 * flag or the claimed one is already set.
 */
#include "game/menu/achievements.hpp"

#include "engine/platform/prefs.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/stored_values.hpp"

void MakeAchievementAvailable(engine::Prefs& prefs, int index) {
  if (!StoredFlag(prefs, pref_keys::AchievementClaimed(index)) &&
      !StoredFlag(prefs, pref_keys::AchievementAvailable(index)))
    prefs.set_int(pref_keys::AchievementAvailable(index), 1);
}
