/*
 * Spends repair kits on the player's boat and takes it through sinking and revival. update handles
 * the kit key and then watches the hit points; when they run out, Dead saves the boat's state in
 * afloat_ and changes its looks and drag, and WaitToStop follows after a delay to take away the
 * buoyancy. Revive reverses both stages, whether or not the second has happened yet. isAlive
 * separates the two states: Dead runs only from the living one and Revive only from the sunk one.
 */
#include "game/combat/player_health/health_controller.hpp"

#include <cmath>

#include "engine/input/input.hpp"
#include "game/battle/battle_consumables.hpp"
#include "game/battle/battle_hud.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/unit_health/sinking_motion.hpp"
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
  // Set again at each start, so the battle's own kit does not carry over from the last battle.
  GlobalConstant::healthKit = kKitsPerBattle;
  RefreshKitCounter();
  rig = object().get_component<engine::RigidBody>();
  damageManager = object().get_component<DamageManager>();
  // Full health is whatever the damage manager holds at this moment, so the boat's hit points must
  // be set before this runs.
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
  // Checked after the kit, so a kit used in the same frame that the hit points ran out refills
  // them and Dead is not called.
  DamageManager* damage = damageManager.get();
  if (damage && damage->HP <= 0 && isAlive) {
    // Cleared before the call so that Dead runs once per sinking. A second run would save the
    // burnt colours and the sinking drag as the afloat state.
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
  // The state is saved before anything below changes it, since Revive has no other record of it.
  afloat_.position = object().position();
  afloat_.rotation = object().rotation();
  // Emptied first, or a second sinking would append its colours after those of the first.
  afloat_.hullColours.clear();
  for (auto& part : mesh) {
    const engine::render::MeshRenderer* renderer = part.get();
    // A part without a renderer gets a white placeholder, which keeps the colours in step with
    // mesh by index.
    afloat_.hullColours.push_back(renderer ? renderer->color() : engine::Vec4(1.0f));
  }
  if (const engine::Component* animation = anim.get()) afloat_.animEnabled = animation->enabled();
  if (const engine::RigidBody* body = rig.get()) {
    afloat_.drag = body->drag;
    afloat_.angularDrag = body->angular_drag;
  }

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
  // Revive cancels this call by the same name, so the two strings must match.
  invoke("WaitToStop", kBuoyancyLossDelay, &HealthController::WaitToStop);
  engine::log_info("ISDead");
}

void HealthController::WaitToStop() {
  if (engine::Object* floating = floatingOj.get()) floating->set_active(false);
  // Detached so that the hull does not drag the camera down with it.
  if (engine::Object* rig_node = folloCamera.get()) rig_node->set_parent(nullptr, true);
  if (SinkingMotion* motion = sinking.get()) motion->Begin();
}

void HealthController::Revive() {
  DamageManager* damage = damageManager.get();
  if (isAlive || !damage) return;
  // A revive within the two seconds would otherwise be followed by the pending call, which would
  // take the buoyancy from a boat already back afloat.
  cancel_invoke("WaitToStop");
  if (SinkingMotion* motion = sinking.get()) motion->Reset();  // hands the hull back to the physics
  for (auto& effect : fire)
    if (engine::Object* o = effect.get()) o->set_active(false);
  // Bounded by both lists, in case mesh has changed length since the colours were saved.
  for (size_t i = 0; i < mesh.size() && i < afloat_.hullColours.size(); ++i)
    if (engine::render::MeshRenderer* renderer = mesh[i].get()) renderer->set_color(afloat_.hullColours[i]);
  if (engine::Component* animation = anim.get()) animation->set_enabled(afloat_.animEnabled);

  // Back where it went down, on the same heading but level: a roll or list at the fatal
  // moment would otherwise carry over.
  const engine::Vec3 bow = afloat_.rotation * engine::Vec3{0.0f, 0.0f, 1.0f};
  // Zero when the bow points along +z and 90 degrees along +x. The bow's y is left out, which is
  // what drops the pitch.
  const float heading = std::atan2(bow.x, bow.z);
  object().set_position(afloat_.position);
  object().set_rotation(glm::angleAxis(heading, engine::Vec3{0.0f, 1.0f, 0.0f}));
  if (engine::RigidBody* body = rig.get()) {
    body->drag = afloat_.drag;
    body->angular_drag = afloat_.angularDrag;
    // Speed and spin gained while going down would otherwise carry on from the restored position.
    body->set_velocity(engine::Vec3{0.0f});
    body->set_angular_velocity(engine::Vec3{0.0f});
  }
  if (engine::Object* floating = floatingOj.get()) floating->set_active(true);
  // The rig is loose only if WaitToStop has run; after an early revive it is still the boat's
  // child and is left alone.
  if (engine::Object* rig_node = folloCamera.get(); rig_node && rig_node->parent() != &object())
    rig_node->set_parent(&object(), true);  // the follow camera eases back behind the boat

  // Hit points must be back above zero by the time isAlive is set, or the next update would sink
  // the boat again.
  damage->HP = maxhealth;
  damage->isDead = false;  // a second sinking plays its death sequence again
  GlobalConstant::currentHealth = static_cast<float>(damage->HP);
  isAlive = true;
  engine::log_info("ISRevived");
}
