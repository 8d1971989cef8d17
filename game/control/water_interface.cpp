/*
 * Ignores the position asked for: moving the object moves the whole water level.
 */
#include "game/control/water_interface.hpp"

float WaterInterface::GetWaterHeightAtLocation(float, float) const { return object().position().y; }
