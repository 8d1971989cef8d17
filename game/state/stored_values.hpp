#pragma once
// Reads of stored values held to the range each kind of key can take, so that a damaged
// or hand-edited store shows the nearest valid value (one warning naming the key) and no
// arithmetic on what was read can overflow.
#include <cstdint>
#include <limits>
#include <string_view>

namespace engine {
class Prefs;
}

inline constexpr int32_t kStoredCountMax = std::numeric_limits<int32_t>::max();

// Coins: 0 and up.
int32_t StoredCoins(const engine::Prefs& prefs);
// A count of owned goods or of things done (missiles, kits, battles won): 0 and up.
int32_t StoredCount(const engine::Prefs& prefs, std::string_view key);
// A switch stored as 0 or 1 (a boat owned, an achievement claimed); other values read as
// the nearest of the two.
bool StoredFlag(const engine::Prefs& prefs, std::string_view key);
// A choice among first..last (a quality level, a control scheme), `fallback` when absent.
int32_t StoredChoice(const engine::Prefs& prefs, std::string_view key, int32_t fallback, int32_t first, int32_t last);
