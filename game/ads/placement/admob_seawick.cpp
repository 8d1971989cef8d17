/*
 * Keeps one banner, one interstitial and one rewarded advert in static state and drives them
 * through the display network. The component's awake claims Instance, and start initialises the
 * network and requests all three adverts; the request methods then reach the network through
 * Instance's world. Closing an interstitial or a rewarded advert requests its successor. The ids
 * and banner choices must be in the static fields before start runs, because start turns them into
 * the first requests.
 */
#include "game/ads/placement/admob_seawick.hpp"

#include <cmath>

#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/placement/ad_consent.hpp"
#include "game/ads/placement/ad_toast.hpp"
#include "game/ads/placement/data_seawick.hpp"
#include "game/ads/placement/rewarded_ads_controller.hpp"

namespace {

engine::ads::AdPosition PositionFor(BannerPosition position) {
  using P = engine::ads::AdPosition;
  switch (position) {
    case BannerPosition::Bottom: return P::Bottom;
    case BannerPosition::Top: return P::Top;
    case BannerPosition::TopLeft: return P::TopLeft;
    case BannerPosition::TopRight: return P::TopRight;
    case BannerPosition::BottomLeft: return P::BottomLeft;
    case BannerPosition::BottomRight: return P::BottomRight;
    case BannerPosition::Center: return P::Center;
  }
  return P::Bottom;
}

}  // namespace

// Null when no component is live or its world has no display network; the request methods then
// return without touching the advert they hold.
engine::ads::DisplayNetwork* AdMob_Seawick::Network() {
  return Instance ? engine::ads::DisplayNetwork::of(Instance->world()) : nullptr;
}

// A safe area of 1080 pixels at scale 3 gives 360; with no safe area, a 1920-pixel screen at scale
// 2 gives 960. The cast drops the fraction, and a scale of zero or less counts as 1, which avoids
// dividing by zero.
int AdMob_Seawick::AdaptiveWidth(float safe_area_width_pixels, int screen_width_pixels, float device_scale) {
  const float pixels = safe_area_width_pixels > 0.0f ? safe_area_width_pixels : float(screen_width_pixels);
  return int(pixels / (device_scale > 0.0f ? device_scale : 1.0f));
}

engine::ads::AdSize AdMob_Seawick::SizeFor(BannerSize size, const engine::ads::AdPlatform& platform) {
  using S = engine::ads::AdSize;
  switch (size) {
    case BannerSize::Banner: return S::Banner();
    case BannerSize::SmartBanner: return S::SmartBanner();
    case BannerSize::MediumRectangle: return S::MediumRectangle();
    case BannerSize::IABBanner: return S::IABBanner();
    case BannerSize::Leaderboard: return S::Leaderboard();
    // Adaptive is the one size worked out from the screen, so it leaves the switch for the code
    // below.
    case BannerSize::Adaptive: break;
  }
  const float scale = platform.device_scale();
  // The safe area's width is multiplied by the scale to put it in pixels like the screen width,
  // because AdaptiveWidth divides whichever it picks by the scale.
  const int w = AdaptiveWidth(engine::ui::safe_area(platform.world()).width * scale, platform.screen().width_pixels,
                              scale);
  engine::log_info("requesting width: " + std::to_string(w));
  // A square screen counts as landscape.
  const auto orientation = platform.screen().width_pixels >= platform.screen().height_pixels
                               ? engine::ads::Orientation::Landscape
                               : engine::ads::Orientation::Portrait;
  return S::AnchoredAdaptive(orientation, w);
}

void AdMob_Seawick::awake() {
  // The first component to wake keeps the slot; a later one leaves it alone and its start returns
  // at once.
  if (!Instance) Instance = this;
}

void AdMob_Seawick::start() {
  if (Instance.get() != this) return;
  engine::ads::DisplayNetwork* network = Network();
  if (!network) {
    engine::log_error("AdMob_Seawick: no display ad network installed");
    return;
  }
  network->SetPauseWhileShowing(true);
  network->Initialize(appId);
  // The static operations need a live Instance to find their world, so the object has to outlast
  // the scene that created it.
  object().keep_across_scenes();
  // RequestBanner reads adPosition and adSize, so both are resolved before it. Changing
  // bannerPosition or bannerSize afterwards does not alter later requests.
  adPosition = PositionFor(bannerPosition);
  adSize = SizeFor(bannerSize, network->platform());
  RequestBanner();
  RequestInterstitial();
  CreateAndLoadRewardedAd();
}

void AdMob_Seawick::on_destroy() {
  // A duplicate that goes away must not release the adverts of the live component. With Instance
  // already empty the release goes ahead.
  if (Instance.get() != this && Instance) return;
  bannerView.reset();
  interstitial.reset();
  rewardedAd.reset();
}

