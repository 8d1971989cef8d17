#pragma once
// The systems every menu and battle scene runs on, installed in one order: systems run
// their frame phases in the order they are installed, so pointer input comes before the
// physics and navigation steps. The program (app/run_game.cpp) calls this between its own
// services (paths, input, the store, the platform) and the sound and renderer; test worlds
// call it too, so both run the same systems in the same order.
#include "engine/core/world.hpp"

void InstallGameSystems(engine::World& world);
