#include "game/ads/placement/rewarded_ads_controller.hpp"

#include "engine/packages/ads/ads.hpp"
#include "game/ads/placement/ad_toast.hpp"
#include "game/ads/placement/admob_seawick.hpp"
#include "game/ads/placement/data_seawick.hpp"

namespace {
constexpr const char* kVideoFailedToast = "The ad failed to load";
}  // namespace

void RewardedAdsController::awake() {
  if (!Instance) {
    Instance = this;
    object().keep_across_scenes();
  }
}

void RewardedAdsController::on_destroy() {
  if (Instance.get() != this && Instance) return;
  adMobPending = {};
  adMobEarned = false;
}

void RewardedAdsController::Finish(RewardedVideoEnded& pending, RewardedVideoEnd end) {
  RewardedVideoEnded call = std::move(pending);
  pending = {};
  if (call) call(end);
}

void RewardedAdsController::AdMobRewardEarned() { adMobEarned = true; }

void RewardedAdsController::AdMobVideoEnded(RewardedVideoEnd end) {
  const RewardedVideoEnd how = adMobEarned ? RewardedVideoEnd::Watched : end;
  adMobEarned = false;
  // A video that could not play says so, as the video network's does; the caller's offer
  // (a continue, a coin pack) then ends without a reward.
  if (how == RewardedVideoEnd::Failed && Instance) ShowAdToast(Instance->world(), kVideoFailedToast);
  Finish(adMobPending, how);
}

void RewardedAdsController::ShowRewardedAd(RewardedVideoEnded on_end) {
  // One advert on screen at a time: a second request (a button behind the video) would
  // otherwise let the later caller's choice of reward decide what the first video pays.
  if (auto* platform = engine::ads::AdPlatform::of(world()); platform && platform->full_screen_showing()) {
    engine::log_info("ShowRewardedAd: an advert is already showing");
    if (on_end) on_end(RewardedVideoEnd::NotAvailable);
    return;
  }
  if (AdMob_Seawick::IsRewardedAdLoaded()) {
    // A video asked for while another plays ends the earlier caller's wait as not shown.
    Finish(adMobPending, RewardedVideoEnd::NotAvailable);
    adMobPending = std::move(on_end);
    adMobEarned = false;
    AdMob_Seawick::ShowRewardedAdmob();
    return;
  }
  auto* video = engine::ads::VideoNetwork::of(world());
  if (video && video->IsReady(engine::ads::VideoNetwork::kRewardedPlacement)) {
    engine::World* w = &world();
    video->Show(engine::ads::VideoNetwork::kRewardedPlacement, [w, on_end](engine::ads::ShowResult result) {
      RewardedVideoEnd end = RewardedVideoEnd::Failed;
      switch (result) {
        case engine::ads::ShowResult::Finished:
          engine::log_info("The ad was successfully shown.");
          Data_Seawick::RewardedAdWatched();
          ShowAdToast(*w, "Reward hase added");
          end = RewardedVideoEnd::Watched;
          break;
        case engine::ads::ShowResult::Skipped:
          engine::log_info("The ad was skipped before reaching the end.");
          ShowAdToast(*w, "try again to get reward");
          end = RewardedVideoEnd::Skipped;
          break;
        case engine::ads::ShowResult::Failed:
          ShowAdToast(*w, kVideoFailedToast);
          engine::log_error("The ad failed to be shown.");
          end = RewardedVideoEnd::Failed;
          break;
      }
      if (on_end) on_end(end);
    });
    return;
  }
  ShowAdToast(world(), "Video ad not available at this time");
  if (on_end) on_end(RewardedVideoEnd::NotAvailable);
}

void RewardedAdsService::ShowRewardedAd(RewardedVideoEnded on_end) {
  if (RewardedAdsController::Instance) {
    RewardedAdsController::Instance->ShowRewardedAd(std::move(on_end));
    return;
  }
  engine::log_info("ShowRewardedAd: no rewarded video controller");
  if (on_end) on_end(RewardedVideoEnd::NotAvailable);
}
