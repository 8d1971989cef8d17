#pragma once
// The boat selection's ratings drawn as bars beside their numbers, for the boat on the
// stage: every rating of every boat on one scale, from 0 to the highest of them all.
#include <array>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

class VehicleSelection;

class RatingBars : public engine::Component {
 public:
  engine::Handle<VehicleSelection> boats;
  std::array<engine::Handle<engine::ui::Image>, 4> bars;  // hit points, speed, armour, turning

  void late_update() override;
};
