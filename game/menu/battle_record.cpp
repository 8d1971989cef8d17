#include "game/menu/battle_record.hpp"

#include "engine/platform/prefs.hpp"
#include "game/state/coins.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/stored_values.hpp"

namespace {

void Add(engine::Prefs& prefs, std::string_view key, int64_t amount) {
  if (amount > 0) prefs.set_int(key, AddCoins(StoredCount(prefs, key), amount));
}

}  // namespace

void BattleRecorder::scene_loaded(engine::World& world) {
  auto* prefs = world.service<engine::Prefs>();
  const Mode* battle = ModeOfScene(last_scene_);
  if (prefs && battle) {
    // The counters of one battle are added together, under the store's lock.
    engine::Prefs::Transaction record(*prefs);
    Add(*prefs, pref_keys::BattlesWon, GlobalConstant::isGameSuccess ? 1 : 0);
    Add(*prefs, pref_keys::CashModeBattles, battle->id == GameMode::Cash ? 1 : 0);
    // The kill counter runs for the whole program: only what this battle added counts.
    Add(*prefs, pref_keys::UnitsDestroyed, int64_t(GlobalConstant::TotalKill) - kills_seen_);
    record.commit();
  }
  last_scene_ = world.scene_name();
  kills_seen_ = GlobalConstant::TotalKill;
}

void InstallBattleRecorder(engine::World& world) {
  if (!world.service<BattleRecorder>()) world.emplace_service<BattleRecorder>();
}
