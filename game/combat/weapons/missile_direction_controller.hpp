#pragma once
// MissileDirectionController: turns its object about the vertical axis towards a target,
// smoothly (after all other per-frame updates, so it sees where the target went).
#include "engine/core/core.hpp"

class MissileDirectionController : public engine::Component {
 public:
  engine::Handle<engine::Object> target;
  float damping = 1.0f;
  engine::Vec3 lookPos{0.0f};

  void late_update() override;
};
