/*
 * Strips a dead unit of its markers, tag and guns, blackens its hull, shows its fire and reports
 * the kill to the battle's referee. on_enable() looks up the marker and the fire; DeadEffect()
 * then skips whichever the unit lacks. DeadEffect() has no guard against a second call and would
 * count the kill twice, so it relies on DamageManager calling it once per death.
 */
#include "game/combat/unit_health/dead_controller.hpp"

#include "engine/physics/physics.hpp"
#include "game/battle/battle_level.hpp"
#include "game/combat/unit_health/after_dead_effect.hpp"
#include "game/combat/unit_health/map_marker.hpp"
#include "game/state/global_constant.hpp"

namespace {
constexpr float kTankWreckMass = 10.0f;
constexpr engine::render::Color kWreckColour{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void DeadController::on_enable() {
  mapMarker = object().get_component<MapMarker>();
  afterDeadEffect = object().get_component<AfterDeadEffect>();
}

void DeadController::DeadEffect() {
  if (objectType == LevelHandlerTypes::KillObjectType::Tank)
    if (auto* body = object().get_component<engine::RigidBody>()) body->mass = kTankWreckMass;
  if (mapMarker) {
    if (mapMarker->targetIndicator) mapMarker->targetIndicator->set_active(false);
    if (mapMarker->healthBarRenderer) mapMarker->healthBarRenderer->set_active(false);
    // The arrow and the small bar are objects of their own, so they are hidden while the marker
    // still holds their handles.
    world().destroy(*mapMarker);
  }
  GlobalConstant::TotalKill += 1;
  if (afterDeadEffect) afterDeadEffect->ShowParticle();
  for (auto& renderer : meshRenderers)
    if (renderer) renderer->set_color(kWreckColour);
  object().set_tag(std::string(engine::kUntagged));
  for (auto& gun : guns)
    if (gun) gun->set_enabled(false);

  // In a cash-mode level every kill pays cash, whatever the unit was.
  BattleReferee* referee = BattleReferee::Current();
  BattleLevel* battle = BattleLevel::Current();
  const LevelData* level = battle ? battle->Record() : nullptr;
  // Without a referee or a level record the kill stays in TotalKill but is reported to no one.
  if (!referee || !level) return;
  const auto reported = level->levelType == LevelHandlerTypes::LevelType::CashMode
                            ? LevelHandlerTypes::KillObjectType::CashMode
                            : objectType;
  referee->UnitDestroyed(reported);
}
