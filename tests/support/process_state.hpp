#pragma once
// Puts every piece of process-wide game state back the way a fresh start of the program
// has it: the run's globals, the shared axis table, the traffic count, the scene
// singletons, the promotion handlers' once-per-run flags and the canvas shape. Fixtures call it so that
// one test cannot leak into the next.
#include "engine/ui/ui.hpp"
#include "game/ads/ad_break_comfort.hpp"
#include "game/ads/ad_priorities.hpp"
#include "game/ads/more_apps_handler.hpp"
#include "game/ads/native_ads_handlers.hpp"
#include "game/ads/self_cross_promotion_handler.hpp"
#include "game/battle/game_play.hpp"
#include "game/battle/level_handler.hpp"
#include "game/battle/target_kill_manager.hpp"
#include "game/combat/boat_ai/boat_role.hpp"
#include "game/combat/unit_health/camera_shake.hpp"
#include "game/control/custom_input.hpp"
#include "game/menu/achievements_manager.hpp"
#include "game/menu/level_selection.hpp"
#include "game/menu/main_menu.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/store.hpp"
#include "game/menu/vehicle_selection.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"

inline void ResetProcessState() {
  GlobalConstant::isGameOver = false;
  GlobalConstant::isNextLevelCome = false;
  GlobalConstant::isGameSuccess = false;
  GlobalConstant::currentHealth = 0.0f;
  GlobalConstant::TotalKill = 0;
  GlobalConstant::cashModeCash = 0;
  GlobalConstant::selectedLevel = 0;
  GlobalConstant::seletedPlayer = 0;
  GlobalConstant::missileAmmo = 0;
  GlobalConstant::healthKit = 0;
  GlobalConstant::helpCount = 0;
  GlobalConstant::watchVideoIndex = 0;
  CustomInput::inputs.clear();
  TrafficCounter::currentBoat = 0;
  GameData::Instance.reset();
  LevelHandler::Instance.reset();
  GamePlay::Instance.reset();
  TargetKillManager::Instance.reset();
  CameraShake::Instance.reset();
  MainMenu::Instance.reset();
  VehicleSelection::Instance.reset();
  LevelSelection::Insatnce.reset();
  SoundManager::instance.reset();
  Store::Instance.reset();
  AchievementsManager::Instance.reset();
  SelfCrossPromotionHandler::_updatesChecked = false;
  GameLink2Handler::_updatesChecked = false;
  GameLink3Handler::_updatesChecked = false;
  IconLinkHandler::_updatesChecked = false;
  NativeAdsHandler::_updatesChecked = false;
  MoreAppsHandler::_updatesChecked = false;
  AdPriorities::AdPriority0 = 0;
  AdPriorities::AdPriority1 = 1;
  AdPriorities::AdPriority2 = 2;
  AdPriorities::AdPriority3 = 3;
  AdPriorities::AdPriority4 = 4;
  AdPriorities::adsCount = 0;
  AdBreakComfort::interstitialsOff = false;
  AdBreakComfort::minimumSecondsBetweenInterstitials = 0.0;
  AdBreakComfort::lastShownAt.reset();
  engine::ui::set_canvas_for_window(1280, 720);
}
