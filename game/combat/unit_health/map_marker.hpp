#pragma once
// MapMarker: what the minimap draws for one unit: an image, whether it blinks, its size,
// and the indicator arrow that points from the unit towards the player's boat. Removing
// or disabling the component takes the unit off the minimap.
#include "engine/core/core.hpp"
#include "engine/render/render.hpp"

class MapMarker : public engine::render::MinimapMarker {
 public:
  // The renderer's target indicator, under the name the unit code uses.
  engine::Handle<engine::Object>& targetIndicator = target_indicator;
  // The small health bar some markers carry; optional.
  engine::Handle<engine::Object> healthBarRenderer;
  // Turn rate of the indicator, radians per second.
  float indicatorTurnRate = 10.0f;

  void update() override;
};
