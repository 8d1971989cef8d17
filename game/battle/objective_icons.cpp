/*
 * Turns an icon name into a sprite, reading and decoding its file at most once per world. A lookup
 * goes to a cache kept as a world service first, then through the name check, the path and the
 * decoder. Successes and failures both end in the cache, so a repeated name does not touch the
 * disk again.
 */
#include "game/battle/objective_icons.hpp"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/platform/image_decode.hpp"

namespace {
constexpr float kIconPixelsPerUnit = 40.0f;

// Decoded icons of one world, by name (a failed one is remembered as nullptr).
struct ObjectiveIconCache {
  // The transparent comparator lets find take a string_view without building a std::string.
  std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> sprites;
};
}  // namespace

// "oil_rig2" passes, while "Oil", "../x" and the empty name fail: no dot or separator can reach
// the path.
bool IsObjectiveIconName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::filesystem::path ObjectiveIconFile(const std::filesystem::path& content_dir, std::string_view name) {
  return content_dir / "ui" / "icons" / (std::string(name) + ".png");
}

std::shared_ptr<const engine::Sprite> LoadObjectiveIcon(engine::World& world, std::string_view name) {
  auto* cache = world.service<ObjectiveIconCache>();
  if (!cache) cache = &world.emplace_service<ObjectiveIconCache>();
  if (auto it = cache->sprites.find(name); it != cache->sprites.end()) return it->second;
  // This inserts a null entry before anything can fail, so every early return below leaves the
  // failure remembered.
  std::shared_ptr<const engine::Sprite>& slot = cache->sprites[std::string(name)];
  const auto* paths = world.service<engine::AppPaths>();
  if (!paths || !IsObjectiveIconName(name)) return slot;
  const std::filesystem::path file = ObjectiveIconFile(paths->content_dir, name);
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto image = engine::decode_image(bytes, &error);
  if (!image) {
    // Stream buffer iterators leave the stream's state alone, so a false stream here means that
    // the file did not open.
    engine::log_error(file.string() + ": not an icon: " + (in ? error : "cannot be read"));
    return slot;
  }
  slot = std::make_shared<const engine::Sprite>(engine::make_sprite(
      std::make_shared<const engine::Image>(std::move(*image)), {0.5f, 0.5f}, kIconPixelsPerUnit, std::string(name)));
  return slot;
}
