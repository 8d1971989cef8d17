#pragma once
// Dollar_Move: a money pickup. Once the player's boat comes near it flies into the boat
// while shrinking, then bursts and disappears. It pays nothing itself.
#include <string>

#include "engine/core/core.hpp"

class Dollar_Move : public engine::Component {
 public:
  float speed = 0.5f;
  bool isMove = false;
  engine::Handle<engine::Object> targetPos;
  // Template of the burst made on arrival.
  std::string particle;

  void on_trigger_enter(engine::Object& other) override;
  void update() override;
};
