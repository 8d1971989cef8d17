#pragma once
// Every scene of the game, registered by name.
#include <string_view>

namespace engine {
class World;
}

inline constexpr std::string_view kStartScene = "Start";

void RegisterScenes(engine::World& world);

// A battle scene started by name (the command line, a replay) plays the mode it belongs to,
// as the menu's mode button would have stored it; any other scene leaves "Mode" alone.
void StoreModeOfScene(engine::World& world, std::string_view scene);
