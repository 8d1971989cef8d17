#pragma once
// DestroyAdsLoadPannel: a loading panel shown while an advert is fetched removes itself
// 0.3 s after it appears. The 0.3 s are real time: the advert it waits for pauses the game.
#include "engine/core/core.hpp"

class DestroyAdsLoadPannel : public engine::Component {
 public:
  static constexpr float kLifetime = 0.3f;
  void on_enable() override { left_ = kLifetime; }
  void update() override {
    left_ -= time().unscaled_delta_time;
    if (left_ <= 0.0f) world().destroy(object());
  }

 private:
  float left_ = kLifetime;
};
