#pragma once
// What combat tells the battle HUD: a consumable was spent (its counter shows the new count)
// or was asked for with none left (its offer opens). The HUD, GamePlay, implements it;
// Current() is the scene's HUD, null outside a battle.
#include <cstdint>

class BattleHud {
 public:
  enum class Consumable : int32_t { Missile, Help, Health };

  virtual ~BattleHud() = default;
  virtual void ConsumableSpent(Consumable consumable) = 0;
  virtual void OfferConsumable(Consumable consumable) = 0;

  static BattleHud* Current();
};
