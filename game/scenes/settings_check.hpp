#pragma once
// The check of the settings files that are read field by field as the game runs
// (settings/platform.json, sound_manager.json, cross_promotion.json, menu.json,
// start_scene.json, input.json): each field the game reads has the kind and range it needs, and what a
// field names (a sound clip, an icon) is there. Faults are "file: json-path: message".
#include <filesystem>
#include <string>
#include <vector>

void CheckSettingsFiles(const std::filesystem::path& content_dir, std::vector<std::string>& faults);
