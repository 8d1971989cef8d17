/*
 * Each updateUI pass requests the icons of all listed apps, draws one app at random and then shows
 * it or hides the whole promotion. show and hide switch the close control, image and button
 * together, and playAction_ carries the listener from one pass to the next.
 */
#include "game/ads/promotion/promo_image_handler.hpp"

void PromoImageHandler::awake() {
  CrossPromoHandler::awake();
  pick_ = world().new_random_stream("promotion");
}

engine::Routine PromoImageHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    error("desciptor is NULL");
    co_return;
  }
  const int count = _currentDesc->AppsCount;
  for (int i = 0; i < count; ++i) {
    // The result is not examined here; whether the drawn app can be shown is decided by sprite(r)
    // below.
    bool ok = false;
    co_await ensureIcon(i, forceReplace, ok);
  }
  if (_currentDesc->Items.empty()) {
    error("the descriptor lists no app to promote; promotion hidden");
    hide();
  } else {
    // The draw is used directly as an index, so it has to stay below Items.size(); the empty list
    // was handled above.
    int r = pick_.range(0, int(_currentDesc->Items.size()));
    randomNumberofApps = r;
    id = _currentDesc->Items[size_t(r)].Id;
    if (auto icon = sprite(r)) {
      show(icon);
    } else {
      error("the icon of app " + std::to_string(r) + " is missing; promotion hidden");
      hide();
    }
  }
  finishPass(forceReplace);
}

void PromoImageHandler::show(const std::shared_ptr<const engine::Sprite>& icon) {
  if (engine::Object* close = closeControl()) close->set_active(true);
  if (auto* image = PromoImage.get()) {
    image->set_enabled(true);
    image->sprite = icon;
  }
  // One tap opens one page: this pass's action replaces the one an earlier pass added.
  if (auto* button = PlayBtn.get()) {
    button->object().set_active(true);
    if (playAction_) button->remove_listener(playAction_);
    // Uses id, which updateUI must have set before calling show.
    playAction_ = button->add_listener(getBtnAction(id));
  }
  shown_ = true;
}

void PromoImageHandler::hide() {
  if (engine::Object* close = closeControl()) close->set_active(false);
  if (auto* image = PromoImage.get()) {
    image->set_enabled(false);
    image->sprite = nullptr;
  }
  if (auto* button = PlayBtn.get()) {
    if (playAction_) button->remove_listener(playAction_);
    button->object().set_active(false);
  }
  // Zero means no listener is held, so the next show has nothing to remove.
  playAction_ = 0;
  shown_ = false;
}
