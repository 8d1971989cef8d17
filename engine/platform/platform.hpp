#pragma once
// Platform services: the preference store and the data directory. Owns the files of the
// data directory; knows nothing of game rules, drawing or input.
// Game code reaches these services through the world (world.service<engine::Prefs>()).
#include "engine/platform/prefs.hpp"
