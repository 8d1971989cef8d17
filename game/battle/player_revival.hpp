#pragma once
// What the battle HUD needs of the player's boat to offer and grant a continue after a
// defeat: whether it has sunk, and putting it back afloat. The player's health component
// implements it, so the battle need not know combat.
class PlayerRevival {
 public:
  virtual ~PlayerRevival() = default;
  virtual bool Sunk() const = 0;
  // Puts a sunk boat back afloat; does nothing to a boat that has not sunk.
  virtual void Revive() = 0;
};
