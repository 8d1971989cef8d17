#pragma once
// CoinsRotator: spins each coin model of its group about its own vertical axis.
#include <vector>

#include "engine/core/core.hpp"

class CoinsRotator : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Object>> coins;
  void start() override;
  void update() override;
};
