/*
 * Turns reported deaths into counts, cash and the battle's outcome. KillCounter finds the kind's
 * counter, raises it for matching objectives and compares it with their targets; results leave as
 * flags and cash in GlobalConstant. The objectives come from the level handler, so without one
 * only cash-mode reports have an effect.
 */
#include "game/battle/target_kill_manager.hpp"

#include "game/battle/level_handler.hpp"
#include "game/state/global_constant.hpp"

namespace {
constexpr int32_t kCashPerKill = 10;
}

BattleReferee* BattleReferee::Current() { return TargetKillManager::Instance.get(); }

void TargetKillManager::on_enable() {
  // The first component enabled keeps the role while it lives; a later one does not replace it.
  if (!Instance) Instance = this;
}

void TargetKillManager::start() {
  // The protected ship's objective is a loss condition, so it counts as complete from the start.
  if (const LevelData* level = LevelHandler::Current(); level && level->isProtectedLevel) totalKilllTypeComplete = 1;
}

// KillCounter ignores a kind that gets nullptr here, and deals with CashMode before it asks.
int32_t* TargetKillManager::CounterFor(KillObjectType kind) {
  switch (kind) {
    case KillObjectType::CostalGun: return &CostalGun_TotalKill;
    case KillObjectType::Crusir: return &Crusir_TotalKill;
    case KillObjectType::Oil: return &Oil_TotalKill;
    case KillObjectType::Tank: return &Tank_TotalKill;
    case KillObjectType::BattleShip: return &BattleShip_TotalKill;
    case KillObjectType::Unit: return &Unit_TotalKill;
    case KillObjectType::Submarine: return &Submarine_TotalKill;
    case KillObjectType::Bismark: return &Bismark_TotalKill;
    case KillObjectType::TransportShip: return &TransportShip_TotalKill;
    case KillObjectType::ProtectedShip: return &Protected_TotalKill;
    case KillObjectType::SmallShip: return &smalShip;
    case KillObjectType::None:
    case KillObjectType::ReachPoint:
    case KillObjectType::CashMode: return nullptr;
  }
  return nullptr;
}

// The test is >= so that the answer stays true when further losses pass the target. An objective
// with a target of zero or less cannot be lost.
bool TargetKillManager::ProtectedShipLost() const {
  if (!LevelHandler::Instance) return false;
  for (const auto& objective : LevelHandler::Instance->targetKillData)
    if (objective.targetType == KillObjectType::ProtectedShip && objective.targetKill > 0 &&
        Protected_TotalKill >= objective.targetKill)
      return true;
  return false;
}

void TargetKillManager::KillCounter(KillObjectType killObjectType) {
  if (killObjectType == KillObjectType::CashMode) {
    GlobalConstant::cashModeCash += kCashPerKill;
    return;
  }
  int32_t* counter = CounterFor(killObjectType);
  if (!counter || !LevelHandler::Instance) return;
  const LevelData* level = LevelHandler::Current();
  const size_t objective_count = level ? level->targetKillData.size() : 0;

  // Every matching objective advances the counter: a kind listed twice counts twice a kill.
  for (const auto& objective : LevelHandler::Instance->targetKillData) {
    if (objective.targetType != killObjectType) continue;
    *counter += 1;
    if (killObjectType == KillObjectType::ProtectedShip) {
      if (*counter == objective.targetKill) GlobalConstant::isGameOver = true;
      // A lost protected ship skips the completed total, so it cannot raise victory.
      continue;
    }
    // Equality makes the objective complete once: for a kind listed once with a target of 3, the
    // third kill adds one and the fourth adds nothing.
    if (*counter == objective.targetKill) totalKilllTypeComplete += 1;
    // In a protected level the total starts at 1, so with three objectives two completed kill
    // goals bring victory.
    if (size_t(totalKilllTypeComplete) == objective_count) GlobalConstant::isGameSuccess = true;
  }
}
