#pragma once
// Every scene of the game, registered by name.
#include <string_view>

namespace engine {
class World;
}

inline constexpr std::string_view kStartScene = "Start";

void RegisterScenes(engine::World& world);
