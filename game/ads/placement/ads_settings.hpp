#pragma once
// The advert settings authored in content/settings/ads.json: the identifiers AdsIds_Seawick
// hands to the networks, where the banner goes and how large it is, and how each of the two
// networks behaves (fill, load time, video length, failures).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/packages/ads/ads.hpp"

enum class BannerPosition : int32_t {
  Bottom = 0,
  Top = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};
enum class BannerSize : int32_t {
  Banner = 0,
  SmartBanner = 1,
  MediumRectangle = 2,
  IABBanner = 3,
  Leaderboard = 4,
  Adaptive = 5
};

// The identifiers and banner choice AdsIds_Seawick carries as its designer fields.
struct AdsIdentifiers {
  std::string adAppId;
  std::string adMobBanner;
  std::string adMobInterstitial;
  std::string adMobRewarded;
  std::string adMobNative;
  std::string videoAdsId;
  std::string testDeviceId;  // the one device CreateAdRequest names
  BannerPosition bannerPosition = BannerPosition::Bottom;
  BannerSize bannerSize = BannerSize::Banner;
};

struct AdsSettings : AdsIdentifiers {
  engine::ads::NetworkSettings adMob;
  engine::ads::NetworkSettings video;
  std::string creatives = "ads/creatives.json";
  std::string adChoicesImage = "ads/ad_choices.png";
};

inline constexpr const char* kAdsSettingsFile = "settings/ads.json";

// Reads content_dir/settings/ads.json. Each fault is appended as "settings/ads.json: $.path:
// message" and leaves that field at its default.
AdsSettings ReadAdsSettings(const std::filesystem::path& content_dir, std::vector<std::string>& faults);

// ads.json, the creatives it names and their images: every fault, for --check-content.
void CheckAdsContent(const std::filesystem::path& content_dir, std::vector<std::string>& faults);

// "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool IsAdUnitId(const std::string& id);
