#pragma once
// Unit templates from content/units/units.json: every destructible enemy or escort kind a
// level places, each with its hit points, death and kill reporting, wreck behaviour and
// minimap marker, plus the short-lived effect objects their deaths spawn.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

// Registers every valid record as a template; each fault is appended as
// "file: json-path: message". Returns the number of faults added.
int RegisterUnitTemplates(engine::World& world, const std::filesystem::path& content_dir,
                          std::vector<std::string>& faults);
