#pragma once
// Promotion descriptors: the downloaded JSON listing the apps to promote, as parsed by
// every cross-promotion handler (the list without the game's own entry).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AppItem {
  std::string AppTitle;
  std::string IconUrl;
  std::string Id;
};

// CrossPromoDescriptor / MoreAppsDescriptor of the handlers.
struct PromoDescriptor {
  int32_t Version = 0;
  std::vector<AppItem> Items;
  int32_t AppsCount = 0;
};

namespace promo_keys {
inline constexpr const char* KEY_VERSION = "Version";
inline constexpr const char* KEY_APPLIST = "AppsList";
inline constexpr const char* KEY_ANDROID = "-Android";
inline constexpr const char* KEY_IOS = "-iOS";
}  // namespace promo_keys

// Nothing (after the error line logPrefix + "Json parse error") for text that is not a
// JSON object or lacks the app list array. Entries whose Id is ownAppId are left out.
std::optional<PromoDescriptor> ParsePromoDescriptor(std::string_view json, std::string_view ownAppId,
                                                    std::string_view logPrefix);
