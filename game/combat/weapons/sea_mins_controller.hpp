#pragma once
// SeaMinsController: on a sea mine's detection volume. When the player's boat comes in
// range the mine glides, slowing, to where the boat was; its warhead does the damage.
#include "engine/core/core.hpp"

class SeaMinsController : public engine::Component {
 public:
  bool isMoveToTarget = false;
  engine::Vec3 target{0.0f};
  // The node that moves: the mine itself (its parent when not set).
  engine::Handle<engine::Object> parent;

  void awake() override;
  void on_trigger_enter(engine::Object& other) override;
  void update() override;
};