engine::ads::AdRequest AdMob_Seawick::CreateAdRequest() {
  return engine::ads::AdRequestBuilder().AddTestDevice(testDeviceId).Build();
}

void AdMob_Seawick::RequestBanner() {
  engine::ads::DisplayNetwork* network = Network();
  if (!network) return;
  // A refused request is not queued: the banner needs another RequestBanner call once the policy
  // is accepted.
  if (!AdvertsConsented(network->platform().world())) {
    engine::log_info("AdMob_Seawick: no banner before the privacy policy is accepted");
    return;
  }
  if (bannerView) bannerView->Destroy();
  bannerView = std::make_unique<engine::ads::BannerView>(*network, bannerID, adSize, adPosition);
  // Handlers are attached before LoadAd, so an event raised during loading already finds them.
  auto& events = bannerView->events;
  events.loaded = [] { engine::log_info("HandleAdLoaded event received."); };
  events.failed_to_load = [](const std::string& message) {
    engine::log_info("HandleFailedToReceiveAd event received with message: " + message);
  };
  events.opened = [] { engine::log_info("HandleAdOpened event received"); };
  events.closed = [] { engine::log_info("HandleAdClosed event received"); };
  events.left_application = [] { engine::log_info("HandleAdLeftApplication event received"); };
  bannerView->LoadAd(CreateAdRequest());
}

void AdMob_Seawick::HideBanner() {
  if (bannerView) bannerView->Hide();
}

// bannerView still holds the destroyed banner until RequestBanner replaces it.
void AdMob_Seawick::DestroyBanner() {
  if (bannerView) bannerView->Destroy();
}

void AdMob_Seawick::RequestInterstitial() {
  engine::ads::DisplayNetwork* network = Network();
  if (!network) return;
  if (interstitial) interstitial->Destroy();
  interstitial = std::make_unique<engine::ads::InterstitialAd>(*network, interstitialID);
  auto& events = interstitial->events;
  events.loaded = [] { engine::log_info("HandleInterstitialLoaded event received."); };
  events.failed_to_load = [](const std::string& message) {
    engine::log_info("HandleInterstitialFailedToLoad event received with message: " + message);
  };
  events.opened = [] { engine::log_info("HandleInterstitialOpened event received"); };
  events.closed = [] {
    RequestInterstitial();
    engine::log_info("HandleInterstitialClosed event received");
  };
  events.left_application = [] { engine::log_info("HandleInterstitialLeftApplication event received"); };
  interstitial->LoadAd(CreateAdRequest());
}

// Asking has a side effect: a false answer also replaces the held advert with a new request, so
// callers should ask only when they mean to show one.
bool AdMob_Seawick::IsInterstitialReady() {
  if (interstitial && interstitial->IsLoaded()) return true;
  RequestInterstitial();
  return false;
}

void AdMob_Seawick::ShowInterstitial() {
  if (interstitial) interstitial->Show();
  RequestInterstitial();
}

void AdMob_Seawick::CreateAndLoadRewardedAd() {
  engine::ads::DisplayNetwork* network = Network();
  if (!network) return;
  // The previous advert is dropped, not destroyed: a video still playing finishes.
  rewardedAd = std::make_shared<engine::ads::RewardedAd>(*network, rewardedAdID);
  auto& events = rewardedAd->events;
  events.failed_to_show = [](const std::string&) { RewardedAdsController::AdMobVideoEnded(RewardedVideoEnd::Failed); };
  // The reward travels only through this event. It is recorded and passed to the controller first;
  // the toast comes last and is skipped when no component is left to supply a world.
  events.earned_reward = [](const engine::ads::Reward&) {
    Data_Seawick::RewardedAdWatched();
    RewardedAdsController::AdMobRewardEarned();
    if (Instance) ShowAdToast(Instance->world(), "Reward hase added");
  };
  // Every close reports Skipped, even after a reward was earned. The next advert is requested
  // before the controller hears of the end.
  events.closed = [] {
    CreateAndLoadRewardedAd();
    RewardedAdsController::AdMobVideoEnded(RewardedVideoEnd::Skipped);
  };
  rewardedAd->LoadAd(CreateAdRequest());
}

bool AdMob_Seawick::IsRewardedAdLoaded() { return rewardedAd && rewardedAd->IsLoaded(); }

// When nothing is loaded this call shows no advert; it only starts a new request, and the caller
// has to ask again later.
void AdMob_Seawick::ShowRewardedAdmob() {
  if (IsRewardedAdLoaded()) {
    rewardedAd->Show();
    return;
  }
  CreateAndLoadRewardedAd();
  engine::log_info("Rewarded ad is not ready yet");
}
