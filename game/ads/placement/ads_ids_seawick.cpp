/*
 * Fills the shared network priorities on waking, then copies the identifiers into the static
 * fields of AdMob_Seawick and Native_AdsController. The copy has to happen before AdMob_Seawick's
 * start, which uses those values for its first requests.
 */
#include "game/ads/placement/ads_ids_seawick.hpp"

#include <array>
#include <string>

#include "engine/packages/ads/ads.hpp"
#include "engine/platform/network_status.hpp"
#include "game/ads/placement/admob_seawick.hpp"
#include "game/ads/placement/native_ads_controller.hpp"

void AdsIds_Seawick::awake() {
  const std::array<int32_t*, 5> priorities{&AdPriority0, &AdPriority1, &AdPriority2, &AdPriority3, &AdPriority4};
  const auto* reachability = world().service<engine::Reachability>();
  const auto* remote = world().service<engine::RemoteSettings>();
  for (int32_t i = 0; i < int32_t(priorities.size()); ++i) {
    // Offline, or without remote settings, each priority is its own index. The index is also the
    // default handed to get_int, so "AdPriority2" is asked for with 2.
    const bool online = reachability && reachability->reachable() && remote;
    *priorities[size_t(i)] = online ? remote->get_int("AdPriority" + std::to_string(i), i) : i;
  }

  AdMob_Seawick::bannerPosition = bannerPosition;
  AdMob_Seawick::bannerSize = bannerSize;
  AdMob_Seawick::rewardedAdID = adMobRewarded;
  AdMob_Seawick::bannerID = adMobBanner;
  AdMob_Seawick::interstitialID = adMobInterstitial;
  AdMob_Seawick::appId = adAppId;
  AdMob_Seawick::testDeviceId = testDeviceId;
  Native_AdsController::nativeAdsID = adMobNative;

  if (auto* video = engine::ads::VideoNetwork::of(world())) video->Initialize(videoAdsId, false);
}
