#pragma once
// The game's buttons on the keyboard, a gamepad and the touch screen, read from
// settings/input.json: {"keyboard": {key: button}, "gamepad": {pad button: button},
// "touchButtons": [{"button", "label"}]}. Keys and pad buttons go by SDL's names.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

// The bindings; faults ("file: json-path: message") are appended and what reads well is kept.
engine::InputBindings ReadInputBindings(const std::filesystem::path& content_dir, std::vector<std::string>& faults);
