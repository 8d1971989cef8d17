#pragma once
// The cache files of a cross-promotion handler in the data directory: the descriptor
// (a fixed name) and icon i (prefix + i + ".png"). Nothing from a descriptor ever becomes
// part of a path. Each handler's file class is PromoFileUtils with its own two names.
#include <cstddef>
#include <filesystem>
#include <memory>

#include "engine/core/image.hpp"

namespace promo_files {

// The caps of the cache files, those of the downloads they were written from
// (settings/platform.json's text_max_bytes and bytes_max_bytes as shipped).
inline constexpr size_t kDescriptorCacheMaxBytes = size_t(1) << 20;
inline constexpr size_t kIconCacheMaxBytes = size_t(4) << 20;

std::filesystem::path IconPath(const std::filesystem::path& dataDir, const char* iconPrefix, int index);
bool Exists(const std::filesystem::path& path);
// The decoded image of a file; nothing when the file is absent or is not an image.
std::shared_ptr<const engine::Image> LoadImage(const std::filesystem::path& filePath);
// A sprite over a copy of the image: pivot at the centre, 40 pixels per unit.
std::shared_ptr<const engine::Sprite> MakeSprite(const std::shared_ptr<const engine::Image>& image);

}  // namespace promo_files

template <class Names>
struct PromoFileUtils {
  static std::filesystem::path GetSettingsFilePath(const std::filesystem::path& dataDir) {
    return dataDir / Names::MORE_APPS_FILENAME;
  }
  static bool ConfigFileExists(const std::filesystem::path& dataDir) {
    return promo_files::Exists(GetSettingsFilePath(dataDir));
  }
  static std::filesystem::path GetImagePath(const std::filesystem::path& dataDir, int index) {
    return promo_files::IconPath(dataDir, Names::ICON_PREFIX, index);
  }
  static std::shared_ptr<const engine::Image> LoadPNG(const std::filesystem::path& filePath) {
    return promo_files::LoadImage(filePath);
  }
  static std::shared_ptr<const engine::Sprite> SpriteFromTex2d(const std::shared_ptr<const engine::Image>& image) {
    return promo_files::MakeSprite(image);
  }
  static std::shared_ptr<const engine::Sprite> GetSprite(const std::filesystem::path& dataDir, int index) {
    return SpriteFromTex2d(LoadPNG(GetImagePath(dataDir, index)));
  }
};

struct SelfCrossPromoUtils : PromoFileUtils<SelfCrossPromoUtils> {
  static constexpr const char* MORE_APPS_FILENAME = "Corvane_SelfCrossPromo.json";
  static constexpr const char* ICON_PREFIX = "SelfCrossPromo_";
};
struct GameLink2Utils : PromoFileUtils<GameLink2Utils> {
  static constexpr const char* MORE_APPS_FILENAME = "GameLink2_NativeAds.json";
  static constexpr const char* ICON_PREFIX = "Gamelink2NativeAds_";
};
struct GameLink3Utils : PromoFileUtils<GameLink3Utils> {
  static constexpr const char* MORE_APPS_FILENAME = "GameLink3_NativeAds.json";
  static constexpr const char* ICON_PREFIX = "Gamelink3NativeAds_";
};
struct IconLinkUtils : PromoFileUtils<IconLinkUtils> {
  static constexpr const char* MORE_APPS_FILENAME = "icon_Ads.json";
  static constexpr const char* ICON_PREFIX = "IconAds_";
};
struct NativeAdsUtils : PromoFileUtils<NativeAdsUtils> {
  static constexpr const char* MORE_APPS_FILENAME = "Corvane_NativeAds.json";
  static constexpr const char* ICON_PREFIX = "NativeAds_";
};

namespace Corvane::MoreAppsPage {
struct Utils : PromoFileUtils<Utils> {
  static constexpr const char* MORE_APPS_FILENAME = "Corvane_MoreApps.json";
  static constexpr const char* ICON_PREFIX = "MoreAppIcon_";
};
}  // namespace Corvane::MoreAppsPage
