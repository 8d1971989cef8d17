#pragma once
// SeaMinsController: on a sea mine's detection volume. When the player's boat (or the ship
// it guards) comes in range the mine glides, slowing, to where it was; its warhead does the
// damage.
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "game/combat/weapons/target_tags.hpp"

class SeaMinsController : public engine::Component {
 public:
  bool isMoveToTarget = false;
  engine::Vec3 target{0.0f};
  // The node that moves: the mine itself (its parent when not set).
  engine::Handle<engine::Object> parent;
  // Root tags of what draws the mine.
  std::vector<std::string> targetTags = target_tags::PlayerSide();

  void awake() override;
  void on_trigger_enter(engine::Object& other) override;
  void update() override;
};
