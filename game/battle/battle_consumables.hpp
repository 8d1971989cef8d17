#pragma once
// Missiles, air strikes and repair kits of a battle: the battle's own allotment first, then
// the stored ones the player bought or earned, each taken from the store the moment it is
// used. The HUD shows what is available: allotment left plus stored.
#include <cstdint>

int32_t MissilesAvailable();
// Takes one missile; false when none is left.
bool SpendMissile();
int32_t AirStrikesAvailable();
bool SpendAirStrike();
int32_t RepairKitsAvailable();
bool SpendRepairKit();
