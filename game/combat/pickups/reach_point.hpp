#pragma once
// ReachPoint: a goal volume. The first time the player's boat enters it the level is won
// and the point removes itself.
#include <string>

#include "engine/core/core.hpp"

class ReachPoint : public engine::Component {
 public:
  std::string otherObjectTag = "Player";
  void on_trigger_enter(engine::Object& other) override;
};
