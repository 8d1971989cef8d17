/*
 * Builds icon paths and turns cached files into sprites. A null from any step passes through to
 * the next, so callers test just the final sprite.
 */
#include "game/ads/promotion/promo_file_utils.hpp"

#include <string>

#include "engine/platform/platform.hpp"

namespace promo_files {

// Prefix "IconAds_" and index 2 give IconAds_2.png in dataDir.
std::filesystem::path IconPath(const std::filesystem::path& dataDir, const char* iconPrefix, int index) {
  return dataDir / (std::string(iconPrefix) + std::to_string(index) + ".png");
}

bool Exists(const std::filesystem::path& path) { return engine::file_exists(path); }

std::shared_ptr<const engine::Image> LoadImage(const std::filesystem::path& filePath) {
  if (!engine::file_exists(filePath)) return nullptr;
  // The size cap applies before decoding; a failed read ends as null, like an absent file.
  auto bytes = engine::read_all_bytes(filePath, kIconCacheMaxBytes);
  if (!bytes) return nullptr;
  auto image = engine::decode_image(*bytes);
  return image ? std::make_shared<const engine::Image>(std::move(*image)) : nullptr;
}

std::shared_ptr<const engine::Sprite> MakeSprite(const std::shared_ptr<const engine::Image>& image) {
  if (!image) return nullptr;
  auto copy = std::make_shared<const engine::Image>(*image);
  // At 40 pixels per unit, an image 120 pixels wide spans 3 units.
  return std::make_shared<const engine::Sprite>(engine::make_sprite(copy, {0.5f, 0.5f}, 40.0f));
}

}  // namespace promo_files
