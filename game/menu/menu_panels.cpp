/*
 * Holds the ordered table of the menu's panels and the functions that join some of them to their
 * components. BuildMenu walks the table twice, first building each panel from its layout and then
 * calling `bind`, so a bind function finds its elements already loaded. The operations it returns
 * go into the tables where button names are looked up.
 */
#include "game/menu/menu_panels.hpp"

#include "engine/packages/daily_prize/daily_prize.hpp"
#include "game/ads/placement/native_ads_controller.hpp"
#include "game/menu/achievements_manager.hpp"
#include "game/menu/daily_rewards.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/store.hpp"

namespace {

MenuOperations BindDailyPrize(engine::Object& panel) {
  engine::Handle<engine::daily_prize::DailyPrize> prize(&BindDailyPrizePanel(panel));
  // The action keeps a handle and tests it at each click; if it is empty, only the click sound is
  // left.
  return {{"OpenDailyPrize",
           [prize] {
             if (prize) prize->open();
             PlayClick();
           },
           {}}};
}

MenuOperations BindAchievements(engine::Object& panel) {
  engine::Handle<AchievementsManager> achievements(&BindAchievementsPanel(panel));
  return {{"OpenAchievements",
           [achievements] {
             if (achievements) achievements->OpenAchievements();
           },
           {}}};
}

// The quit question carries a native advert.
MenuOperations BindQuit(engine::Object& panel) {
  BindNativeAdPanel(panel);
  return {};
}

MenuOperations BindStore(engine::Object& panel) {
  // The store adds no operations here, so its "btn" buttons are looked up in the main menu's table
  // and then in the other panels'.
  BindStorePanel(panel);
  return {};
}

}  // namespace

// Panels bound by MainMenu itself, or by the components that the menu scene builder adds
// for the boat selection, level selection and settings, carry no `bind` here.
const std::vector<MenuPanel>& MenuPanels() {
  // BuildMenu pairs built panel i with entry i, so the order here decides both drawing and
  // binding. The names must match those it looks up, "levelSelectionPannel" included.
  static const std::vector<MenuPanel> panels = {
      {"mainPanel", "ui/menu/main_panel.json", false, {}},
      {"modePanel", "ui/menu/mode_panel.json", false, {}},
      {"vehicleSelectionPanel", "ui/menu/vehicle_selection_panel.json", false, {}},
      {"levelSelectionPannel", "ui/menu/level_selection_panel.json", false, {}},
      {"storePanel", "ui/menu/store_panel.json", false, BindStore},
      {"achievementsPanel", "ui/menu/achievements_panel.json", false, BindAchievements},
      {"settingsPanel", "ui/menu/settings_panel.json", false, {}},
      {"dailyPrizePanel", "ui/menu/daily_prize_panel.json", false, BindDailyPrize},
      {"quitPanel", "ui/menu/quit_panel.json", false, BindQuit},
      {"policyPanel", "ui/menu/policy_panel.json", false, {}},
  };
  return panels;
}
