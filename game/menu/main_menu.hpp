#pragma once
// MainMenu: owns the menu scene's panels and switches between them, runs the menu start
// (policy, cash-mode lock, first-run defaults, coins, volume, the return to the level
// selection after a won battle) and grants the daily prizes.
#include <cstdint>
#include <string>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "engine/ui/ui.hpp"
#include "game/menu/menu_operations.hpp"

namespace engine::daily_prize {
class DailyPrize;
}

class MainMenu : public engine::Component {
 public:
  inline static engine::Handle<MainMenu> Instance;

  engine::Handle<engine::Object> policyPanel, mainPanel, modePanel, vehicleSelectionPanel, storePanel, settingsPanel,
      levelSelectionPannel, quitPanel;
  engine::Handle<engine::ui::Button> coinsMode;  // its first child is the lock badge
  engine::Handle<engine::ui::Text> coinsText;
  int32_t coins = 0;
  // The daily-prize calendar whose claims this menu hears while it is enabled.
  engine::Handle<engine::daily_prize::DailyPrize> dailyPrize;
  // Store addresses opened by RateUs and MoreGame.
  std::string rateUsAddress, moreGameAddress;

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;
  // Keeps the coin label on the stored total, which the store and the prizes change while
  // the main panel stays open under them.
  void update() override;

  void Play();
  void SelectMode(int32_t i);
  void BackFromModeSelection();
  void OpenBikesPanel();
  void OpenStore();
  void OpenSettings();
  void CloseSettings();
  void RateUs();
  void MoreGame();
  void OpenPrivacyPolicy();
  void Quit();
  void QuitYes();
  void QuitNo();
  void AcceptPolicy();
  void DeclinePolicy();
  void OnClaimPrizeDailyRewards(int32_t day);

  MenuOperations operations();

 private:
  void showCoinsMode(bool unlocked);
  void open(const std::string& address);
  void quitApplication();
  void showCoins();

  int prizeSubscription_ = 0;
};

inline const bool kMainMenuResets = engine::register_process_reset([] { MainMenu::Instance.reset(); });
