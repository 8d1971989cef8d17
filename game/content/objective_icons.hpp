#pragma once
// The pictograms of the objective rows: content/ui/icons/<name>.png, decoded once per world.
// Names are plain words (lower-case letters, digits, '_') so that content never names a path.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/core.hpp"

bool IsObjectiveIconName(std::string_view name);
std::filesystem::path ObjectiveIconFile(const std::filesystem::path& content_dir, std::string_view name);

// The icons decoded so far, by name (a failed one is remembered as nullptr); a world service
// the program installs with its other systems.
class ObjectiveIcons {
 public:
  std::shared_ptr<const engine::Sprite> load(engine::World& world, std::string_view name);

 private:
  std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> sprites_;
};

// The icon's sprite from the installed ObjectiveIcons; nullptr (and one error line) when it
// is missing or not an image.
std::shared_ptr<const engine::Sprite> LoadObjectiveIcon(engine::World& world, std::string_view name);
