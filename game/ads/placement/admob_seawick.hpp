#pragma once
// AdMob_Seawick: the display network's banner, interstitial and rewarded advert for the
// whole run of the program. All its state is static, so callers use the class's static
// operations; the component (created once, kept across scene loads) starts the network
// when it first runs. Every notification is logged with a fixed line.
#include <memory>
#include <string>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "engine/packages/ads/ads.hpp"
#include "game/ads/placement/ads_settings.hpp"
#include "game/state/execution_orders.hpp"

class AdMob_Seawick : public engine::Component {
 public:
  inline static std::unique_ptr<engine::ads::BannerView> bannerView;
  inline static std::unique_ptr<engine::ads::InterstitialAd> interstitial;
  inline static std::shared_ptr<engine::ads::RewardedAd> rewardedAd;
  inline static std::string bannerID;
  inline static std::string interstitialID;
  inline static std::string appId;
  inline static std::string rewardedAdID;
  inline static std::string testDeviceId;
  inline static BannerSize bannerSize = BannerSize::Banner;
  inline static BannerPosition bannerPosition = BannerPosition::Bottom;
  inline static engine::ads::AdSize adSize;
  inline static engine::ads::AdPosition adPosition = engine::ads::AdPosition::Bottom;

  // Starts before the scene's own components, so a menu that hides the banner in its first
  // frame finds it requested.
  static constexpr int execution_order = execution_orders::kAdMob;

  // The live component: the world the static operations act in.
  inline static engine::Handle<AdMob_Seawick> Instance;

  void awake() override;
  void start() override;
  void on_destroy() override;

  static void RequestBanner();
  static void HideBanner();
  static void DestroyBanner();
  static void RequestInterstitial();
  static bool IsInterstitialReady();
  static void ShowInterstitial();
  static void CreateAndLoadRewardedAd();
  static void ShowRewardedAdmob();
  static bool IsRewardedAdLoaded();
  static engine::ads::AdRequest CreateAdRequest();

  // The banner width the Adaptive size asks for: the safe area's width in pixels when it
  // has one, else the screen's, in the network's density-independent pixels.
  static int AdaptiveWidth(float safe_area_width_pixels, int screen_width_pixels, float device_scale);
  static engine::ads::AdSize SizeFor(BannerSize size, const engine::ads::AdPlatform& platform);

 private:
  static engine::ads::DisplayNetwork* Network();
};

// A fresh run: no network started, no adverts held, no ids read.
inline const bool kAdMobSeawickResets = engine::register_process_reset([] {
  AdMob_Seawick::bannerView.reset();
  AdMob_Seawick::interstitial.reset();
  AdMob_Seawick::rewardedAd.reset();
  AdMob_Seawick::bannerID.clear();
  AdMob_Seawick::interstitialID.clear();
  AdMob_Seawick::appId.clear();
  AdMob_Seawick::rewardedAdID.clear();
  AdMob_Seawick::testDeviceId.clear();
  AdMob_Seawick::bannerSize = BannerSize::Banner;
  AdMob_Seawick::bannerPosition = BannerPosition::Bottom;
  AdMob_Seawick::adSize = engine::ads::AdSize{};
  AdMob_Seawick::adPosition = engine::ads::AdPosition::Bottom;
  AdMob_Seawick::Instance.reset();
});
