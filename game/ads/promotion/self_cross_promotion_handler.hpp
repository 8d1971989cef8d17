/*
 * Supplies PromoImageHandler with its own cache names, log prefix, update flag and close control;
 * choosing and showing the app happen in that base class.
 */
#pragma once
// SelfCrossPromotionHandler: promotes one of the maker's apps on a promo image.
#include "engine/core/process_resets.hpp"
#include "game/ads/promotion/promo_file_utils.hpp"
#include "game/ads/promotion/promo_image_handler.hpp"

class SelfCrossPromotionHandler : public PromoImageHandler {
 public:
  using CrossPromoDescriptor = PromoDescriptor;
  // Shared by all instances; the base receives its address, not a copy.
  inline static bool _updatesChecked = false;

  engine::Handle<engine::Object> closeBtn;

  SelfCrossPromotionHandler()
      : PromoImageHandler({SelfCrossPromoUtils::MORE_APPS_FILENAME, SelfCrossPromoUtils::ICON_PREFIX,
                           "SelfCrossPromo: ", &_updatesChecked}) {}

  engine::Routine updateMoreAppsPage(std::string responseJson) { return applyDescriptor(std::move(responseJson)); }

 protected:
  engine::Object* closeControl() const override { return closeBtn.get(); }
};

// Clears the flag on a process reset, since a static would otherwise outlive it.
inline const bool kSelfCrossPromotionResets = engine::register_process_reset(
    [] { SelfCrossPromotionHandler::_updatesChecked = false; });
