#include "game/menu/store.hpp"

#include <algorithm>

#include "engine/platform/analytics.hpp"
#include "engine/platform/prefs.hpp"
#include "game/battle/battle_ads.hpp"
#include "game/menu/menu_buttons.hpp"
#include "game/menu/meta_content.hpp"
#include "game/state/coins.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/progress_warning.hpp"
#include "game/state/stored_values.hpp"

namespace {

void Show(const engine::Handle<engine::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void Event(engine::World& world, const char* name) {
  if (auto* analytics = world.service<engine::Analytics>()) analytics->custom_event(name);
}

}  // namespace

void Store::awake() {
  if (!Instance) Instance = this;
  if (auto* prefs = world().service<engine::Prefs>()) {
    v2Count = StoredVideos(*prefs, pref_keys::Video2Count, kPack2Videos);
    v3Count = StoredVideos(*prefs, pref_keys::Video3Count, kPack3Videos);
  }
}

int32_t Store::StoredVideos(const engine::Prefs& prefs, std::string_view key, int32_t videos) {
  // A count outside its pack's range can only come from a damaged store: start that pack over.
  return prefs.get_int_within(key, 0, 0, videos - 1, engine::Prefs::OutOfRange::Default);
}

void Store::on_enable() { RefreshLabels(); }

void Store::RefreshLabels() {
  auto* prefs = world().service<engine::Prefs>();
  Show(misslePriceText, std::to_string(missilePrice));
  Show(airAttackPriceText, std::to_string(airAttackPrice));
  Show(coinsText, std::to_string(prefs ? StoredCoins(*prefs) : 0));
  Show(reward1Text, "0 / " + std::to_string(v1Target));
  Show(reward2Text, std::to_string(v2Count) + " / " + std::to_string(v2Target));
  Show(reward3Text, std::to_string(v3Count) + " / " + std::to_string(v3Target));
  if (prefs) {
    Show(ownedMissil, std::to_string(StoredCount(*prefs, pref_keys::missileAmmo)));
    Show(ownedAirAttack, std::to_string(StoredCount(*prefs, pref_keys::HelpChance)));
    Show(ownedhealth, std::to_string(StoredCount(*prefs, pref_keys::healthKit)));
  }
}

void Store::OpenStore() {
  if (storePanel) storePanel->set_active(true);
  // The Store is not on the panel's object, so showing the panel does not run on_enable(); the
  // figures are refreshed here instead.
  RefreshLabels();
  // The earlier countdown is stopped first, so opening twice does not leave two routines writing
  // the same label.
  stop_routine(countdown_);
  countdown_ = start_routine(Countdown());
  PlayMenuClick(world());
  Event(world(), "OpenStore Button Click");
}

void Store::CloseStore() {
  if (storePanel) storePanel->set_active(false);
  stop_routine(countdown_);
  countdown_ = 0;
  PlayMenuClick(world());
}

engine::Routine Store::Countdown() {
  // Each tick waits for its own second since the start, so frame rounding never adds up.
  const double started = time().time;
  for (int32_t t = kOfferSeconds; t > 0; --t) {
    Show(specialOfferTime, std::to_string(t / 60) + colonText + std::to_string(t % 60));
    // The wait runs to a fixed second after the start, less the time already gone: if the first
    // tick ends at 1.02, the next wait is about 0.98 seconds. The 1e-6 lets a frame that falls a
    // rounding error short of the second still count.
    co_await engine::wait_seconds(started + double(kOfferSeconds - t + 1) - time().time - 1e-6);
  }
}

bool Store::Buy(int32_t price, std::string_view goods, int32_t amount) {
  auto* prefs = world().service<engine::Prefs>();
  if (!prefs) return false;
  // The charge and the goods are one write, read under the store's lock: a crash or
  // another game on the same folder can never take the coins without the goods.
  engine::Prefs::Transaction purchase(*prefs);
  const int32_t coins = StoredCoins(*prefs);
  if (coins < price) {
    if (notEnoughMoney) notEnoughMoney->set_active(true);
    return false;
  }
  prefs->set_int(pref_keys::Coins, ::AddCoins(coins, -int64_t(price)));
  prefs->set_int(goods, ::AddCoins(StoredCount(*prefs, goods), amount));
  if (!purchase.commit()) ShowProgressNotSaved(world());
  RefreshLabels();
  return true;
}

void Store::GetMissile() {
  Buy(missilePrice, pref_keys::missileAmmo, kMissilesPerPurchase);
  PlayMenuClick(world());
  Event(world(), "Missile Button Click");
}

void Store::GetAirAttack() {
  Buy(airAttackPrice, pref_keys::HelpChance, 1);
  PlayMenuClick(world());
  Event(world(), "Air Attack Button Click");
}

void Store::HealhKit() {
  Buy(HealthKitPrice, pref_keys::healthKit, 1);
  PlayMenuClick(world());
}

void Store::RequestVideo(int32_t pack) {
  PlayMenuClick(world());
  // One store video at a time: a tap while one plays must not change what it pays.
  if (videoPlaying_) {
    engine::log_info("Store: a video is already playing");
    return;
  }
  currentReward = pack;
  videoPlaying_ = true;
  GlobalConstant::watchVideoIndex = 0;
  engine::Handle<Store> self(this);
  ShowRewardedAd(world(), [self](RewardedVideoEnd) {
    if (self) self->videoPlaying_ = false;
  });
}

void Store::RewardUser() {
  auto* prefs = world().service<engine::Prefs>();
  if (!prefs) return;
  // The coins and the pack's count of videos are one write, counted from what the store
  // holds now (another game on the folder may have counted videos too).
  engine::Prefs::Transaction reward(*prefs);
  int64_t coins = 0;
  auto count_video = [&](std::string_view key, int32_t videos, int64_t pays, int32_t& shown) {
    int32_t count = StoredVideos(*prefs, key, videos) + 1;
    if (count >= videos) {
      count = 0;
      coins = pays;
    }
    prefs->set_int(key, count);
    shown = count;
  };
  switch (currentReward) {
    case 1: coins = 200; break;
    case 2: count_video(pref_keys::Video2Count, kPack2Videos, 2000, v2Count); break;
    case 3: count_video(pref_keys::Video3Count, kPack3Videos, 10000, v3Count); break;
    case 4: coins = 100; break;
    default: return;
  }
  if (coins) prefs->set_int(pref_keys::Coins, ::AddCoins(StoredCoins(*prefs), coins));
  if (!reward.commit()) ShowProgressNotSaved(world());
  RefreshLabels();
}

namespace {
// The store panel's bindings: each text field and the element it binds, each button and the
// operation it calls. Binding and the content check (StorePanelElements) both read these, so
// an element renamed in the layout is a content fault.
struct StoreText {
  engine::Handle<engine::ui::Text> Store::*field;
  const char* element;
};
constexpr StoreText kStoreTexts[] = {
    {&Store::coinsText, "coinsText"},
    {&Store::misslePriceText, "misslePriceText"},
    {&Store::airAttackPriceText, "airAttackPriceText"},
    {&Store::ownedMissil, "ownedMissil"},
    {&Store::ownedAirAttack, "ownedAirAttack"},
    {&Store::ownedhealth, "ownedhealth"},
    {&Store::reward1Text, "reward1Text"},
    {&Store::reward2Text, "reward2Text"},
    {&Store::reward3Text, "reward3Text"},
    {&Store::specialOfferTime, "specialOfferTime"},
};
struct StoreButton {
  const char* element;
  void (Store::*operation)();
};
constexpr StoreButton kStoreButtons[] = {
    {"btnCloseStore", &Store::CloseStore},           {"btnGetMissile", &Store::GetMissile},
    {"btnGetAirAttack", &Store::GetAirAttack},       {"btnHealhKit", &Store::HealhKit},
    {"btnRewardCoinPack1", &Store::RewardCoinPack1}, {"btnRewardCoinPack2", &Store::RewardCoinPack2},
    {"btnRewardCoinPack3", &Store::RewardCoinPack3}, {"btnRewardCoinPack4", &Store::RewardCoinPack4},
};
constexpr const char* kNotEnoughMoney = "notEnoughMoney";
constexpr const char* kCloseNotEnoughMoney = "btnCloseNotEnoughMoney";
}  // namespace

std::vector<const char*> StorePanelElements() {
  std::vector<const char*> names;
  for (const StoreButton& b : kStoreButtons) names.push_back(b.element);
  names.insert(names.end(), {kNotEnoughMoney, kCloseNotEnoughMoney});
  for (const StoreText& t : kStoreTexts) names.push_back(t.element);
  return names;
}

Store& BindStorePanel(engine::Object& panel) {
  if (auto* look = panel.get_component<engine::ui::Panel>()) look->color = {0, 0, 0, 0.6f};
  engine::Object& holder = panel.world().create("Store");
  Store& store = holder.add_component<Store>();
  // A faulty price file keeps the price it could not read at 0 after a logged line.
  if (const auto* paths = panel.world().service<engine::AppPaths>()) {
    std::vector<std::string> faults;
    const StorePrices prices = ReadStorePrices(paths->content_dir, faults);
    for (const auto& fault : faults) engine::log_error(fault);
    store.missilePrice = prices.missilePrice;
    store.airAttackPrice = prices.airAttackPrice;
    store.HealthKitPrice = prices.HealthKitPrice;
  }
  store.storePanel = &panel;
  store.notEnoughMoney = FindNamed(panel, kNotEnoughMoney);
  for (const StoreText& t : kStoreTexts) store.*t.field = FindText(panel, t.element);
  engine::Handle<Store> self(&store);
  for (const StoreButton& b : kStoreButtons)
    BindButton(panel, b.element, [self, operation = b.operation] {
      if (self) ((*self).*operation)();
    });
  if (store.notEnoughMoney) {
    engine::Handle<engine::Object> notice = store.notEnoughMoney;
    BindButton(*store.notEnoughMoney, kCloseNotEnoughMoney, [notice] {
      if (notice) notice->set_active(false);
    });
  }
  return store;
}
