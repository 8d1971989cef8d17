/*
 * Reports consent only if the world has a Prefs service whose PrivacyPolicy value is exactly 1.
 */
#include "game/ads/placement/ad_consent.hpp"

#include "engine/core/core.hpp"
#include "engine/platform/prefs.hpp"
#include "game/state/pref_keys.hpp"

bool AdvertsConsented(const engine::World& world) {
  const auto* prefs = world.service<engine::Prefs>();
  return prefs && prefs->get_int(pref_keys::PrivacyPolicy, 0) == 1;
}
