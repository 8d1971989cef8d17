#pragma once
// Missiles and air strikes of a battle: the level's allotment first, then the stored ones
// the player bought or earned, each taken from the store the moment it is used.
#include <cstdint>

int32_t MissilesAvailable();
// Takes one missile; false when none is left.
bool SpendMissile();
int32_t AirStrikesAvailable();
bool SpendAirStrike();
