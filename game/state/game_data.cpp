/*
 * Passes each value straight to and from the preference store and keeps no copy, so a getter sees
 * the latest write, whoever made it. Setters store what they are given without a range check.
 */
#include "game/state/game_data.hpp"

#include <cassert>

#include "engine/platform/prefs.hpp"
#include "game/state/pref_keys.hpp"

void GameData::awake() {
  object().keep_across_scenes();
  // The first one to awake holds Instance; a later one still works but doesn't replace it.
  if (!Instance) Instance = this;
}

// The store must be installed before any accessor runs; the assert checks this only in builds
// without NDEBUG.
engine::Prefs& GameData::prefs() const {
  engine::Prefs* store = world().service<engine::Prefs>();
  assert(store && "the preference store is a service of every world that runs the game");
  return *store;
}

// The second argument is the value for a player who has nothing stored yet.
int32_t GameData::GetHealthKit() const { return prefs().get_int(pref_keys::healthKit, pref_keys::kHealthKitDefault); }
void GameData::SetHealthKit(int32_t kit) { prefs().set_int(pref_keys::healthKit, kit); }
int32_t GameData::GetMissileAmmo() const { return prefs().get_int(pref_keys::missileAmmo, 0); }
void GameData::SetMissileAmmo(int32_t num) { prefs().set_int(pref_keys::missileAmmo, num); }
int32_t GameData::GetHelpChance() const { return prefs().get_int(pref_keys::HelpChance, 0); }
void GameData::SetHelpChance(int32_t num) { prefs().set_int(pref_keys::HelpChance, num); }
float GameData::GetVolum() const { return prefs().get_float(pref_keys::SoundVolume, pref_keys::kSoundVolumeDefault); }
void GameData::SetVolum(float num) { prefs().set_float(pref_keys::SoundVolume, num); }
int32_t GameData::GetCareerModeLevel() const { return prefs().get_int(pref_keys::LevelsUnlockedCareer, 0); }
void GameData::SetCareerModeLevel(int32_t num) { prefs().set_int(pref_keys::LevelsUnlockedCareer, num); }
int32_t GameData::GetTimeModeLevel() const { return prefs().get_int(pref_keys::LevelsUnlockedTime, 0); }
void GameData::SetTimeModeLevel(int32_t num) { prefs().set_int(pref_keys::LevelsUnlockedTime, num); }
