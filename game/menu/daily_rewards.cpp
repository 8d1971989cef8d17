/*
 * Turns a claimed calendar day into changes in the preference store and sets up the calendar
 * object that drives the panel. The grant only writes stored values; MainMenu calls it from its
 * prize subscription and then brings the open panels up to date.
 */
#include "game/menu/daily_rewards.hpp"

#include "engine/core/core.hpp"
#include "engine/packages/daily_prize/daily_prize.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/ui/ui.hpp"
#include "game/state/coins.hpp"
#include "game/state/modes.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/progress_warning.hpp"
#include "game/state/stored_values.hpp"

namespace {

constexpr int kBoatCount = 10;
constexpr int kDayTwoBoat = 6;
// Written with the two per-mode keys for the sake of older readers of the key.
constexpr int kAllLevelsUnlocked = 24;

// Adds to the total as stored now, not to a cached copy, so coins earned elsewhere in the menu are
// kept.
void AddStoredCoins(engine::Prefs& prefs, int64_t amount) {
  prefs.set_int(pref_keys::Coins, AddCoins(StoredCoins(prefs), amount));
}

}  // namespace

void GrantDailyPrize(engine::World& world, int32_t day) {
  auto* prefs = world.service<engine::Prefs>();
  if (!prefs) return;
  switch (day) {
    case 1: AddStoredCoins(*prefs, 1000); break;
    case 2: prefs->set_int(pref_keys::Vehicle(kDayTwoBoat), 1); break;
    case 3: AddStoredCoins(*prefs, 5000); break;
    case 4: prefs->set_int(pref_keys::CoinsMode, 1); break;
    case 5: AddStoredCoins(*prefs, 20000); break;
    case 6:
      // Boats already owned are simply flagged again, so this day is harmless to a player who has
      // some of them.
      for (int boat = 0; boat < kBoatCount; ++boat) prefs->set_int(pref_keys::Vehicle(boat), 1);
      break;
    case 7:
      AddStoredCoins(*prefs, 50000);
      prefs->set_int(pref_keys::LevelsUnlocked, kAllLevelsUnlocked);
      // Each mode with levels is raised to its own cap; modes without levels have no progress to
      // unlock and are skipped.
      for (const Mode& mode : kModes)
        if (mode.has_levels) prefs->set_int(mode.unlock_key, mode.unlock_cap);
      break;
    default: break;
  }
}

engine::daily_prize::DailyPrize& BindDailyPrizePanel(engine::Object& panel) {
  if (auto* look = panel.get_component<engine::ui::Panel>()) look->color = {0, 0, 0, 0.6f};
  auto& prize = panel.world().create("DailyPrize").add_component<engine::daily_prize::DailyPrize>();
  // The panel is assigned before bind_panel(), which has to know which panel to work on.
  prize.panel = &panel;
  engine::World* world = &panel.world();
  prize.on_not_saved = [world] { ShowProgressNotSaved(*world); };
  prize.bind_panel();
  return prize;
}
