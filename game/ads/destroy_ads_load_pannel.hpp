#pragma once
// DestroyAdsLoadPannel: a loading panel shown while an advert is fetched removes itself
// 0.3 s after it appears.
#include "engine/core/core.hpp"

class DestroyAdsLoadPannel : public engine::Component {
 public:
  static constexpr float kLifetime = 0.3f;
  void on_enable() override { object().destroy(kLifetime); }
};
