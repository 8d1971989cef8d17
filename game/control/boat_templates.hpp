#pragma once
// The player's boats as spawnable templates, read from content/boats/player_boats.json: a
// floating, driven hull (buoyancy, engines, rudder, thrusters, ship controller with its input
// record), its hit points and repair kits, and a camera rig. Spawn them by name through the
// world's template registry.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

// Registers every valid boat of the content folder (engine::AppPaths) by its name and returns
// the names in file order, after loading the looks. Faults are logged; a broken boat is left
// out, the others still load.
std::vector<std::string> RegisterBoatTemplates(engine::World& world);
// The same from the given content folder, whose looks are loaded already; each fault as
// "file: path: message" in `faults`.
std::vector<std::string> RegisterBoatTemplates(engine::World& world, const std::filesystem::path& content_dir,
                                               std::vector<std::string>& faults);
