#pragma once
// The player's notice that progress lives in memory only: shown when the game starts
// without a usable store and again each time a payout could not be written.
#include "engine/core/world.hpp"

inline constexpr const char* kProgressNotSavedToast = "Progress cannot be saved: it is kept only until the game closes";

void ShowProgressNotSaved(engine::World& world);
