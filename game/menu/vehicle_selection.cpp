#include "game/menu/vehicle_selection.hpp"

#include "engine/platform/prefs.hpp"
#include "game/menu/menu_text.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/store.hpp"
#include "game/state/coins.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/progress_warning.hpp"
#include "game/state/stored_values.hpp"

namespace {

void SetActive(const engine::Handle<engine::Object>& object, bool on) {
  if (object) object->set_active(on);
}

void SetText(const engine::Handle<engine::ui::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

// The boat whose purchase wins the achievement "New hull" (row 2).
constexpr int32_t kNewHullBoat = 4;
constexpr int kNewHullAchievement = 2;

// The rating of boat i from one table, 0 when the table is short.
float At(const std::vector<float>& table, int32_t i) {
  return i >= 0 && size_t(i) < table.size() ? table[size_t(i)] : 0.0f;
}

}  // namespace

// Starts with each boat locked; on_enable refills the list from the stored flags.
void VehicleSelection::awake() { vehiclesUnlocked.assign(prices.size(), false); }

void VehicleSelection::start() {
  if (!Instance) Instance = this;
  SetActive(prevButton, currentVehicle > 0);
}

void VehicleSelection::on_enable() {
  auto& prefs = *world().service<engine::Prefs>();
  coins = StoredCoins(prefs);
  showCoins();
  readOwnership();
  int32_t item = prefs.get_int(pref_keys::currentItem, 0);
  // A stored index outside the list (an older install with more boats) falls back to boat 0.
  SelectVehicle(item >= 0 && item < boatCount() ? item : 0);
}

void VehicleSelection::readOwnership() {
  const auto& prefs = *world().service<engine::Prefs>();
  vehiclesUnlocked.assign(vehicles.size(), false);
  for (size_t i = 0; i < vehicles.size(); ++i) vehiclesUnlocked[i] = StoredFlag(prefs, pref_keys::Vehicle(int(i)));
  if (!vehiclesUnlocked.empty()) vehiclesUnlocked[0] = true;
}

void VehicleSelection::RefreshOwnership() {
  readOwnership();
  showOffer(currentVehicle);
}

void VehicleSelection::update() {
  // The store opened over this panel changes the balance.
  if (const int32_t stored = StoredCoins(*world().service<engine::Prefs>()); stored != coins) {
    coins = stored;
    showCoins();
  }
  SetText(HP, FloatText(At(_Hp, currentVehicle)));
  SetText(speed, FloatText(At(_speed, currentVehicle)));
  SetText(armour, FloatText(At(_armour, currentVehicle)));
  SetText(turn, FloatText(At(_turn, currentVehicle)));
  if (currentVehicle >= 0 && size_t(currentVehicle) < titles.size()) SetText(titleText, titles[size_t(currentVehicle)]);
}

void VehicleSelection::showModel(int32_t i, bool on) {
  if (i >= 0 && size_t(i) < vehicles.size()) SetActive(vehicles[size_t(i)], on);
}

void VehicleSelection::showGlow(int32_t i, bool on) {
  if (i >= 0 && size_t(i) < glowBtn.size()) SetActive(glowBtn[size_t(i)], on);
}

void VehicleSelection::showOffer(int32_t i) {
  const bool have = owned(i);
  SetActive(selectButton, have);
  SetActive(buyButton, !have);
  if (!have && i >= 0 && i < boatCount()) SetText(priceText, std::to_string(prices[size_t(i)]));
  // The label is a component, so the object it sits on is switched; an unset label becomes an
  // empty handle, which SetActive ignores.
  SetActive(priceText ? engine::Handle<engine::Object>(&priceText->object()) : engine::Handle<engine::Object>(), !have);
}

void VehicleSelection::showCoins() { SetText(coinsText, std::to_string(coins)); }

// An index outside the price list changes nothing.
void VehicleSelection::SelectVehicle(int32_t i) {
  if (i < 0 || i >= boatCount()) return;
  // The arrows may have moved the shown model away from the thumbnail's; hide both so one
  // boat stands on the stage.
  showModel(currentVehicle, false);
  currentVehicle = i;
  // CurrentItemOn still names the old thumbnail here, so its glow must go out before the index is
  // overwritten. With thumbnail 1 picked, the arrows moved to 3 and a tap on 2, models 3 and 1 are
  // hidden and 2 is shown.
  showModel(CurrentItemOn, false);
  showGlow(CurrentItemOn, false);
  CurrentItemOn = i;
  showModel(i, true);
  showGlow(i, true);
  // A locked boat is only previewed: it is not stored, so reopening the panel returns to the last
  // stored one.
  if (owned(i)) world().service<engine::Prefs>()->set_int(pref_keys::currentItem, i);
  showOffer(i);
  SetActive(prevButton, i > 0);
  SetActive(nextButton, i < boatCount() - 1);
  PlayClick();
}

// Moves the stage alone: the glow and the stored currentItem stay with the last SelectVehicle.
void VehicleSelection::Next() {
  PlayClick();
  if (currentVehicle >= boatCount() - 1) return;
  showModel(currentVehicle, false);
  ++currentVehicle;
  showModel(currentVehicle, true);
  // With five boats, stepping from 3 to 4 hides this arrow, since 4 < 4 fails; the index is now at
  // least 1, so the other arrow can show.
  SetActive(nextButton, currentVehicle < boatCount() - 1);
  SetActive(prevButton, true);
  showOffer(currentVehicle);
}

void VehicleSelection::Previous() {
  PlayClick();
  if (currentVehicle <= 0) return;
  showModel(currentVehicle, false);
  --currentVehicle;
  showModel(currentVehicle, true);
  SetActive(prevButton, currentVehicle > 0);
  SetActive(nextButton, true);
  showOffer(currentVehicle);
}

void VehicleSelection::BuyVehicle() {
  PlayClick();
  if (currentVehicle < 0 || currentVehicle >= boatCount()) return;
  auto& prefs = *world().service<engine::Prefs>();
  const int32_t boat = currentVehicle;
  const int32_t price = prices[size_t(boat)];
  bool bought = false;
  {
    // Ownership and the charge are one write, read under the store's lock: a boat is
    // never given without its price, nor charged twice by two games on one folder.
    engine::Prefs::Transaction purchase(prefs);
    coins = StoredCoins(prefs);
    const bool already = boat == 0 || StoredFlag(prefs, pref_keys::Vehicle(boat));
    if (!already && coins < price) {
      // Tell the player why nothing was bought instead of ignoring the tap.
      SetActive(notEnoughCashPanel, true);
      return;
    }
    if (!already) {
      prefs.set_int(pref_keys::Vehicle(boat), 1);
      coins = AddCoins(coins, -int64_t(price));
      prefs.set_int(pref_keys::Coins, coins);
      if (boat == kNewHullBoat && !StoredFlag(prefs, pref_keys::AchievementClaimed(kNewHullAchievement)))
        prefs.set_int(pref_keys::AchievementAvailable(kNewHullAchievement), 1);
      if (!purchase.commit()) ShowProgressNotSaved(world());
      bought = true;
    }
  }
  showCoins();
  RefreshOwnership();
  if (!bought) return;
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayOneShotClip(sounds->purchaseClip);
}

void VehicleSelection::Continue() {
  world().service<engine::Prefs>()->set_int(pref_keys::CurrentVehicle, currentVehicle);
  // The battle's check_selection tests this index against the scene's own boat list.
  GlobalConstant::seletedPlayer = currentVehicle;
  object().set_active(false);
  SetActive(modeSelectionPanel, true);
  PlayClick();
}

void VehicleSelection::OpenStore() {
  // The short-of-coins notice has a store button too; it has done its work once the store opens.
  SetActive(notEnoughCashPanel, false);
  // A live Store takes over completely; without one the bare panel is shown here.
  if (Store* store = Store::Instance.get()) return store->OpenStore();
  SetActive(storePanel, true);
  PlayClick();
}

void VehicleSelection::Back() {
  object().set_active(false);
  SetActive(mainPanel, true);
  PlayClick();
}

void VehicleSelection::CloseNotEnoughCashPanel() {
  SetActive(notEnoughCashPanel, false);
  PlayClick();
}

MenuOperations VehicleSelection::operations() {
  // The handlers capture this, so the table must not be used after the component is gone.
  // SelectVehicle alone takes an index and fills the third slot.
  return {{"SelectVehicle", {}, [this](int32_t i) { SelectVehicle(i); }},
          {"Next", [this] { Next(); }, {}},
          {"Previous", [this] { Previous(); }, {}},
          {"BuyVehicle", [this] { BuyVehicle(); }, {}},
          {"Continue", [this] { Continue(); }, {}},
          {"OpenStore", [this] { OpenStore(); }, {}},
          {"Back", [this] { Back(); }, {}},
          {"CloseNotEnoughCashPanel", [this] { CloseNotEnoughCashPanel(); }, {}}};
}
