#pragma once
// The pictograms of the objective rows: content/ui/icons/<name>.png, decoded once per world.
// Names are plain words (lower-case letters, digits, '_') so that content never names a path.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/core.hpp"

bool IsObjectiveIconName(std::string_view name);
std::filesystem::path ObjectiveIconFile(const std::filesystem::path& content_dir, std::string_view name);
// The icon's sprite; nullptr (and one error line) when it is missing or not an image.
std::shared_ptr<const engine::Sprite> LoadObjectiveIcon(engine::World& world, std::string_view name);
