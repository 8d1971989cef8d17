/*
 * Counts and spends three kinds of battle supplies through shared helpers. Each public pair binds
 * one allotment in GlobalConstant to its stored count in GameData; counting adds the two, while
 * spending drains the allotment before it touches the store. Without a GameData instance the
 * stored share counts as zero.
 */
#include "game/battle/battle_consumables.hpp"

#include <algorithm>

#include "engine/platform/prefs.hpp"
#include "game/state/coins.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"

namespace {

int32_t stored(int32_t (GameData::*get)() const) {
  const GameData* data = GameData::Instance.get();
  return data ? std::max<int32_t>((data->*get)(), 0) : 0;
}

// The allotment left plus the stored count, held to the 32-bit range.
int32_t available(int32_t allotment, int32_t (GameData::*get)() const) {
  // Each side is floored at zero first, so an allotment of -2 with 5 stored gives 5, not 3.
  return AddCoins(std::max<int32_t>(allotment, 0), stored(get));
}

bool spend(int32_t& allotment, int32_t (GameData::*get)() const, void (GameData::*set)(int32_t)) {
  if (allotment > 0) {
    allotment -= 1;
    return true;
  }
  GameData* data = GameData::Instance.get();
  engine::Prefs* prefs = data ? data->world().service<engine::Prefs>() : nullptr;
  if (!prefs) return false;
  // Another game on the same folder may spend from the same store: read and take at once.
  engine::Prefs::Transaction take(*prefs);
  // Read after the transaction opens, so the count tested is the one lowered; an empty stock
  // returns without a commit.
  int32_t left = (data->*get)();
  if (left <= 0) return false;
  (data->*set)(left - 1);
  take.commit();
  return true;
}

}  // namespace

int32_t MissilesAvailable() { return available(GlobalConstant::missileAmmo, &GameData::GetMissileAmmo); }

bool SpendMissile() { return spend(GlobalConstant::missileAmmo, &GameData::GetMissileAmmo, &GameData::SetMissileAmmo); }

int32_t AirStrikesAvailable() { return available(GlobalConstant::helpCount, &GameData::GetHelpChance); }

bool SpendAirStrike() { return spend(GlobalConstant::helpCount, &GameData::GetHelpChance, &GameData::SetHelpChance); }

int32_t RepairKitsAvailable() { return available(GlobalConstant::healthKit, &GameData::GetHealthKit); }

bool SpendRepairKit() { return spend(GlobalConstant::healthKit, &GameData::GetHealthKit, &GameData::SetHealthKit); }
