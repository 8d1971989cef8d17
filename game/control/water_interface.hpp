#pragma once
// WaterInterface: the water height the boats ask. The sea is one flat plane at the height of
// the object that carries this component.
#include "engine/packages/boat/boat.hpp"

class WaterInterface : public engine::Component, public engine::WaterSurface {
 public:
  float GetWaterHeightAtLocation(float x, float z) const;
  float water_height(float x, float z) const override { return GetWaterHeightAtLocation(x, z); }
};
