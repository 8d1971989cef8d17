/*
 * Counts what is left of a consumable and takes one, through two helpers shared by three pairs of
 * public functions. stored reads a GameData getter, while spend lowers the GlobalConstant count
 * first and turns to GameData once that is used up. Negative counts are raised to zero before
 * adding, so one cannot eat into the other.
 */
#include "game/combat/weapons/battle_consumables.hpp"

#include <algorithm>

#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"

namespace {

int32_t stored(int32_t (GameData::*get)() const) {
  const GameData* data = GameData::Instance.get();
  return data ? std::max<int32_t>((data->*get)(), 0) : 0;
}

bool spend(int32_t& allotment, int32_t (GameData::*get)() const, void (GameData::*set)(int32_t)) {
  if (allotment > 0) {
    allotment -= 1;
    return true;
  }
  GameData* data = GameData::Instance.get();
  if (!data) return false;
  // With an allotment of 1 and 1 stored, two calls succeed and the third returns false.
  int32_t left = (data->*get)();
  if (left <= 0) return false;
  (data->*set)(left - 1);
  return true;
}

}  // namespace

int32_t MissilesAvailable() { return std::max<int32_t>(GlobalConstant::missileAmmo, 0) + stored(&GameData::GetMissileAmmo); }

bool SpendMissile() { return spend(GlobalConstant::missileAmmo, &GameData::GetMissileAmmo, &GameData::SetMissileAmmo); }

int32_t AirStrikesAvailable() { return std::max<int32_t>(GlobalConstant::helpCount, 0) + stored(&GameData::GetHelpChance); }

bool SpendAirStrike() { return spend(GlobalConstant::helpCount, &GameData::GetHelpChance, &GameData::SetHelpChance); }

int32_t RepairKitsAvailable() { return std::max<int32_t>(GlobalConstant::healthKit, 0) + stored(&GameData::GetHealthKit); }

bool SpendRepairKit() { return spend(GlobalConstant::healthKit, &GameData::GetHealthKit, &GameData::SetHealthKit); }
