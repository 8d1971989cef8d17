#pragma once
// AdsIds_Seawick: the first scene's advert identifiers. When created it reads the order in
// which game-end placements try the networks (remote settings when the network is
// reachable, else 0..4), hands the identifiers and banner choice to AdMob_Seawick and the
// native ad unit to Native_AdsController, and initialises the video network.
#include "engine/core/core.hpp"
#include "game/ads/placement/ad_priorities.hpp"
#include "game/ads/placement/ads_settings.hpp"
#include "game/state/execution_orders.hpp"

class AdsIds_Seawick : public engine::Component, public AdPriorities, public AdsIdentifiers {
 public:
  // Created before AdMob_Seawick's first run, and before it in a scene built together.
  static constexpr int execution_order = execution_orders::kAdsIds;

  void awake() override;

  void Configure(const AdsSettings& settings) { static_cast<AdsIdentifiers&>(*this) = settings; }
};
