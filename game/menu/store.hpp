#pragma once
// Store: the menu's shop. Consumables for coins (missiles, air strikes, health kits), coins
// for watched rewarded videos in four packs (two of them pay only after several videos),
// and a five-minute special-offer countdown. Prices are authored in
// content/settings/store.json, the panel in content/ui/menu/store_panel.json.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "engine/ui/ui.hpp"

namespace engine {
class Prefs;
}

class Store : public engine::Component {
 public:
  inline static engine::Handle<Store> Instance;

  engine::Handle<engine::Object> storePanel;
  engine::Handle<engine::Object> notEnoughMoney;
  engine::Handle<engine::ui::Text> coinsText;
  int32_t missilePrice = 0;
  int32_t airAttackPrice = 0;
  int32_t HealthKitPrice = 0;
  engine::Handle<engine::ui::Text> misslePriceText, airAttackPriceText;
  engine::Handle<engine::ui::Text> ownedMissil, ownedAirAttack, ownedhealth;
  engine::Handle<engine::ui::Text> reward1Text, reward2Text, reward3Text;
  int32_t v1Target = 1;
  int32_t v2Target = 5;
  int32_t v3Target = 10;
  int32_t v2Count = 0;
  int32_t v3Count = 0;
  int32_t currentReward = 0;
  engine::Handle<engine::ui::Text> specialOfferTime;
  std::string colonText = " : ";

  static constexpr int32_t kPack2Videos = 5;
  static constexpr int32_t kPack3Videos = 10;
  static constexpr int32_t kOfferSeconds = 300;
  static constexpr int32_t kMissilesPerPurchase = 10;

  // Takes Instance when none is live, and picks up the videos already watched toward the
  // multi-video packs, so a reload of the menu loses none.
  void awake() override;
  void on_enable() override;

  void OpenStore();
  void CloseStore();
  void GetMissile();
  void GetAirAttack();
  void HealhKit();
  void RewardCoinPack1() { RequestVideo(1); }
  void RewardCoinPack2() { RequestVideo(2); }
  void RewardCoinPack3() { RequestVideo(3); }
  void RewardCoinPack4() { RequestVideo(4); }
  // A store video was watched to the end: pays the pack requested for it (a tap on another
  // pack while it played is refused).
  void RewardUser();

  void RefreshLabels();

 private:
  void RequestVideo(int32_t pack);
  // Charges `price` and adds `amount` to the stored count `goods`, in one transaction, if
  // the stored total covers it; shows the short-of-coins notice if not.
  bool Buy(int32_t price, std::string_view goods, int32_t amount);
  static int32_t StoredVideos(const engine::Prefs& prefs, std::string_view key, int32_t videos);
  engine::Routine Countdown();

  engine::RoutineId countdown_ = 0;
  bool videoPlaying_ = false;
};

// Creates the "Store" object with its prices for "storePanel" (its layout already built into
// it) and binds the panel's buttons ("btn" + operation).
Store& BindStorePanel(engine::Object& panel);
// The elements of the store panel that BindStorePanel binds, for the content check.
std::vector<const char*> StorePanelElements();

inline const bool kStoreResets = engine::register_process_reset([] { Store::Instance.reset(); });
