#pragma once
// AfterDeadEffect: fire and smoke objects of a wreck, inactive while the unit lives.
#include <vector>

#include "engine/core/core.hpp"

class AfterDeadEffect : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Object>> fire;

  void ShowParticle();
};
