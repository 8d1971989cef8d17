#pragma once
// RewardedAdsController: the one entry for watching a video in exchange for a reward. It
// prefers the display network's rewarded advert when one has loaded, then the video
// network's "rewardedVideo" placement, else tells the player none is available. Callers
// set GlobalConstant::watchVideoIndex first; Data_Seawick::RewardedAdWatched pays.
#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "game/battle/battle_ads.hpp"

class RewardedAdsController : public engine::Component {
 public:
  inline static engine::Handle<RewardedAdsController> Instance;

  void awake() override;
  void on_destroy() override;

  // `on_end` runs once, on the main thread, after the video closed and any reward was paid,
  // or at once when no video could be shown.
  void ShowRewardedAd(RewardedVideoEnded on_end = {});

  // The display network's rewarded advert paid / closed or failed to show.
  static void AdMobRewardEarned();
  static void AdMobVideoEnded(RewardedVideoEnd end);

 private:
  static void Finish(RewardedVideoEnded& pending, RewardedVideoEnd end);
  inline static RewardedVideoEnded adMobPending;
  inline static bool adMobEarned = false;
  // A fresh run: no controller, no display-network video pending or paid.
  inline static const bool kResets = engine::register_process_reset([] {
    Instance.reset();
    adMobPending = {};
    adMobEarned = false;
  });
};

// The world's RewardedVideoService: RewardedAdsController::Instance, or "not available"
// while none lives.
struct RewardedAdsService : RewardedVideoService {
  void ShowRewardedAd(RewardedVideoEnded on_end) override;
};
