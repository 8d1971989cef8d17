#pragma once
// Templates of the things a level places besides units: the goal buoy ("ReachPoint"), the
// drifting sea mine ("SeaMine") and the money pickup ("Coins"), from units/pickups.json.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/core.hpp"

// Faults are appended as "file: json-path: message".
void RegisterPickupTemplates(engine::World& world, const std::filesystem::path& content_dir,
                             std::vector<std::string>& faults);
