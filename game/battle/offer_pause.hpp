#pragma once
// Holds the battle still while a consumable offer ("watch a video for more missiles") is
// open, so the player reads it and chooses without sailing on or being shot at; closing it
// lets the battle run on at the speed it had.
#include "engine/core/core.hpp"

class OfferPause : public engine::Component {
 public:
  void on_enable() override;
  void on_disable() override;

 private:
  float scaleBefore_ = 1.0f;
};
