/*
 * Turns the share of hit points lost into a smoke level and a fire level and applies both to
 * effect objects under the unit. AddTo() creates those objects inactive, start() notes the full
 * hit points, and update() recomputes the levels from the current ones, so regained hit points
 * thin the effects again.
 */
#include "game/combat/unit_health/damage_smoke.hpp"

#include <algorithm>

#include "game/combat/unit_health/damage_manager.hpp"

namespace {
constexpr float kSmokeFromLoss = 0.25f;
constexpr float kFireFromLoss = 0.5f;

// Shows the effect when its level is above 0, thicker and larger as the level grows.
void drive(engine::render::ParticleEffect* effect, float level, float size) {
  if (!effect) return;
  engine::Object& o = effect->object();
  const bool shown = level > 0.0f;
  // The object is switched only when its state differs, so a steady level causes no repeated
  // activation.
  if (o.active_self() != shown) o.set_active(shown);
  effect->rate = 0.25f + 0.75f * level;
  effect->scale = size * (0.45f + 0.55f * level);
}
}  // namespace

DamageSmokeLevel DamageSmokeFor(int32_t hp, int32_t full_hp) {
  // Full hit points of 0 mean they are not known yet: nothing is shown and the division below is
  // avoided.
  if (full_hp <= 0) return {};
  const float lost = std::clamp(1.0f - float(hp) / float(full_hp), 0.0f, 1.0f);
  // At 40 of 100 hit points 0.6 is lost: smoke is 0.35 / 0.75 = 0.47 and fire is 0.1 / 0.5 = 0.2.
  return {std::clamp((lost - kSmokeFromLoss) / (1.0f - kSmokeFromLoss), 0.0f, 1.0f),
          std::clamp((lost - kFireFromLoss) / (1.0f - kFireFromLoss), 0.0f, 1.0f)};
}

void DamageSmoke::start() {
  if (!damageManager) damageManager = object().get_component<DamageManager>();
  if (damageManager && fullHP <= 0) fullHP = damageManager->HP;
}

void DamageSmoke::update() {
  if (!damageManager) return;
  const DamageSmokeLevel level = DamageSmokeFor(damageManager->HP, fullHP);
  drive(smoke.get(), level.smoke, size);
  drive(fire.get(), level.fire, size);
}

DamageSmoke& DamageSmoke::AddTo(engine::Object& unit, float height, float size) {
  engine::World& world = unit.world();
  auto& smoke = unit.add_component<DamageSmoke>();
  smoke.size = size;
  auto effect = [&](const char* kind) {
    engine::Object& o = world.create(std::string("Damage_") + kind, &unit);
    o.set_local_position({0.0f, height, 0.0f});
    auto& particles = o.add_component<engine::render::ParticleEffect>(kind, true);
    o.set_active(false);
    return engine::Handle<engine::render::ParticleEffect>(&particles);
  };
  smoke.smoke = effect("smoke");
  smoke.fire = effect("fire");
  return smoke;
}
