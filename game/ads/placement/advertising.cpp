/*
 * Brings adverts into a world in two steps. InstallAdvertising loads the content and passes it to
 * InstallAdNetworks, which registers the platform, both networks and the services that game code
 * calls. StartAdvertising later creates the components from the settings stored at installation,
 * and does nothing if none were stored. The banner and break services hold no adverts themselves:
 * they forward to AdMob_Seawick's static operations or to the video network.
 */
#include "game/ads/placement/advertising.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/packages/ads/ads.hpp"
#include "game/ads/placement/ad_breaks.hpp"
#include "game/ads/placement/admob_seawick.hpp"
#include "game/ads/placement/ads_ids_seawick.hpp"
#include "game/ads/placement/ads_settings.hpp"
#include "game/ads/placement/house_ad_opener.hpp"
#include "game/ads/placement/rewarded_ads_controller.hpp"
#include "game/battle/battle_ads.hpp"

namespace {

// The settings read at installation, for the components made after the first scene.
struct InstalledAdsSettings {
  AdsSettings settings;
};

struct AdMobBanner : BannerAdService {
  void RequestBanner() override { AdMob_Seawick::RequestBanner(); }
  void HideBanner() override { AdMob_Seawick::HideBanner(); }
  void DestroyBanner() override { AdMob_Seawick::DestroyBanner(); }
};

// Joins both networks behind one interface. The video calls look the network up each time, so a
// world without one answers not ready and shows nothing.
struct SeawickAdBreaks : AdBreaks {
  explicit SeawickAdBreaks(engine::World& w) : world(w) {}
  bool IsInterstitialReady() override { return AdMob_Seawick::IsInterstitialReady(); }
  void ShowInterstitial() override { AdMob_Seawick::ShowInterstitial(); }
  bool IsVideoInterstitialReady() override {
    auto* video = engine::ads::VideoNetwork::of(world);
    return video && video->IsReady(engine::ads::VideoNetwork::kDefaultPlacement);
  }
  void ShowVideoInterstitial() override {
    if (auto* video = engine::ads::VideoNetwork::of(world)) video->Show(engine::ads::VideoNetwork::kDefaultPlacement);
  }
  // The world holds this object as a service, so the reference must not be used beyond that
  // world's life.
  engine::World& world;
};

}  // namespace

void InstallAdvertising(engine::World& world, int window_width, int window_height) {
  std::vector<std::string> faults;
  const auto* paths = world.service<engine::AppPaths>();
  // Without AppPaths the content path is empty, which leaves the settings path relative.
  const std::filesystem::path content = paths ? paths->content_dir : std::filesystem::path();
  AdsSettings settings = ReadAdsSettings(content, faults);
  std::vector<engine::ads::Creative> creatives = engine::ads::load_creatives(content, settings.creatives, faults);
  auto ad_choices = engine::ads::load_ad_image(content, settings.adChoicesImage, faults);
  // Faults from all three loads are logged together and do not stop the installation.
  for (const auto& fault : faults) engine::log_error(fault);
  InstallAdNetworks(world, std::move(settings), std::move(creatives), std::move(ad_choices),
                    {window_width, window_height});
}

void InstallAdNetworks(engine::World& world, AdsSettings settings, std::vector<engine::ads::Creative> creatives,
                       std::shared_ptr<const engine::Sprite> ad_choices, engine::ads::Screen screen) {
  // The platform comes first because both networks are constructed with it.
  auto& platform = world.emplace_service<engine::ads::AdPlatform>(world, std::move(creatives));
  platform.set_screen(screen);
  // The opener is looked up when a creative is opened, because StartAdvertising creates it after
  // this runs. Until then opening a creative does nothing.
  platform.set_opener([&world](const engine::ads::Creative& creative) {
    if (auto* opener = world.find_component<HouseAdOpener>()) opener->Open(creative.opens);
  });
  platform.set_availability(
      [&world](const engine::ads::Creative& creative) { return HouseAdNeedMet(world, creative.needs); });
  world.emplace_service<engine::ads::DisplayNetwork>(platform, settings.adMob)
      .set_ad_choices_logo(std::move(ad_choices));
  world.emplace_service<engine::ads::VideoNetwork>(platform, settings.video);
  world.set_service<BannerAdService>(std::make_unique<AdMobBanner>());
  world.set_service<RewardedVideoService>(std::make_unique<RewardedAdsService>());
  world.set_service<AdBreaks>(std::make_unique<SeawickAdBreaks>(world));
  // The move has to stay last: the networks above still read settings.adMob and settings.video.
  world.emplace_service<InstalledAdsSettings>(InstalledAdsSettings{std::move(settings)});
}

void StartAdvertising(engine::World& world) {
  const auto* installed = world.service<InstalledAdsSettings>();
  // A live AdMob_Seawick means the components were already created, so calling this after a later
  // scene load adds no duplicates.
  if (!installed || AdMob_Seawick::Instance) return;
  // Built together, so AdsIds_Seawick has its identifiers before it wakes and hands them on.
  world.begin_build();
  engine::Object& ids = world.create("AdsIds");
  ids.add_component<AdsIds_Seawick>().Configure(installed->settings);
  world.create("AdMob").add_component<AdMob_Seawick>();
  world.create("RewardedAds").add_component<RewardedAdsController>();
  engine::Object& opener = world.create("HouseAdOpener");
  opener.add_component<HouseAdOpener>();
  // AdMob_Seawick keeps its own object in start, but the opener is kept here. AdsIds is left to
  // its scene, since its values are copied to static fields when it wakes.
  opener.keep_across_scenes();
  world.end_build();
}
