#include "game/combat/boat_ai/ai_controller.hpp"

#include <cmath>

#include "game/battle/battle_level.hpp"
#include "game/state/global_constant.hpp"

void AIController::start() {
  if (!agent) agent = object().get_component<engine::nav::NavAgent>();
  BattleLevel* level = BattleLevel::Current();
  const LevelData* record = level ? level->Record() : nullptr;
  bool draw_speed = false;
  switch (boatType) {
    case BoatType::None:
      if (level) target = level->Player();
      break;
    case BoatType::Protected:
      if (level) target = goal_node(level->ProtectedShipGoal());
      break;
    case BoatType::Destroyer:
      if (level) target = level->ProtectedShip();
      draw_speed = true;
      break;
    case BoatType::Small:
      if (record && record->isProtectedLevel) {
        target = level->ProtectedShip();
        draw_speed = true;
      } else if (level) {
        target = level->Player();
      }
      break;
    case BoatType::Static: draw_speed = true; break;
    case BoatType::Transport:
      if (record) target = goal_node(record->EnemyTransportTargetPoint);
      draw_speed = true;
      break;
  }
  if (draw_speed && agent && !speed_Limit.empty())
    agent->speed = float(speed_Limit[size_t(random().range(0, int(speed_Limit.size())))]);
}

engine::Object& AIController::goal_node(engine::Vec3 at) {
  engine::Object& node = world().create(object().name() + "Goal");
  node.set_position(at);
  return node;
}

void AIController::update() {
  if (boatType == BoatType::Static || !agent) return;
  // A won battle leaves nothing to chase or guard: each boat comes to a stop where it is, once.
  if (GlobalConstant::isGameSuccess) {
    if (!idle_) agent->set_destination(object().position());
    idle_ = true;
    return;
  }
  if (target) {
    // Every frame, so the boat follows a moving target.
    agent->set_destination(target->position());
  } else if (agent->remaining_distance() <= agent->stopping_distance && agent->is_active_and_enabled()) {
    ChangeTargetPos();
  }
}

engine::Vec3 AIController::RandomNavmeshLocation(float r) {
  engine::Vec3 offset = random().inside_unit_sphere() * r;
  // A point within the stopping distance counts as reached at once and the boat would draw
  // again every frame: the draw is pushed out past it, so there is always somewhere to sail.
  const float stopping = agent ? agent->stopping_distance : 0.0f;
  if (const float across = std::sqrt(offset.x * offset.x + offset.z * offset.z); stopping > 0.0f && across > 0.0f) {
    const float scale = (stopping + across) / across;
    offset.x *= scale;
    offset.z *= scale;
  }
  randomDirection = offset + object().position();
  auto* nav = world().service<engine::nav::Navigation>();
  auto found = nav ? nav->nearest_point(randomDirection, r, engine::nav::area_bit(0)) : std::nullopt;
  return found.value_or(engine::Vec3{0.0f});
}

void AIController::ChangeTargetPos() {
  if (agent) agent->set_destination(RandomNavmeshLocation(radius));
}
