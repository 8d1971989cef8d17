/*
 * Decides whether an interstitial may show at a break, from process-wide settings, the player's
 * stored switch and the time of the last one. Load fills the settings through Read; Allows then
 * checks the switch and the interval, which starts only when Shown is called.
 */
#include "game/ads/placement/ad_break_comfort.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/core.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/platform/prefs.hpp"
#include "game/state/pref_keys.hpp"

namespace {
constexpr const char* kFile = "settings/ad_breaks.json";
}

void AdBreakComfort::Load(const engine::World& world) {
  const auto* paths = world.service<engine::AppPaths>();
  if (!paths) return;
  std::vector<std::string> faults;
  Read(paths->content_dir, faults);
  for (const auto& fault : faults) engine::log_error(fault);
}

void AdBreakComfort::Read(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  engine::data::JsonReader reader(kFile, faults);
  auto doc = reader.parse_file(content_dir / kFile, {.max_bytes = 1 << 16});
  if (doc && !doc->is_object()) reader.fault("", "expected a JSON object");
  if (doc && doc->is_object()) {
    // Each setting is stored only if its own read succeeds, so a fault in one does not stop the
    // other from loading.
    bool off = interstitialsOff;
    double seconds = minimumSecondsBetweenInterstitials;
    if (reader.read(*doc, "", "interstitialsOff", off)) interstitialsOff = off;
    if (reader.read(*doc, "", "minimumSecondsBetweenInterstitials", seconds, {0.0, 86400.0}))
      minimumSecondsBetweenInterstitials = seconds;
  }
}

bool AdBreakComfort::SwitchedOff(const engine::World& world) {
  const auto* prefs = world.service<engine::Prefs>();
  if (prefs && prefs->has_key(pref_keys::InterstitialsOff)) return prefs->get_int(pref_keys::InterstitialsOff) != 0;
  return interstitialsOff;
}

bool AdBreakComfort::Allows(const engine::World& world) {
  if (SwitchedOff(world)) return false;
  // The first interstitial has no interval to wait for. With a minimum of 30 and the last shown at
  // 100, a time of 129 refuses and 130 allows.
  return !lastShownAt || world.time().unscaled_time - *lastShownAt >= minimumSecondsBetweenInterstitials;
}

void AdBreakComfort::Shown(const engine::World& world) { lastShownAt = world.time().unscaled_time; }
