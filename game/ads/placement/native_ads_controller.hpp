#pragma once
// Native_AdsController: a native advert laid out in a panel of the menu. Each time its
// panel is enabled it hides `nativePanel` and asks for a fresh advert (unless one is on
// its way); when one arrives it fills the slots and shows `nativePanel`.
#include <memory>
#include <string>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "engine/packages/ads/ads.hpp"
#include "engine/ui/ui.hpp"

enum class AdStatus : int32_t { FirstCall = 0, Loaded = 1, Progress = 2, Failed = 3 };

class Native_AdsController : public engine::Component {
 public:
  static constexpr const char* kStartNativeAdsID = "ca-app-pub-0000000000000000/0000000000";
  inline static std::string nativeAdsID = kStartNativeAdsID;

  engine::Handle<engine::Object> nativePanel;
  engine::Handle<engine::ui::Image> mainImage;
  engine::Handle<engine::ui::Image> adChoice;
  engine::Handle<engine::ui::Text> headline;
  engine::Handle<engine::ui::Text> mainBodyText;
  engine::Handle<engine::ui::Text> text_btn;  // its parent is the call-to-action button
  AdStatus adStatus = AdStatus::FirstCall;
  bool unifiedNativeAdLoaded = false;
  std::shared_ptr<engine::ads::NativeAd> nativeAd;
  std::shared_ptr<engine::ads::NativeAd> newNativeAd;

  void awake() override;
  void on_enable() override;
  void update() override;
  void on_destroy() override;

 private:
  void RequestNativeAd();
  void ShowNativeAd();
  std::unique_ptr<engine::ads::NativeAdLoader> loader_;
};

// Adds the controller to `panel` and binds the slots of its "nativePanel" element.
Native_AdsController& BindNativeAdPanel(engine::Object& panel);

inline const bool kNativeAdsControllerResets = engine::register_process_reset(
    [] { Native_AdsController::nativeAdsID = Native_AdsController::kStartNativeAdsID; });
