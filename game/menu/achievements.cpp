/*
 * Raises the stored available flag while the claimed flag still reads 0; repeated calls change
 * nothing more.
 */
#include "game/menu/achievements.hpp"

#include "engine/platform/prefs.hpp"
#include "game/state/pref_keys.hpp"

void MakeAchievementAvailable(engine::Prefs& prefs, int index) {
  if (prefs.get_int(pref_keys::AchievementClaimed(index), 0) == 0)
    prefs.set_int(pref_keys::AchievementAvailable(index), 1);
}
