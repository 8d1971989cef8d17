#pragma once
// StabilisedMount: keeps a deck gun mount level while the hull pitches and rolls, so shots
// leave along the boat's heading over the water, not into the sky or the sea.
#include "engine/core/core.hpp"

class StabilisedMount : public engine::Component {
 public:
  void late_update() override;
};
