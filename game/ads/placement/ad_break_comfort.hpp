#pragma once
// Comfort settings for the interstitials at the game's breaks, both off by default so the
// breaks behave as designed: a switch that turns them off, and a minimum interval in
// seconds between two of them (0: none). The maintainer's defaults are
// content/settings/ad_breaks.json; the player's switch in the Settings panel is stored
// under "InterstitialsOff" and wins over the default once set.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/process_resets.hpp"

namespace engine {
class World;
}

struct AdBreakComfort {
  inline static bool interstitialsOff = false;
  inline static double minimumSecondsBetweenInterstitials = 0.0;
  inline static std::optional<double> lastShownAt;  // the world's unscaled seconds

  // Reads the maintainer's defaults; a missing or faulty file is logged and keeps them as
  // they were.
  static void Load(const engine::World& world);
  // The same read, its faults appended ("file: json-path: message"), for --check-content.
  static void Read(const std::filesystem::path& content_dir, std::vector<std::string>& faults);
  static bool SwitchedOff(const engine::World& world);
  // False while the minimum interval since the last interstitial has not passed.
  static bool Allows(const engine::World& world);
  static void Shown(const engine::World& world);
};

inline const bool kAdBreakComfortResets = engine::register_process_reset([] {
  AdBreakComfort::interstitialsOff = false;
  AdBreakComfort::minimumSecondsBetweenInterstitials = 0.0;
  AdBreakComfort::lastShownAt.reset();
});
