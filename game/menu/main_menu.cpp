/*
 * Runs the main menu: it switches panels, stores the chosen mode and settings defaults, and keeps
 * the coin label in step with the preference store. A player goes from Play() to the boat
 * selection, and SelectMode() then leads to the level strip or straight into an open arena. The
 * store holds the truth about coins and unlocks; the coins member is only a copy of what the label
 * shows. Daily prizes arrive through a subscription held while the component is enabled, and the
 * affected panels are refreshed after the grant.
 */
#include "game/menu/main_menu.hpp"

#include "engine/audio/audio.hpp"
#include "engine/packages/daily_prize/daily_prize.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/render.hpp"
#include "game/battle/battle_ads.hpp"
#include "game/menu/daily_rewards.hpp"
#include "game/menu/level_selection.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/store.hpp"
#include "game/menu/vehicle_selection.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/stored_values.hpp"

namespace {

void SetActive(const engine::Handle<engine::Object>& object, bool on) {
  if (object) object->set_active(on);
}

}  // namespace

void MainMenu::awake() {
  if (!Instance) Instance = this;
}

// The prize handle must be assigned before the component is enabled, otherwise no subscription is
// made and claims never reach this menu.
void MainMenu::on_enable() {
  if (dailyPrize) prizeSubscription_ = dailyPrize->subscribe([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void MainMenu::on_disable() {
  // The callback holds a plain pointer to this menu, so it has to be removed before the menu goes
  // away. An id of 0 stands for no subscription.
  if (dailyPrize && prizeSubscription_) dailyPrize->unsubscribe(prizeSubscription_);
  prizeSubscription_ = 0;
}

void MainMenu::start() {
  auto& prefs = *world().service<engine::Prefs>();
  // A time scale changed during a battle would otherwise carry over and slow or freeze the menu,
  // including the level strip's glide.
  world().set_time_scale(1.0f);
  // Only the presence of the key counts, so the panel returns at each menu start until
  // AcceptPolicy() has written it.
  SetActive(policyPanel, !prefs.has_key(pref_keys::PrivacyPolicy));
  showCoinsMode(StoredFlag(prefs, pref_keys::CoinsMode));
  // Defaults are written only for missing keys, which keeps the player's choices. The sound
  // default has to be in place before the listener volume is derived from it below.
  if (!prefs.has_key(pref_keys::Sound)) prefs.set_int(pref_keys::Sound, 1);
  if (!prefs.has_key(pref_keys::Controls)) prefs.set_int(pref_keys::Controls, 0);
  showCoins();
  if (auto* audio = world().service<engine::audio::Audio>())
    audio->set_listener_volume(StoredFlag(prefs, pref_keys::Sound) ? 1.0f : 0.0f);
  // The request is used up once: clearing the flag makes the next visit to the menu open on the
  // main panel again.
  if (GlobalConstant::isNextLevelCome) {
    GlobalConstant::isNextLevelCome = false;
    SetActive(mainPanel, false);
    SetActive(levelSelectionPannel, true);
  }
  // The menu shows no banner; one left over from the battle or the start is hidden.
  HideBanner(world());
}

// Coins can change without this menu being told, so the stored total is compared every frame and
// the label rewritten only when it differs.
void MainMenu::update() {
  if (StoredCoins(*world().service<engine::Prefs>()) != coins) showCoins();
}

void MainMenu::showCoinsMode(bool unlocked) {
  if (!coinsMode) return;
  coinsMode->interactable = unlocked;
  // The button's first child is shown while the mode is locked and hidden once it is open, so the
  // order of the children in the layout matters.
  const auto& children = coinsMode->object().children();
  if (!children.empty()) children.front()->set_active(!unlocked);
}

void MainMenu::Play() {
  SetActive(vehicleSelectionPanel, true);
  SetActive(mainPanel, false);
  PlayClick();
}

void MainMenu::SelectMode(int32_t i) {
  // The mode is stored before the level panel is activated, because LevelSelection reads the
  // current mode as soon as it is enabled. In the reverse order it would show the previous mode's
  // levels.
  world().service<engine::Prefs>()->set_int(pref_keys::Mode, i);
  if (const Mode* mode = FindMode(i)) {
    if (mode->has_levels)
      SetActive(levelSelectionPannel, true);
    else
      engine::render::LoadingScreen::of(world()).load(mode->scene);
  }
  SetActive(modePanel, false);
  PlayClick();
}

void MainMenu::BackFromModeSelection() {
  SetActive(modePanel, false);
  SetActive(vehicleSelectionPanel, true);
  PlayClick();
}

void MainMenu::OpenBikesPanel() {
  SetActive(modePanel, false);
  PlayClick();
}

void MainMenu::OpenStore() {
  // The store's own opening also starts its offer countdown.
  if (Store* store = Store::Instance.get()) return store->OpenStore();
  // Used only when no Store instance exists; the panel is then shown directly.
  SetActive(storePanel, true);
  PlayClick();
}

void MainMenu::OpenSettings() {
  SetActive(settingsPanel, true);
  PlayClick();
}

void MainMenu::CloseSettings() {
  SetActive(settingsPanel, false);
  PlayClick();
}

// An empty address or an absent opener ends in a log entry, and the calling button still plays its
// click.
void MainMenu::open(const std::string& address) {
  if (address.empty()) {
    engine::log_error("MainMenu: no store address is set");
    return;
  }
  if (auto* opener = world().service<engine::ExternalOpener>())
    opener->open(address);
  else
    engine::log_error("cannot open \"" + address + "\": no external opener");
}

void MainMenu::RateUs() {
  open(rateUsAddress);
  PlayClick();
}

void MainMenu::MoreGame() {
  open(moreGameAddress);
  PlayClick();
}

void MainMenu::OpenPrivacyPolicy() { PlayClick(); }

// Quitting takes two steps: this only shows the question, and QuitYes() ends the program.
void MainMenu::Quit() { SetActive(quitPanel, true); }

void MainMenu::quitApplication() {
  // Without an AppControl service the request is ignored and the menu stays open.
  if (auto* control = world().service<engine::AppControl>()) control->quit();
}

void MainMenu::QuitYes() { quitApplication(); }

void MainMenu::QuitNo() { SetActive(quitPanel, false); }

void MainMenu::AcceptPolicy() {
  SetActive(policyPanel, false);
  world().service<engine::Prefs>()->set_int(pref_keys::PrivacyPolicy, 1);
}

void MainMenu::DeclinePolicy() { quitApplication(); }

// The member and the label are set from the same read, which is what lets update() detect later
// changes.
void MainMenu::showCoins() {
  coins = StoredCoins(*world().service<engine::Prefs>());
  if (coinsText) coinsText->text = std::to_string(coins);
}

// The store keys are the prize's own business; here the open panels catch up with them.
void MainMenu::OnClaimPrizeDailyRewards(int32_t day) {
  // The grant comes first because the refreshes below read the store; before it they would draw
  // the old values.
  GrantDailyPrize(world(), day);
  switch (day) {
    case 1:
    case 3:
    case 5: showCoins(); break;
    case 4: showCoinsMode(true); break;
    case 2:
    case 6:
      // An open boat selection must not offer to sell a boat just given.
      if (VehicleSelection* boats = VehicleSelection::Instance.get(); boats && boats->is_active_and_enabled())
        boats->RefreshOwnership();
      break;
    case 7:
      // Day 7 pays coins and opens levels, so both views are refreshed. A closed level panel needs
      // nothing here, since it reads the progress again when enabled.
      showCoins();
      if (LevelSelection* levels = LevelSelection::Insatnce.get(); levels && levels->is_active_and_enabled())
        levels->CheckUnlockLevels();
      break;
    default: break;
  }
}

// Each entry has one slot for an action without an argument and one for an action taking a number;
// SelectMode alone uses the second. The actions capture this menu, so they must not be called
// after it is destroyed.
MenuOperations MainMenu::operations() {
  return {{"Play", [this] { Play(); }, {}},
          {"SelectMode", {}, [this](int32_t i) { SelectMode(i); }},
          {"BackFromModeSelection", [this] { BackFromModeSelection(); }, {}},
          {"OpenBikesPanel", [this] { OpenBikesPanel(); }, {}},
          {"OpenStore", [this] { OpenStore(); }, {}},
          {"OpenSettings", [this] { OpenSettings(); }, {}},
          {"CloseSettings", [this] { CloseSettings(); }, {}},
          {"RateUs", [this] { RateUs(); }, {}},
          {"MoreGame", [this] { MoreGame(); }, {}},
          {"OpenPrivacyPolicy", [this] { OpenPrivacyPolicy(); }, {}},
          {"Quit", [this] { Quit(); }, {}},
          {"QuitYes", [this] { QuitYes(); }, {}},
          {"QuitNo", [this] { QuitNo(); }, {}},
          {"AcceptPolicy", [this] { AcceptPolicy(); }, {}},
          {"DeclinePolicy", [this] { DeclinePolicy(); }, {}}};
}
