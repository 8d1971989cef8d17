#pragma once
// What combat tells the battle HUD: a consumable was spent (its counter shows the new count)
// or was asked for with none left (its offer opens); and what an advert's call to action asks
// of it before taking the player elsewhere. The HUD, GamePlay, implements it; Current() is
// the scene's HUD, null outside a battle.
#include <cstdint>
#include <functional>

class BattleHud {
 public:
  enum class Consumable : int32_t { Missile, Help, Health };

  virtual ~BattleHud() = default;
  virtual void ConsumableSpent(Consumable consumable) = 0;
  virtual void OfferConsumable(Consumable consumable) = 0;
  // An advert's call to action would leave the battle: `leave` runs only once the player
  // agrees, or once the battle's result is on screen.
  virtual void AskToLeave(std::function<void()> leave) = 0;
  // Whether the pause now on screen came with that question rather than from the player's
  // pause button: its break shows no advert on top of the one just tapped.
  virtual bool PausedForAdvert() const = 0;

  static BattleHud* Current();
};
