/*
 * Registers a boat template for each given name the world lacks, so an existing registration is
 * kept.
 */
#include "game/battle/stand_in_boats.hpp"

#include "game/combat/damage_manager.hpp"

namespace {
constexpr int32_t kStandInBoatHitPoints = 100;
}

void RegisterStandInBoats(engine::World& world, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (world.has_template(name)) continue;
    // The name is captured by value because the callback can run after the loop and the caller's
    // list are gone.
    world.register_template(name, [name](engine::Object& boat) {
      boat.set_name(name);
      boat.set_tag("Player");
      auto& damage = boat.add_component<DamageManager>();
      damage.HP = kStandInBoatHitPoints;
      damage.isPlayer = true;
    });
  }
}
