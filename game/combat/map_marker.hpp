#pragma once
// MapMarker: what the minimap draws for one unit: an image, whether it blinks, its size,
// and the indicator arrow that points from the unit towards the player's boat. Removing
// the component takes the unit off the minimap.
#include <string>

#include "engine/core/core.hpp"

class MapMarker : public engine::Component {
 public:
  std::string image;
  bool blinking = false;
  float size = 6.5f;
  engine::Handle<engine::Object> targetIndicator;
  // The small health bar some markers carry; optional.
  engine::Handle<engine::Object> healthBarRenderer;
  // Turn rate of the indicator, radians per second.
  float indicatorTurnRate = 10.0f;

  void update() override;
};
