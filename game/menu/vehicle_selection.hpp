#pragma once
// VehicleSelection: the boat selection panel. Shows one boat at a time on the turntable
// stage with its ratings, buys locked boats with coins and hands the chosen boat to the
// battle through GlobalConstant::seletedPlayer.
#include <cstdint>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "engine/ui/ui.hpp"
#include "game/menu/menu_operations.hpp"

class VehicleSelection : public engine::Component {
 public:
  inline static engine::Handle<VehicleSelection> Instance;

  std::vector<engine::Handle<engine::Object>> vehicles;  // one stage model per boat
  std::vector<engine::Handle<engine::Object>> glowBtn;   // one thumbnail glow per boat
  std::vector<int32_t> prices;
  // The ratings keep the panel's established field names, _Hp included.
  std::vector<float> _Hp, _speed, _armour, _turn;  // NOLINT(bugprone-reserved-identifier)
  engine::Handle<engine::ui::Text> HP, speed, armour, turn, priceText, coinsText, titleText;
  std::vector<std::string> titles;
  engine::Handle<engine::Object> selectButton, buyButton, nextButton, prevButton;
  engine::Handle<engine::Object> mainPanel, modeSelectionPanel, storePanel, notEnoughCashPanel;

  std::vector<bool> vehiclesUnlocked;
  int32_t currentVehicle = 0;
  int32_t CurrentItemOn = 0;
  int32_t coins = 0;

  void awake() override;
  void start() override;
  void on_enable() override;
  void update() override;

  void SelectVehicle(int32_t i);
  void Next();
  void Previous();
  void BuyVehicle();
  void Continue();
  void OpenStore();
  void Back();
  void CloseNotEnoughCashPanel();
  // Reads which boats are owned again (a prize just gave some) and shows the current
  // boat's offer to match.
  void RefreshOwnership();

  MenuOperations operations();

 private:
  int32_t boatCount() const { return int32_t(prices.size()); }
  void readOwnership();
  bool owned(int32_t i) const { return i >= 0 && i < int32_t(vehiclesUnlocked.size()) && vehiclesUnlocked[size_t(i)]; }
  void showModel(int32_t i, bool on);
  void showGlow(int32_t i, bool on);
  // The select or buy button and the price of boat i.
  void showOffer(int32_t i);
  void showCoins();
};

inline const bool kVehicleSelectionResets = engine::register_process_reset([] { VehicleSelection::Instance.reset(); });
