/*
 * Turns the advert settings JSON into an AdsSettings that begins with defaults and takes over only
 * the values that pass their checks. Problems are collected as text instead of stopping the read.
 * CheckAdsContent builds on ReadAdsSettings and goes on to the creatives and image that the
 * settings name.
 */
#include "game/ads/placement/ads_settings.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/json_reader.hpp"
#include "game/ads/placement/house_ad_opener.hpp"

namespace {

// The order must match BannerPosition, because ReadAdsSettings casts the index found here:
// "TopRight" is at index 3 and becomes BannerPosition(3).
constexpr std::array<std::string_view, 7> kPositions{"Bottom",     "Top",         "TopLeft", "TopRight",
                                                     "BottomLeft", "BottomRight", "Center"};
// Tied to BannerSize in the same way: "Adaptive" at index 5 becomes BannerSize(5).
constexpr std::array<std::string_view, 6> kSizes{"Banner",    "SmartBanner", "MediumRectangle",
                                                 "IABBanner", "Leaderboard", "Adaptive"};

// Empty text is refused explicitly, since all_of is true for an empty range. The unsigned char
// parameter keeps negative char values out of isdigit, where they are undefined.
bool Digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Reads into a local and assigns only after the format check, so a malformed id leaves the earlier
// value of out in place.
void ReadUnitId(engine::data::JsonReader& reader, const engine::data::Json& ids, std::string_view key,
                std::string& out) {
  std::string id;
  if (!reader.read(ids, "ids", key, id)) return;
  if (!IsAdUnitId(id)) {
    reader.fault(engine::data::join_path("ids", key),
                 "expected an ad unit id \"ca-app-pub-\" + 16 digits + \"/\" + 10 digits");
    return;
  }
  out = id;
}

// Each pair in braces gives the bounds for its value: rates run from 0 to 1, loading from 0 to 600
// seconds and videos from 1 to 600. Without a networks entry for the key, out is left as it was.
void ReadNetwork(engine::data::JsonReader& reader, const engine::data::Json& networks, std::string_view key,
                 engine::ads::NetworkSettings& out) {
  const engine::data::Json* node = reader.object(networks, "networks", key);
  if (!node) return;
  const std::string path = engine::data::join_path("networks", key);
  reader.read(*node, path, "fillRate", out.fill_rate, {0.0, 1.0});
  reader.read(*node, path, "loadSeconds", out.load_seconds, {0.0, 600.0});
  reader.read(*node, path, "videoSeconds", out.video_seconds, {1.0, 600.0});
  reader.read(*node, path, "failRate", out.fail_rate, {0.0, 1.0});
}

}  // namespace

bool IsAdUnitId(const std::string& id) {
  constexpr std::string_view prefix = "ca-app-pub-";
  // The full length is 11 + 16 + 1 + 10 = 38. Checking it first keeps the fixed offsets below
  // within the string.
  if (id.size() != prefix.size() + 16 + 1 + 10 || id.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string_view rest = std::string_view(id).substr(prefix.size());
  // After the prefix, characters 0 to 15 are digits, 16 is the slash and 17 to 26 are digits.
  return Digits(rest.substr(0, 16)) && rest[16] == '/' && Digits(rest.substr(17));
}

AdsSettings ReadAdsSettings(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  AdsSettings settings;
  engine::data::JsonReader reader(kAdsSettingsFile, faults);
  auto root = reader.parse_file(content_dir / kAdsSettingsFile);
  // An unreadable file or a root that is not an object yields the plain defaults.
  if (!root) return settings;
  if (!root->is_object()) {
    reader.fault("", "expected a JSON object");
    return settings;
  }
  if (const engine::data::Json* ids = reader.object(*root, "", "ids")) {
    reader.read(*ids, "ids", "adAppId", settings.adAppId);
    ReadUnitId(reader, *ids, "adMobBanner", settings.adMobBanner);
    ReadUnitId(reader, *ids, "adMobInterstitial", settings.adMobInterstitial);
    ReadUnitId(reader, *ids, "adMobRewarded", settings.adMobRewarded);
    ReadUnitId(reader, *ids, "adMobNative", settings.adMobNative);
    reader.read(*ids, "ids", "videoAdsId", settings.videoAdsId);
    std::string device;
    if (reader.read(*ids, "ids", "testDeviceId", device)) {
      // Exactly 15 digits are accepted; 14 digits, or 15 characters with a letter among them, add
      // a fault and leave the field at its default.
      if (device.size() == 15 && Digits(device))
        settings.testDeviceId = device;
      else
        reader.fault("ids.testDeviceId", "expected a 15-digit device identifier");
    }
  }
  // Both enum reads share this index, so each cast happens only when its own read succeeded.
  size_t index = 0;
  if (reader.read_enum(*root, "", "bannerPosition", kPositions, index)) settings.bannerPosition = BannerPosition(index);
  if (reader.read_enum(*root, "", "bannerSize", kSizes, index)) settings.bannerSize = BannerSize(index);
  if (const engine::data::Json* networks = reader.object(*root, "", "networks")) {
    ReadNetwork(reader, *networks, "adMob", settings.adMob);
    ReadNetwork(reader, *networks, "video", settings.video);
  }
  // The || skips the read when the key is absent, so an omitted path keeps its default.
  reader.absent(*root, "creatives") || reader.read(*root, "", "creatives", settings.creatives);
  reader.absent(*root, "adChoicesImage") || reader.read(*root, "", "adChoicesImage", settings.adChoicesImage);
  return settings;
}

void CheckAdsContent(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  const AdsSettings settings = ReadAdsSettings(content_dir, faults);
  // Faults go on being appended to the same list, so one run reports problems from the settings,
  // the creatives and the image together.
  const auto creatives = engine::ads::load_creatives(content_dir, settings.creatives, faults);
  for (const auto& creative : creatives)
    if (std::find(std::begin(kHouseAdTargets), std::end(kHouseAdTargets), creative.opens) == std::end(kHouseAdTargets))
      faults.push_back(settings.creatives + ": creative \"" + creative.id + "\": opens \"" + creative.opens +
                       "\", expected one of btnPlay, btnOpenStore, btnOpenDailyPrize");
  // Unlike opens, needs may be empty, so only a value that is present is checked against the list.
  for (const auto& creative : creatives)
    if (!creative.needs.empty() &&
        std::find(std::begin(kHouseAdNeeds), std::end(kHouseAdNeeds), creative.needs) == std::end(kHouseAdNeeds))
      faults.push_back(settings.creatives + ": creative \"" + creative.id + "\": needs \"" + creative.needs +
                       "\", expected cashMode");
  // The loaded image is discarded; the call is made for the faults it adds.
  engine::ads::load_ad_image(content_dir, settings.adChoicesImage, faults);
}
