#pragma once
// The tags weapons aim by: the player's boat, the ship a protected level makes the player
// guard, and live enemies; a wreck is never a target. Enemy guns and mines go for either of
// the player's side.
#include <string>
#include <vector>

#include "engine/core/tag.hpp"

namespace target_tags {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kProtected = "Protected";
inline constexpr const char* kEnemy = "Enemy";
inline constexpr const char* kDead = "Dead";

// Their interned ids, for per-frame checks and searches.
inline const engine::TagId kPlayerId = engine::intern_tag(kPlayer);
inline const engine::TagId kEnemyId = engine::intern_tag(kEnemy);

// What enemy turrets and mines take as targets. A turret keeps the nearest object of the
// later tag it finds, so one in reach of the protected ship goes for the ship.
inline std::vector<std::string> PlayerSide() { return {kPlayer, kProtected}; }

}  // namespace target_tags
