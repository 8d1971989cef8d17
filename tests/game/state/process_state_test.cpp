/*
 * Checks that ResetProcessState returns process-wide statics to their starting values. The test
 * first fills the singletons, settings and flags with other values, then calls the reset once and
 * checks them again. The world stays alive throughout, so a handle that reads empty afterwards was
 * cleared by the reset and not by the destruction of its object.
 */
#include <gtest/gtest.h>

#include "engine/core/core.hpp"
#include "game/ads/placement/admob_seawick.hpp"
#include "game/ads/placement/check_internet_ping_seawick.hpp"
#include "game/ads/placement/native_ads_controller.hpp"
#include "game/ads/placement/rewarded_ads_controller.hpp"
#include "game/menu/app_controller.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"
#include "tests/support/process_state.hpp"

// What a run leaves behind in process-wide state, from the advert singletons to the game's
// flags, is gone after the one reset that test worlds call.
TEST(ProcessState, TheResetPutsBackWhatAFreshStartHas) {
  engine::World world;
  engine::Object& ads = world.create("Ads");
  ads.add_component<RewardedAdsController>();
  ads.add_component<CheckInternetPing_Seawick>();
  ads.add_component<AdMob_Seawick>();
  GameData::Instance = &world.create("GameData").add_component<GameData>();
  // These two handles are not assigned in this test, so adding the components must have set them.
  // If they were empty here, the checks after the reset would pass without proving anything.
  ASSERT_TRUE(RewardedAdsController::Instance);
  ASSERT_TRUE(CheckInternetPing_Seawick::_instance);
  AdMob_Seawick::Instance = ads.get_component<AdMob_Seawick>();
  AdMob_Seawick::bannerID = "banner";
  AdMob_Seawick::appId = "app";
  AdMob_Seawick::testDeviceId = "device";
  // The value set must differ from the one expected later, here Adaptive against Banner; with
  // equal values the check would pass even if the reset skipped the field.
  AdMob_Seawick::bannerSize = BannerSize::Adaptive;
  AdMob_Seawick::bannerPosition = BannerPosition::Top;
  AdMob_Seawick::adPosition = engine::ads::AdPosition::Top;
  AppController_Seawick::adShowing = true;
  AppController_Seawick::screenWidth = 1920.0f;
  Native_AdsController::nativeAdsID = "native";
  GlobalConstant::watchVideoIndex = 3;
  GlobalConstant::isGameOver = true;

  ResetProcessState();

  EXPECT_FALSE(RewardedAdsController::Instance);
  EXPECT_FALSE(CheckInternetPing_Seawick::_instance);
  EXPECT_FALSE(AdMob_Seawick::Instance);
  EXPECT_FALSE(GameData::Instance);
  EXPECT_EQ(AdMob_Seawick::bannerID, "");
  EXPECT_EQ(AdMob_Seawick::appId, "");
  EXPECT_EQ(AdMob_Seawick::testDeviceId, "");
  EXPECT_EQ(AdMob_Seawick::bannerSize, BannerSize::Banner);
  EXPECT_EQ(AdMob_Seawick::bannerPosition, BannerPosition::Bottom);
  EXPECT_EQ(AdMob_Seawick::adPosition, engine::ads::AdPosition::Bottom);
  EXPECT_FALSE(AppController_Seawick::adShowing);
  EXPECT_EQ(AppController_Seawick::screenWidth, 1280.0f);
  EXPECT_EQ(Native_AdsController::nativeAdsID, Native_AdsController::kStartNativeAdsID);
  EXPECT_EQ(GlobalConstant::watchVideoIndex, 0);
  EXPECT_FALSE(GlobalConstant::isGameOver);
}
