/*
 * Runs one native advert slot through a cycle of request, arrival and display. Enabling the
 * component hides the advert area and starts a load; the loader's callbacks just record the
 * outcome, and a later update() sees the flag and fills the widgets. The latest delivered advert
 * and the one on display are held by separate pointers, so a new one can arrive while the old one
 * is still shown. BindNativeAdPanel attaches the component and finds its widgets by path; a widget
 * that is not found leaves an empty handle, which the display step skips.
 */
#include "game/ads/placement/native_ads_controller.hpp"

#include <exception>

#include "game/ads/placement/ad_consent.hpp"

namespace {

void SetActive(const engine::Handle<engine::Object>& object, bool active) {
  if (object) object->set_active(active);
}

// A missing child and a child without a T component end the same way: one log line and an empty
// handle, so the caller can go on binding the other slots.
template <class T>
engine::Handle<T> Slot(engine::Object& root, std::string_view path) {
  engine::Object* found = root.find_child(path);
  T* component = found ? found->get_component<T>() : nullptr;
  if (!component) engine::log_error(root.path() + "/" + std::string(path) + ": the native advert slot is missing");
  return engine::Handle<T>(component);
}

}  // namespace

void Native_AdsController::awake() { adStatus = AdStatus::FirstCall; }

void Native_AdsController::on_enable() {
  try {
    SetActive(nativePanel, false);
    if (!AdvertsConsented(world())) return;
    // Progress alone blocks a request. After Loaded or Failed the next enable asks again, which is
    // also how a failed load gets retried, since no timer does it.
    if (adStatus != AdStatus::Progress) RequestNativeAd();
  } catch (const std::exception& e) {
    engine::log_error(e.what());
  }
}

void Native_AdsController::RequestNativeAd() {
  if (nativeAd) nativeAd->Destroy();
  auto* network = engine::ads::DisplayNetwork::of(world());
  if (!network) {
    adStatus = AdStatus::Failed;
    return;
  }
  // Set before LoadAd, so a callback that fires during that call overwrites Progress with the
  // outcome and not the other way round.
  adStatus = AdStatus::Progress;
  loader_ = std::make_unique<engine::ads::NativeAdLoader>(*network, nativeAdsID);
  // The loader lives with this component, so its notifications never outlive it.
  loader_->events.loaded = [this](std::shared_ptr<engine::ads::NativeAd> ad) {
    adStatus = AdStatus::Loaded;
    nativeAd = std::move(ad);
    unifiedNativeAdLoaded = true;
  };
  loader_->events.failed_to_load = [this](const std::string&) { adStatus = AdStatus::Failed; };
  loader_->LoadAd(engine::ads::AdRequest{});
}

void Native_AdsController::update() {
  if (!unifiedNativeAdLoaded) return;
  // Cleared before showing, so each delivery is laid out once and not on every frame.
  unifiedNativeAdLoaded = false;
  ShowNativeAd();
}

void Native_AdsController::ShowNativeAd() {
  if (newNativeAd && newNativeAd != nativeAd) newNativeAd->Destroy();
  newNativeAd = nativeAd;
  if (!newNativeAd) return;
  auto images = newNativeAd->GetImageTextures();
  if (!images.empty() && mainImage) mainImage->sprite = images.front();
  if (headline) headline->text = newNativeAd->GetHeadlineText();
  if (text_btn) {
    text_btn->text = newNativeAd->GetCallToActionText();
    // The label's parent is registered, since the parent is the button the player presses.
    if (engine::Object* control = text_btn->object().parent()) newNativeAd->RegisterCallToActionGameObject(*control);
  }
  if (adChoice) adChoice->sprite = newNativeAd->GetAdChoicesLogoTexture();
  if (mainBodyText) mainBodyText->text = newNativeAd->GetBodyText();
  SetActive(nativePanel, true);
}

void Native_AdsController::on_destroy() {
  if (newNativeAd) newNativeAd->Destroy();
  if (nativeAd) nativeAd->Destroy();
}

Native_AdsController& BindNativeAdPanel(engine::Object& panel) {
  auto& controller = panel.add_component<Native_AdsController>();
  engine::Object* native = panel.find_child("nativePanel");
  if (!native) {
    // The component stays on the panel with empty handles, so adverts may still load but nothing
    // is displayed.
    engine::log_error(panel.path() + "/nativePanel: the native advert panel is missing");
    return controller;
  }
  controller.nativePanel = engine::Handle<engine::Object>(native);
  controller.mainImage = Slot<engine::ui::Image>(*native, "mainImage");
  controller.adChoice = Slot<engine::ui::Image>(*native, "adChoice");
  controller.headline = Slot<engine::ui::Text>(*native, "headline");
  controller.mainBodyText = Slot<engine::ui::Text>(*native, "mainBodyText");
  controller.text_btn = Slot<engine::ui::Text>(*native, "nativeAdCallToAction/text_btn");
  return controller;
}
