#pragma once
// The --dump-state file: JSON with every preference key and value, every GlobalConstant
// field, the active scene, the paths of active panels, the path and text of every active
// label, the path and position (0..1) of every active scroll view, and the name, tag and
// world position of every active object that has a tag.
#include <filesystem>
#include <string>

namespace engine {
class World;
}

std::string DumpState(const engine::World& world);
bool WriteStateDump(const engine::World& world, const std::filesystem::path& file);
