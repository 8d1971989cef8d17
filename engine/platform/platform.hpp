#pragma once
// Platform services: the preference store, files of the data directory and analytics
// events. Owns what the game keeps on disk; knows nothing of game rules, drawing or input.
// Game code reaches these services through the world (world.service<engine::Prefs>()).
#include "engine/platform/analytics.hpp"
#include "engine/platform/data_files.hpp"
#include "engine/platform/prefs.hpp"
