#pragma once
// ShipRotationInput: yaws its object about the world vertical axis with the steering axis
// "Horizontal", `smooth` degrees per second at full deflection.
#include "engine/core/core.hpp"

class ShipRotationInput : public engine::Component {
 public:
  float smooth = 5.0f;
  float tiltAroundZ = 0.0f;

  void fixed_update() override;
};
