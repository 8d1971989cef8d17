/*
 * Forwards each advert call to whichever service the world holds at that moment, so one installed
 * later serves the next call.
 */
#include "game/battle/battle_ads.hpp"

#include "engine/core/log.hpp"

void RequestBanner(engine::World& world) {
  if (auto* ads = world.service<BannerAdService>())
    ads->RequestBanner();
  else
    engine::log_info("RequestBanner: no advert service installed");
}

void HideBanner(engine::World& world) {
  if (auto* ads = world.service<BannerAdService>())
    ads->HideBanner();
  else
    engine::log_info("HideBanner: no advert service installed");
}

void DestroyBanner(engine::World& world) {
  if (auto* ads = world.service<BannerAdService>())
    ads->DestroyBanner();
  else
    engine::log_info("DestroyBanner: no advert service installed");
}

void ShowRewardedAd(engine::World& world, RewardedVideoEnded on_end) {
  if (auto* ads = world.service<RewardedVideoService>()) {
    ads->ShowRewardedAd(std::move(on_end));
    return;
  }
  engine::log_info("ShowRewardedAd: no advert service installed");
  // With no service the callback runs before this function returns, so the caller still gets an
  // outcome; calling an empty std::function would throw, hence the test.
  if (on_end) on_end(RewardedVideoEnd::NotAvailable);
}
