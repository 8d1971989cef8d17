#pragma once
// HealthController: the player boat's repair kits and its sinking. A kit restores full hit
// points; when the hit points run out the boat burns, stops, raises the defeat flag and, two
// seconds later, loses its buoyancy and goes down while the camera rig stays where it was. A
// revive (the continue after a watched video) undoes all of it.
#include <cstdint>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "game/battle/player_revival.hpp"

class DamageManager;
class SinkingMotion;

class HealthController : public engine::Component, public PlayerRevival {
 public:
  engine::Handle<DamageManager> damageManager;
  engine::Handle<engine::RigidBody> rig;
  engine::Handle<engine::Object> floatingOj;
  engine::Handle<engine::Object> folloCamera;
  engine::Handle<engine::Component> anim;
  std::vector<engine::Handle<engine::Object>> fire;
  std::vector<engine::Handle<engine::render::MeshRenderer>> mesh;
  // The hull's way down once it has lost its buoyancy; optional.
  engine::Handle<SinkingMotion> sinking;
  int32_t maxhealth = 0;
  bool isAlive = true;

  void start() override;
  void update() override;

  void Heal();
  void Dead();
  void WaitToStop();
  bool Sunk() const override { return !isAlive; }
  // Puts a sunk boat back afloat where it went down, upright on its heading and at rest, at
  // full hit points, unburnt, with its buoyancy and camera rig back. Does nothing to a boat
  // that has not sunk. The defeat flag is the HUD's to clear.
  void Revive() override;

 private:
  // Takes one kit: the battle's own first, then the stored ones; false when none is left.
  bool TakeKit();

  // What the sinking changed, as it was when the boat went down.
  struct AfloatState {
    engine::Vec3 position{0.0f};
    engine::Quat rotation = engine::kIdentityRotation;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool animEnabled = false;
    std::vector<engine::Vec4> hullColours;
  };
  AfloatState afloat_;
};
