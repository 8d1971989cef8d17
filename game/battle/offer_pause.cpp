#include "game/battle/offer_pause.hpp"

void OfferPause::on_enable() {
  const float scale = world().time().time_scale;
  scaleBefore_ = scale > 0.0f ? scale : 1.0f;
  world().set_time_scale(0.0f);
}

void OfferPause::on_disable() {
  // Something else that set its own speed meanwhile (a loading scene) keeps it.
  if (world().time().time_scale == 0.0f) world().set_time_scale(scaleBefore_);
}
