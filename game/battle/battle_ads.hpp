#pragma once
// The adverts a battle asks for: a banner while the battle runs and a rewarded video for
// the HUD's offers. The advertising layer installs the real services on the world; until
// it does, the calls are logged and nothing is shown.
#include "engine/core/world.hpp"

// AdMob_Seawick's banner calls.
struct BannerAdService {
  virtual ~BannerAdService() = default;
  virtual void RequestBanner() = 0;
  virtual void DestroyBanner() = 0;
};

// RewardedAdsController's video call; the payout happens in the reward handler.
struct RewardedVideoService {
  virtual ~RewardedVideoService() = default;
  virtual void ShowRewardedAd() = 0;
};

void RequestBanner(engine::World& world);
void DestroyBanner(engine::World& world);
void ShowRewardedAd(engine::World& world);
