#pragma once
// PromoImageHandler: the five handlers that show one randomly chosen app as a promo image
// with a play button (opening its store page) and a close control.
#include "engine/core/random.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/promotion/cross_promo_handler.hpp"

class PromoImageHandler : public CrossPromoHandler {
 public:
  engine::Handle<engine::ui::Image> PromoImage;
  engine::Handle<engine::ui::Button> PlayBtn;

  int32_t randomNumberofApps = 0;
  std::string id;

  // Whether a promotion is on show.
  bool promotionShown() const { return shown_; }

 protected:
  using CrossPromoHandler::CrossPromoHandler;
  virtual engine::Object* closeControl() const = 0;
  void awake() override;
  engine::Routine updateUI(bool forceReplace) override;

 private:
  void show(const std::shared_ptr<const engine::Sprite>& icon);
  void hide();

  int playAction_ = 0;  // the store action this handler put on PlayBtn
  bool shown_ = false;
  // Picks the promoted app, from a source of each handler's own: a draw from the battle's
  // source when a download ends, a moment the network decides, would shift every later
  // draw of the game, and one shared seed would show the same app on every panel.
  engine::Random pick_;
};
