#include "game/ads/placement/data_seawick.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/ads/placement/store_video_reward.hpp"
#include "game/battle/game_play.hpp"
#include "game/state/global_constant.hpp"

namespace {

constexpr int32_t kMissilesPerVideo = 6;

// A battle reward joins the battle's own allotment, which is spent before the stored
// consumables: the stored count is left as it is, so a count the HUD took from the store
// during the battle is never written back over the store.
void RewardBattle(int32_t& allotment, int32_t amount, GamePlay::AmmoType counter,
                  engine::Handle<engine::Object> GamePlay::*offer) {
  allotment = std::max<int32_t>(allotment, 0) + amount;
  GamePlay* hud = GamePlay::Instance.get();
  if (!hud) return;
  hud->AmmoCount(counter);
  if (auto& object = hud->*offer) object->set_active(false);
}

}  // namespace

void Data_Seawick::RewardedAdWatched() {
  engine::log_info("Reward Received");
  switch (GlobalConstant::watchVideoIndex) {
    case 0: RewardStoreVideo(); break;
    case 1:
      RewardBattle(GlobalConstant::missileAmmo, kMissilesPerVideo, GamePlay::AmmoType::Missile, &GamePlay::getMissile);
      break;
    case 2: RewardBattle(GlobalConstant::healthKit, 1, GamePlay::AmmoType::Health, &GamePlay::getHealthKit); break;
    case 3: RewardBattle(GlobalConstant::helpCount, 1, GamePlay::AmmoType::Help, &GamePlay::getAirAttack); break;
    // GlobalConstant::kContinueBattleVideo (4) lands here on purpose: the continue offer pays
    // nothing, the HUD revives the boat itself when the video ends watched.
    default: break;
  }
}
