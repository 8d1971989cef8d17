/*
 * Turns an icon name into a sprite through a cache kept per world. The free function fetches the
 * installed cache, which answers a name it has seen at once and otherwise checks, reads, decodes
 * and stores it. A name is tried one time, whatever the outcome, because its entry is made before
 * anything can fail.
 */
#include "game/content/objective_icons.hpp"

#include "engine/platform/data_files.hpp"
#include "engine/platform/image_decode.hpp"

namespace {
constexpr float kIconPixelsPerUnit = 40.0f;
constexpr size_t kIconMaxBytes = size_t(1) << 20;
}  // namespace

bool IsObjectiveIconName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::filesystem::path ObjectiveIconFile(const std::filesystem::path& content_dir, std::string_view name) {
  return content_dir / "ui" / "icons" / (std::string(name) + ".png");
}

std::shared_ptr<const engine::Sprite> ObjectiveIcons::load(engine::World& world, std::string_view name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  // The empty entry made here is what later calls find after a failure, so a bad icon is neither
  // read nor logged again. Map entries do not move, which keeps the reference valid.
  std::shared_ptr<const engine::Sprite>& slot = sprites_[std::string(name)];
  const auto* paths = world.service<engine::AppPaths>();
  if (!paths || !IsObjectiveIconName(name)) return slot;
  const std::filesystem::path file = ObjectiveIconFile(paths->content_dir, name);
  std::string error;
  auto bytes = engine::read_all_bytes(file, kIconMaxBytes, error);
  auto image = bytes ? engine::decode_image(*bytes, error) : std::nullopt;
  if (!image) {
    engine::log_error(file.string() + ": not an icon: " + error);
    return slot;
  }
  slot = std::make_shared<const engine::Sprite>(engine::make_sprite(
      std::make_shared<const engine::Image>(std::move(*image)), {0.5f, 0.5f}, kIconPixelsPerUnit, std::string(name)));
  return slot;
}

std::shared_ptr<const engine::Sprite> LoadObjectiveIcon(engine::World& world, std::string_view name) {
  return world.installed<ObjectiveIcons>("ObjectiveIcons").load(world, name);
}
