#pragma once
// Puts the adverts into a running game: the two networks with their house creatives and
// the services the battle, the menus and the placements call (banner, rewarded video,
// interstitial breaks); then, once the first scene is loaded, the advert components.
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/packages/ads/ads.hpp"
#include "game/ads/placement/ads_settings.hpp"

// Installs AdPlatform, DisplayNetwork and VideoNetwork (settings from content/settings/ads.json
// of the world's AppPaths), BannerAdService, RewardedVideoService and AdBreaks. A fault in
// the settings is logged and that setting keeps its default.
void InstallAdvertising(engine::World& world, int window_width, int window_height);

// The same with the settings and creatives given (tests set the networks' behaviour).
void InstallAdNetworks(engine::World& world, AdsSettings settings, std::vector<engine::ads::Creative> creatives,
                       std::shared_ptr<const engine::Sprite> ad_choices, engine::ads::Screen screen);

// Creates AdsIds_Seawick (for the scene just loaded), AdMob_Seawick, RewardedAdsController
// and the house-advert opener (these three kept across scenes), unless they already live.
void StartAdvertising(engine::World& world);
