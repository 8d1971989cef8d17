/*
 * Forwards a store video's reward to the live Store, if any.
 */
#include "game/ads/placement/store_video_reward.hpp"

#include "game/menu/store.hpp"

void RewardStoreVideo() {
  if (Store::Instance) Store::Instance->RewardUser();
}
