/*
 * Sends the mode number as text, or nothing without an analytics service.
 */
#include "game/battle/battle_analytics.hpp"

#include <string>

#include "engine/platform/analytics.hpp"

void ReportModeEvent(engine::World& world, int mode) {
  if (auto* analytics = world.service<engine::Analytics>())
    analytics->custom_event("Mode", {{"Mode", std::to_string(mode)}});
}
