#pragma once
// Spin: turns its object about a local axis every frame (propellers, rotors). Presentation
// only: nothing in the rules reads the spinning part.
#include "engine/core/core.hpp"

class Spin : public engine::Component {
 public:
  engine::Vec3 axis{0.0f, 0.0f, 1.0f};
  float degrees_per_second = 1440.0f;
  void update() override;
};
