#include "game/combat/player_health/health_controller.hpp"

#include "engine/input/input.hpp"
#include "game/battle/battle_hud.hpp"
#include "game/combat/weapons/battle_consumables.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"

namespace {
constexpr int32_t kKitsPerBattle = 1;
constexpr float kSinkingLinearDrag = 20.0f;
constexpr float kSinkingAngularDrag = 10.0f;
constexpr float kBuoyancyLossDelay = 2.0f;
const engine::Vec4 kBurntColour{0.0f, 0.0f, 0.0f, 1.0f};

void RefreshKitCounter() {
  if (BattleHud* hud = BattleHud::Current()) hud->ConsumableSpent(BattleHud::Consumable::Health);
}
}  // namespace

void HealthController::start() {
  GlobalConstant::healthKit = kKitsPerBattle;
  RefreshKitCounter();
  rig = object().get_component<engine::RigidBody>();
  damageManager = object().get_component<DamageManager>();
  if (DamageManager* damage = damageManager.get()) maxhealth = damage->HP;
}

void HealthController::update() {
  const engine::Input* input = world().service<engine::Input>();
  if (input && input->button_down("HealthKit")) {
    if (TakeKit()) {
      RefreshKitCounter();
      Heal();
    } else if (BattleHud* hud = BattleHud::Current()) {
      hud->OfferConsumable(BattleHud::Consumable::Health);
    }
  }
  DamageManager* damage = damageManager.get();
  if (damage && damage->HP <= 0 && isAlive) {
    isAlive = false;
    Dead();
  }
}

bool HealthController::TakeKit() { return SpendRepairKit(); }

void HealthController::Heal() {
  DamageManager* damage = damageManager.get();
  if (!damage || damage->HP >= maxhealth) return;
  damage->HP = maxhealth;
  GlobalConstant::currentHealth = static_cast<float>(damage->HP);
}

void HealthController::Dead() {
  for (auto& effect : fire)
    if (engine::Object* o = effect.get()) o->set_active(true);
  for (auto& part : mesh)
    if (engine::render::MeshRenderer* renderer = part.get()) renderer->set_color(kBurntColour);
  if (engine::Component* animation = anim.get()) animation->set_enabled(false);
  if (engine::RigidBody* body = rig.get()) {
    body->drag = kSinkingLinearDrag;
    body->angular_drag = kSinkingAngularDrag;
  }
  GlobalConstant::isGameOver = true;
  invoke("WaitToStop", kBuoyancyLossDelay, &HealthController::WaitToStop);
  engine::log_info("ISDead");
}

void HealthController::WaitToStop() {
  if (engine::Object* floating = floatingOj.get()) floating->set_active(false);
  if (engine::Object* rig_node = folloCamera.get()) rig_node->set_parent(nullptr, true);
}
