#pragma once
// EnemyHealthController: once an enemy's hit points reach 0 it turns the unit into a
// sinking wreck (guns, AI and buoyancy off, the hull going down) and removes it 5 s later. It also publishes the
// hit points of the level's key ship for the objective bar and feeds the unit's floating
// health bar.
#include <vector>

#include "engine/core/core.hpp"
#include "engine/render/render.hpp"

namespace engine {
class RigidBody;
}
class DamageManager;
class DeadController;
class SinkingMotion;

class EnemyHealthController : public engine::Component {
 public:
  engine::Handle<DamageManager> damageManager;
  engine::Handle<engine::RigidBody> rig;
  // The object carrying the hull's buoyancy.
  engine::Handle<engine::Object> floatingOj;
  // Navigation agent and boat AI of a moving unit; optional.
  engine::Handle<engine::Component> agen;
  engine::Handle<engine::Component> aIController;
  // Gun turrets (their aiming components).
  std::vector<engine::Handle<engine::Component>> gunsList;
  float dragPower = 10.0f;
  engine::Handle<engine::Component> anim;
  engine::Handle<DeadController> deadController;
  // The floating bar over the unit: full at the starting hit points, hidden with the wreck.
  engine::Handle<engine::render::HealthBar> healthBar;
  // The arrow at the screen's edge while the unit is out of view, and the wreck's way down;
  // both optional.
  engine::Handle<engine::render::ThreatMarker> threatMarker;
  engine::Handle<engine::render::RangeMarker> rangeMarker;  // a wreck needs no finding
  engine::Handle<SinkingMotion> sinking;
  bool isAlive = true;

  void start() override;
  void update() override;
  void Dead();
};
