#pragma once
// DamageSmoke: smoke and then fire rising from a unit as it loses hit points, so a player
// sees at a glance what is nearly sunk. Presentation only: it reads the hit points and
// drives two particle effects of the unit.
#include <cstdint>

#include "engine/core/core.hpp"
#include "engine/render/render.hpp"

class DamageManager;

// How thick the smoke and the fire are (0 none .. 1 full) at `hp` of `full_hp` hit points:
// no smoke while more than three quarters are left, smoke thickening from there to full at
// none left, fire from half the hit points lost.
struct DamageSmokeLevel {
  float smoke = 0.0f;
  float fire = 0.0f;
};
DamageSmokeLevel DamageSmokeFor(int32_t hp, int32_t full_hp);

class DamageSmoke : public engine::Component {
 public:
  engine::Handle<DamageManager> damageManager;
  engine::Handle<engine::render::ParticleEffect> smoke;
  engine::Handle<engine::render::ParticleEffect> fire;
  float size = 1.0f;   // the effects' scale at full damage, set by the unit's size
  int32_t fullHP = 0;  // taken from damageManager when the component starts

  void start() override;
  void update() override;

  // Adds the two effects (inactive) `height` metres above `unit` and the component itself.
  static DamageSmoke& AddTo(engine::Object& unit, float height, float size);
};
