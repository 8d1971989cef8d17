#pragma once
// BattleCamera: on the player's camera rig, chooses what the follow camera frames with the
// boat (the nearest live enemy within threatRange) and turns the view while the player drags
// a finger (or the held mouse) over open water or holds a controller's right stick; released,
// the view swings back behind the boat; near the level's islands the view rises over them and
// turns towards open water.
// Presentation only: it reads the battle and moves nothing the rules read. Headless, where
// nothing is drawn, the rig leaves out its look over the land, the costliest part of it.
#include <functional>

#include "engine/core/core.hpp"

class BattleCamera : public engine::Component {
 public:
  float threatRange = 450.0f;
  float dragDegreesPerPixel = 0.35f;
  float maxLookDegrees = 150.0f;
  float returnSpeed = 1.5f;  // 1/s of the swing back
  float stickSpeed = 6.0f;   // 1/s of the turn towards where the right stick points

  void start() override;
  void update() override;

 private:
  int64_t dragging_ = 0;
  bool has_drag_ = false;
  std::function<float(engine::Vec2)> land_;  // the islands' height, for the rig while frames are drawn
};
