/*
 * Installs the weapon system and adds the turret turner and the damage relay, each only if the
 * world has none yet. A DamageDelivery that is already present is kept, so a different relay must
 * be installed beforehand.
 */
#include "game/combat/setup/combat_weapons.hpp"

#include "engine/packages/weapons/weapons.hpp"
#include "game/combat/boat_ai/turret_turner.hpp"
#include "game/combat/unit_health/damage_message.hpp"
#include "game/combat/weapons/target_tags.hpp"

void InstallCombatWeapons(engine::World& world) {
  engine::weapons::install_weapons(world, {target_tags::kDead});
  if (!world.service<TurretTurner>()) world.emplace_service<TurretTurner>();
  if (world.service<engine::weapons::DamageDelivery>()) return;
  world.emplace_service<engine::weapons::DamageDelivery>(
      engine::weapons::DamageDelivery{[](engine::Object& unit, const engine::weapons::DamagePack& hit) {
        unit.send(&DamageReceiver::ApplyDamage, DamagePack{hit.damage, hit.attacker});
      }});
}
