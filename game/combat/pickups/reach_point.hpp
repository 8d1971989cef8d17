#pragma once
// ReachPoint: a goal volume. The first time the player's boat enters it the level is won
// and the point removes itself.
#include <string>
#include <vector>

#include "engine/core/core.hpp"

class ReachPoint : public engine::Component {
 public:
  std::string otherObjectTag = "Player";
  void awake() override;
  void on_trigger_enter(engine::Object& other) override;
  void on_destroy() override;
};

// The world's reach points that have woken and are not yet gone, in waking order: readers
// that look for goals every frame (the autopilot) take them from here instead of searching
// every object. A world service, made by the first point that wakes.
struct ReachPoints {
  std::vector<ReachPoint*> woken;
};
