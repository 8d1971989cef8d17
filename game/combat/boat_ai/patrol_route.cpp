/*
 * Sails a boat round a loop of points until the player comes near, then enables its AIController
 * and switches itself off. The controller is disabled at start because both set the same agent's
 * destination.
 */
#include "game/combat/boat_ai/patrol_route.hpp"

#include "game/battle/battle_level.hpp"
#include "game/combat/boat_ai/ai_controller.hpp"

void PatrolRoute::start() {
  ai_ = object().get_component<AIController>();
  agent_ = object().get_component<engine::nav::NavAgent>();
  if (AIController* ai = ai_.get()) ai->set_enabled(false);
  head_for(0);
}

void PatrolRoute::update() {
  // A sunk boat's agent is switched off with it; so is its beat.
  engine::nav::NavAgent* agent = agent_.get();
  if (!agent || !agent->enabled()) {
    set_enabled(false);
    return;
  }
  const BattleLevel* level = BattleLevel::Current();
  const engine::Object* player = level ? level->Player() : nullptr;
  if (player && glm::distance(player->position(), object().position()) < engageDistance) {
    if (AIController* ai = ai_.get()) ai->set_enabled(true);
    set_enabled(false);
    return;
  }
  if (points.empty()) return;
  engine::Vec3 here = object().position(), goal = points[next_];
  // Height is dropped so that only distance across the water counts towards reaching a point.
  here.y = goal.y = 0.0f;
  // The index wraps: with three points the order is 0, 1, 2, 0.
  if (glm::distance(here, goal) < pointReached) head_for((next_ + 1) % points.size());
}

void PatrolRoute::head_for(size_t index) {
  // Also covers an empty route, where start asks for point 0.
  if (index >= points.size()) return;
  next_ = index;
  if (engine::nav::NavAgent* agent = agent_.get()) agent->set_destination(points[next_]);
}
