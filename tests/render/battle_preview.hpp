#pragma once
// A battle-like scene built from engine parts and the game's looks (sea, sky, islands, every unit kind,
// the player's boat with its camera rig, HUD, pause panel, minimap, touch controls), for
// the screenshot tests and the render benchmark.
#include "engine/core/core.hpp"

namespace preview {

inline constexpr const char* kScene = "Preview";

// Registers the scene under kScene. The HUD's "btnPause" shows "pausePanel" and stops
// time; "btnResume" hides it again.
void register_scene(engine::World& world);

}  // namespace preview
