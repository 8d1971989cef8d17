#pragma once
// The game's four modes, in one table: the number "Mode" holds in the preference store (and
// the "Mode" analytics event reports), the battle scene, its level file, and for the modes
// with numbered levels the key that stores how far the player got and the last level
// that progress can reach. The stored numbers 0-3 are part of saved games: never renumber.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/state/pref_keys.hpp"

namespace engine {
class Prefs;
class World;
}  // namespace engine

enum class GameMode : int32_t { Career = 0, TimeAttack = 1, Free = 2, Cash = 3 };

struct Mode {
  GameMode id;
  std::string_view scene;
  std::string_view content_file;  // relative to the content folder
  bool has_levels;                // numbered levels unlocked one by one; else an open arena
  std::string_view unlock_key;    // empty without numbered levels
  int32_t unlock_cap;             // the last level index progress can reach

  int32_t number() const { return int32_t(id); }
};

inline constexpr std::array<Mode, 4> kModes{{
    {GameMode::Career, "CareerMode", "levels/career_mode.json", true, pref_keys::LevelsUnlockedCareer, 13},
    {GameMode::TimeAttack, "TimeAttack", "levels/time_attack.json", true, pref_keys::LevelsUnlockedTime, 14},
    {GameMode::Free, "FreeMode", "levels/free_mode.json", false, "", 0},
    {GameMode::Cash, "CashMode", "levels/cash_mode.json", false, "", 0},
}};

inline const Mode& ModeOf(GameMode id) { return kModes[size_t(id)]; }
// The mode with this stored number, or null when no mode has it.
const Mode* FindMode(int32_t number);
// The mode whose battle scene has this name, or null for any other scene.
const Mode* ModeOfScene(std::string_view scene);

// The number "Mode" holds in the world's preference store; 0 (career) without a store.
int32_t StoredModeNumber(const engine::World& world);
// The mode the world plays, or null when the stored number is no mode.
const Mode* CurrentMode(const engine::World& world);
bool IsCurrentMode(const engine::World& world, GameMode id);
// How far the player got in a mode with numbered levels, held to 0..unlock_cap (a value
// outside reads as the nearest end, after one warning naming the key).
int32_t StoredProgress(const engine::Prefs& prefs, const Mode& mode);
