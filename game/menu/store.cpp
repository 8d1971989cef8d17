/*
 * Sells missiles, air attacks and health kits for coins, and pays coins for rewarded videos.
 * BindStorePanel creates the Store on an object of its own, reads the prices and wires the panel's
 * labels and buttons to it. A purchase passes Charge() first and then raises a count in GameData;
 * for a video, RequestVideo() notes the pack and RewardUser() pays for the noted one. Coins and
 * video counts are kept in Prefs, and the matching label is rewritten after a change.
 */
#include "game/menu/store.hpp"

#include <algorithm>

#include "engine/platform/analytics.hpp"
#include "engine/platform/prefs.hpp"
#include "game/battle/battle_ads.hpp"
#include "game/menu/menu_buttons.hpp"
#include "game/menu/meta_content.hpp"
#include "game/state/coins.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/pref_keys.hpp"

namespace {

void Show(const engine::Handle<engine::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void Event(engine::World& world, const char* name) {
  if (auto* analytics = world.service<engine::Analytics>()) analytics->custom_event(name);
}

}  // namespace

void Store::awake() {
  // The first store takes Instance; a later one leaves it alone while that store lives.
  if (!Instance) Instance = this;
  if (auto* prefs = world().service<engine::Prefs>()) {
    // A count outside its pack's range can only come from a damaged store: start that pack over.
    auto restore = [prefs](std::string_view key, int32_t videos) {
      int32_t count = prefs->get_int(key, 0);
      // A full count is out of range as well, since RewardUser() resets it on payment: for a pack
      // of 5 videos, 0 to 4 are kept and 5 becomes 0.
      return count >= 0 && count < videos ? count : 0;
    };
    v2Count = restore(pref_keys::Video2Count, kPack2Videos);
    v3Count = restore(pref_keys::Video3Count, kPack3Videos);
  }
}

void Store::on_enable() { RefreshLabels(); }

void Store::RefreshLabels() {
  auto* prefs = world().service<engine::Prefs>();
  Show(misslePriceText, std::to_string(missilePrice));
  Show(airAttackPriceText, std::to_string(airAttackPrice));
  Show(coinsText, std::to_string(prefs ? prefs->get_int(pref_keys::Coins, 0) : 0));
  Show(reward1Text, "0 / " + std::to_string(v1Target));
  Show(reward2Text, std::to_string(v2Count) + " / " + std::to_string(v2Target));
  Show(reward3Text, std::to_string(v3Count) + " / " + std::to_string(v3Target));
  if (GameData::Instance) {
    Show(ownedMissil, std::to_string(GameData::Instance->GetMissileAmmo()));
    Show(ownedAirAttack, std::to_string(GameData::Instance->GetHelpChance()));
    Show(ownedhealth, std::to_string(GameData::Instance->GetHealthKit()));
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

// Takes the price and returns true, or shows the notice and returns false. A balance equal to the
// price is enough and leaves 0; a missing Prefs service is treated like too few coins.
bool Store::Charge(int32_t price) {
  auto* prefs = world().service<engine::Prefs>();
  const int32_t coins = prefs ? prefs->get_int(pref_keys::Coins, 0) : 0;
  if (!prefs || coins < price) {
    if (notEnoughMoney) notEnoughMoney->set_active(true);
    return false;
  }
  // The leading :: picks the free function over the member AddCoins, and the price is widened
  // before it is negated. With 500 coins and a price of 300, 200 are stored.
  prefs->set_int(pref_keys::Coins, ::AddCoins(coins, -int64_t(price)));
  Show(coinsText, std::to_string(prefs->get_int(pref_keys::Coins, 0)));
  return true;
}

void Store::GetMissile() {
  if (Charge(missilePrice) && GameData::Instance) {
    // One purchase is 10 missiles, against 1 for each of the other two goods. The free AddCoins
    // does the sum for these counts as well as for coins.
    GameData::Instance->SetMissileAmmo(::AddCoins(GameData::Instance->GetMissileAmmo(), 10));
    Show(ownedMissil, std::to_string(GameData::Instance->GetMissileAmmo()));
  }
  PlayMenuClick(world());
  Event(world(), "Missile Button Click");
}

void Store::GetAirAttack() {
  if (Charge(airAttackPrice) && GameData::Instance) {
    GameData::Instance->SetHelpChance(::AddCoins(GameData::Instance->GetHelpChance(), 1));
    Show(ownedAirAttack, std::to_string(GameData::Instance->GetHelpChance()));
  }
  PlayMenuClick(world());
  Event(world(), "Air Attack Button Click");
}

void Store::HealhKit() {
  if (Charge(HealthKitPrice) && GameData::Instance) {
    GameData::Instance->SetHealthKit(::AddCoins(GameData::Instance->GetHealthKit(), 1));
    Show(ownedhealth, std::to_string(GameData::Instance->GetHealthKit()));
  }
  PlayMenuClick(world());
}

void Store::RequestVideo(int32_t pack) {
  // The pack must be noted before the ad is requested, because RewardUser() takes no argument and
  // pays by currentReward.
  currentReward = pack;
  GlobalConstant::watchVideoIndex = 0;
  ShowRewardedAd(world());
  PlayMenuClick(world());
}

void Store::AddCoins(int32_t amount) {
  auto* prefs = world().service<engine::Prefs>();
  if (!prefs) return;
  prefs->set_int(pref_keys::Coins, ::AddCoins(prefs->get_int(pref_keys::Coins, 0), amount));
  Show(coinsText, std::to_string(prefs->get_int(pref_keys::Coins, 0)));
}

void Store::RewardUser() {
  auto* prefs = world().service<engine::Prefs>();
  // Packs 1 and 4 pay for each video, while packs 2 and 3 count videos and pay when the count is
  // full. Another value pays nothing.
  switch (currentReward) {
    case 1: AddCoins(200); break;
    case 2:
      // The reset comes before the count is saved below, so the stored value stays under
      // kPack2Videos. If that were 5, the fifth video would pay 2000 and store 0.
      if (++v2Count >= kPack2Videos) {
        v2Count = 0;
        AddCoins(2000);
      }
      Show(reward2Text, std::to_string(v2Count) + " / " + std::to_string(v2Target));
      if (prefs) prefs->set_int(pref_keys::Video2Count, v2Count);
      break;
    case 3:
      if (++v3Count >= kPack3Videos) {
        v3Count = 0;
        AddCoins(10000);
      }
      Show(reward3Text, std::to_string(v3Count) + " / " + std::to_string(v3Target));
      if (prefs) prefs->set_int(pref_keys::Video3Count, v3Count);
      break;
    case 4: AddCoins(100); break;
    default: break;
  }
}

Store& BindStorePanel(engine::Object& panel) {
  if (auto* look = panel.get_component<engine::ui::Panel>()) look->color = {0, 0, 0, 0.6f};
  // A separate object keeps the Store active while the panel is hidden, which is why CloseStore()
  // has to stop the countdown itself.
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
  // Labels are bound after the component is added. Show() skips null labels, so a refresh before
  // this point writes nothing, and OpenStore() fills them later.
  store.notEnoughMoney = FindNamed(panel, "notEnoughMoney");
  store.coinsText = FindText(panel, "coinsText");
  store.misslePriceText = FindText(panel, "misslePriceText");
  store.airAttackPriceText = FindText(panel, "airAttackPriceText");
  store.ownedMissil = FindText(panel, "ownedMissil");
  store.ownedAirAttack = FindText(panel, "ownedAirAttack");
  store.ownedhealth = FindText(panel, "ownedhealth");
  store.reward1Text = FindText(panel, "reward1Text");
  store.reward2Text = FindText(panel, "reward2Text");
  store.reward3Text = FindText(panel, "reward3Text");
  store.specialOfferTime = FindText(panel, "specialOfferTime");
  // The buttons capture a handle instead of a reference, so a click after the Store is destroyed
  // does nothing.
  engine::Handle<Store> self(&store);
  auto call = [self](void (Store::*operation)()) {
    return [self, operation] {
      if (self) ((*self).*operation)();
    };
  };
  BindButton(panel, "btnCloseStore", call(&Store::CloseStore));
  BindButton(panel, "btnGetMissile", call(&Store::GetMissile));
  BindButton(panel, "btnGetAirAttack", call(&Store::GetAirAttack));
  BindButton(panel, "btnHealhKit", call(&Store::HealhKit));
  BindButton(panel, "btnRewardCoinPack1", call(&Store::RewardCoinPack1));
  BindButton(panel, "btnRewardCoinPack2", call(&Store::RewardCoinPack2));
  BindButton(panel, "btnRewardCoinPack3", call(&Store::RewardCoinPack3));
  BindButton(panel, "btnRewardCoinPack4", call(&Store::RewardCoinPack4));
  if (store.notEnoughMoney) {
    engine::Handle<engine::Object> notice = store.notEnoughMoney;
    BindButton(*store.notEnoughMoney, "btnCloseNotEnoughMoney", [notice] {
      if (notice) notice->set_active(false);
    });
  }
  return store;
}
