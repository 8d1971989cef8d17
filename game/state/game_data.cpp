/*
 * Maps each getter and setter to a preference key through prefs(), keeping no copy of the values.
 * Counts and levels are held to their range on reading, not on writing; the volume is passed
 * through as it is, both ways.
 */
#include "game/state/game_data.hpp"

#include <cassert>

#include "engine/platform/prefs.hpp"
#include "game/state/modes.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/stored_values.hpp"

// The first to awake takes Instance; while it is set, a later GameData leaves it alone.
void GameData::awake() {
  object().keep_across_scenes();
  if (!Instance) Instance = this;
}

engine::Prefs& GameData::prefs() const {
  engine::Prefs* store = world().service<engine::Prefs>();
  // The store must be registered with the world before the first accessor call.
  assert(store && "the preference store is a service of every world that runs the game");
  return *store;
}

int32_t GameData::GetHealthKit() const { return StoredCount(prefs(), pref_keys::healthKit); }
void GameData::SetHealthKit(int32_t kit) { prefs().set_int(pref_keys::healthKit, kit); }
int32_t GameData::GetMissileAmmo() const { return StoredCount(prefs(), pref_keys::missileAmmo); }
void GameData::SetMissileAmmo(int32_t num) { prefs().set_int(pref_keys::missileAmmo, num); }
int32_t GameData::GetHelpChance() const { return StoredCount(prefs(), pref_keys::HelpChance); }
void GameData::SetHelpChance(int32_t num) { prefs().set_int(pref_keys::HelpChance, num); }
float GameData::GetVolum() const { return prefs().get_float(pref_keys::SoundVolume, pref_keys::kSoundVolumeDefault); }
void GameData::SetVolum(float num) { prefs().set_float(pref_keys::SoundVolume, num); }
int32_t GameData::GetCareerModeLevel() const { return StoredProgress(prefs(), ModeOf(GameMode::Career)); }
// Stored as given: 20 is written as 20 and reads back as 13, career's unlock_cap.
void GameData::SetCareerModeLevel(int32_t num) { prefs().set_int(pref_keys::LevelsUnlockedCareer, num); }
int32_t GameData::GetTimeModeLevel() const { return StoredProgress(prefs(), ModeOf(GameMode::TimeAttack)); }
void GameData::SetTimeModeLevel(int32_t num) { prefs().set_int(pref_keys::LevelsUnlockedTime, num); }
