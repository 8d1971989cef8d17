#pragma once
// The autopilot (--autopilot): a bot that plays the player's boat in battle scenes through
// the same axes and buttons a player uses. It reads the briefing to its end, steers for the
// nearest live objective unit (or a reach point, else the nearest enemy), fires the guns
// when the bow points at it, missiles at ships in range, an air strike when several enemies
// are near, and a repair kit under 30 % health.
#include "engine/core/world.hpp"

void InstallAutopilot(engine::World& world);
