#pragma once
// RotateOb: spins its object about its own vertical axis at half a turn per second.
#include "engine/core/core.hpp"

class RotateOb : public engine::Component {
 public:
  void fixed_update() override;
};
