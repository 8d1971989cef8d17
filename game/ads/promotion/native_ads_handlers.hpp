/*
 * The shared template takes the cache file names from its Utils argument and the update flag from
 * the concrete class, and passes both down to PromoImageHandler, which does the showing and
 * hiding. A concrete handler therefore consists of a Utils choice and a flag.
 */
#pragma once
// The four native-ads style promo handlers (GameLink2, GameLink3, IconLink, NativeAds):
// the same promo image as SelfCrossPromotionHandler with their own cache files, the log
// prefix "NativeAds: " and the close control named closeButton.
#include "engine/core/process_resets.hpp"
#include "game/ads/promotion/promo_file_utils.hpp"
#include "game/ads/promotion/promo_image_handler.hpp"

template <class Utils>
class NativeAdsStyleHandler : public PromoImageHandler {
 public:
  using CrossPromoDescriptor = PromoDescriptor;

  engine::Handle<engine::Object> closeButton;

  // Not a coroutine itself: it returns applyDescriptor's routine for the caller to run.
  engine::Routine updateNativeAds(std::string responseJson) { return applyDescriptor(std::move(responseJson)); }

 protected:
  explicit NativeAdsStyleHandler(bool* updatesChecked)
      : PromoImageHandler({Utils::MORE_APPS_FILENAME, Utils::ICON_PREFIX, "NativeAds: ", updatesChecked}) {}
  // Switched on and off together with the promotion; PromoImageHandler accepts null here.
  engine::Object* closeControl() const override { return closeButton.get(); }
};

class GameLink2Handler : public NativeAdsStyleHandler<GameLink2Utils> {
 public:
  // Static, so all instances of this class share one flag, while the other three classes keep
  // their own.
  inline static bool _updatesChecked = false;
  GameLink2Handler() : NativeAdsStyleHandler(&_updatesChecked) {}
};

class GameLink3Handler : public NativeAdsStyleHandler<GameLink3Utils> {
 public:
  inline static bool _updatesChecked = false;
  GameLink3Handler() : NativeAdsStyleHandler(&_updatesChecked) {}
};

class IconLinkHandler : public NativeAdsStyleHandler<IconLinkUtils> {
 public:
  inline static bool _updatesChecked = false;
  IconLinkHandler() : NativeAdsStyleHandler(&_updatesChecked) {}
};

class NativeAdsHandler : public NativeAdsStyleHandler<NativeAdsUtils> {
 public:
  inline static bool _updatesChecked = false;
  NativeAdsHandler() : NativeAdsStyleHandler(&_updatesChecked) {}
};

// A further handler class with its own flag needs a line here, or that flag would keep its value
// through a process reset.
inline const bool kNativeAdsHandlersResets = engine::register_process_reset([] {
  GameLink2Handler::_updatesChecked = false;
  GameLink3Handler::_updatesChecked = false;
  IconLinkHandler::_updatesChecked = false;
  NativeAdsHandler::_updatesChecked = false;
});
