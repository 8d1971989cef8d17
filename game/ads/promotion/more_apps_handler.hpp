#pragma once
// MoreAppsHandler: fills the list of more apps (MoreAppsScrollController beside it) from
// the built-in apps of an ItemLoader and then from the downloaded descriptor, and shows
// the button that opens the list once the list has rows.
#include "engine/core/process_resets.hpp"
#include "game/ads/promotion/cross_promo_handler.hpp"
#include "game/ads/promotion/more_apps_items.hpp"
#include "game/ads/promotion/promo_file_utils.hpp"

class MoreAppsScrollController;

class MoreAppsHandler : public CrossPromoHandler {
 public:
  using MoreAppsDescriptor = PromoDescriptor;
  using ItemContainer = MoreAppsItemContainer;
  using Utils = Corvane::MoreAppsPage::Utils;
  inline static bool _updatesChecked = false;

  engine::Handle<engine::Object> _moreAppsBtn;

  MoreAppsHandler()
      : CrossPromoHandler({Utils::MORE_APPS_FILENAME, Utils::ICON_PREFIX, "MoreAppsPage: ", &_updatesChecked}) {}

  engine::Routine updateMoreAppsPage(std::string responseJson) { return applyDescriptor(std::move(responseJson)); }
  void RemoveItemLoader();

 protected:
  void firstRun() override;
  engine::Routine updateUI(bool forceReplace) override;

 private:
  MoreAppsScrollController* list() const;
  void showButtonIfListed();
};

inline const bool kMoreAppsHandlerResets = engine::register_process_reset(
    [] { MoreAppsHandler::_updatesChecked = false; });
