#pragma once
// PatrolRoute: a level's boat sails its authored points in a loop over the navigation mesh
// until the player's boat comes within engageDistance; from then on its AIController steers
// it by its role (a patrol that has seen the player does not go back to its beat).
#include <vector>

#include "engine/core/core.hpp"
#include "engine/nav/nav.hpp"

class AIController;

class PatrolRoute : public engine::Component {
 public:
  std::vector<engine::Vec3> points;
  float engageDistance = 450.0f;  // m
  float pointReached = 25.0f;     // m

  void start() override;
  void update() override;

 private:
  void head_for(size_t index);

  engine::Handle<AIController> ai_;
  engine::Handle<engine::nav::NavAgent> agent_;
  size_t next_ = 0;
};
