/*
 * Takes a killed unit out of play: its marker goes, the kill is counted and its guns are disabled.
 * DeadEffect() uses the components that on_enable() looked up, and skips those it did not find.
 */
#include "game/combat/dead_controller.hpp"

#include "game/combat/after_dead_effect.hpp"
#include "game/combat/map_marker.hpp"
#include "game/state/global_constant.hpp"

void DeadController::on_enable() {
  mapMarker = object().get_component<MapMarker>();
  afterDeadEffect = object().get_component<AfterDeadEffect>();
}

void DeadController::DeadEffect() {
  if (mapMarker) {
    if (mapMarker->targetIndicator) mapMarker->targetIndicator->set_active(false);
    if (mapMarker->healthBarRenderer) mapMarker->healthBarRenderer->set_active(false);
    world().destroy(*mapMarker);
  }
  GlobalConstant::TotalKill += 1;
  if (afterDeadEffect) afterDeadEffect->ShowParticle();
  // Without its old tag the wreck no longer matches tag checks for that side.
  object().set_tag(std::string(engine::kUntagged));
  for (auto& gun : guns)
    if (gun) gun->set_enabled(false);
}
