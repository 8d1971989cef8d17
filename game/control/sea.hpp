#pragma once
// The sea of a battle scene: the flat water plane the boats float on (WaterInterface),
// drawn to the horizon, its texture scrolled by WaterMove.
#include "engine/core/core.hpp"

engine::Object& CreateSea(engine::World& world, float height = 0.0f);
