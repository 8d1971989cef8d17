#pragma once
// The battle's one analytics event: "Mode" with the mode played, when a battle begins.
#include "engine/core/world.hpp"

void ReportModeEvent(engine::World& world, int mode);
