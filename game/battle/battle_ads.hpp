#pragma once
// The adverts a battle asks for: a banner while the battle runs and a rewarded video for
// the HUD's offers. The advertising layer installs the real services on the world; until
// it does, the calls are logged and nothing is shown.
#include <functional>

#include "engine/core/world.hpp"

// AdMob_Seawick's banner calls.
struct BannerAdService {
  virtual ~BannerAdService() = default;
  virtual void RequestBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
};

// How a rewarded video the player asked for ended.
enum class RewardedVideoEnd { Watched, Skipped, Failed, NotAvailable };
using RewardedVideoEnded = std::function<void(RewardedVideoEnd)>;

// RewardedAdsController's video call; the payout happens in the reward handler
// (Data_Seawick.RewardedAdWatched). `on_end`, when given, runs once on the main thread after
// the video closed and any reward was paid, or at once when no video could be shown.
struct RewardedVideoService {
  virtual ~RewardedVideoService() = default;
  virtual void ShowRewardedAd(RewardedVideoEnded on_end) = 0;
};

void RequestBanner(engine::World& world);
void HideBanner(engine::World& world);
void DestroyBanner(engine::World& world);
void ShowRewardedAd(engine::World& world, RewardedVideoEnded on_end = {});
