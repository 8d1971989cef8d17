#pragma once
// HealthController: the player boat's repair kits and its sinking. A kit restores full hit
// points; when the hit points run out the boat burns, stops, raises the defeat flag and, two
// seconds later, loses its buoyancy while the camera rig stays where it was.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/physics/physics.hpp"

class DamageManager;

class HealthController : public engine::Component {
 public:
  engine::Handle<DamageManager> damageManager;
  engine::Handle<engine::RigidBody> rig;
  engine::Handle<engine::Object> floatingOj;
  engine::Handle<engine::Object> folloCamera;
  engine::Handle<engine::Component> anim;
  std::vector<engine::Handle<engine::Object>> fire;
  // Hull parts turned black at death: each is told the new colour.
  std::vector<std::function<void(engine::Vec4)>> mesh;
  int32_t maxhealth = 0;
  bool isAlive = true;

  void start() override;
  void update() override;

  void Heal();
  void Dead();
  void WaitToStop();

 private:
  // Takes one kit: the battle's own first, then the stored ones; false when none is left.
  bool TakeKit();
};
