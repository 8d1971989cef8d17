/*
 * Finds targets for a turret and fires at them, turning it through the shared turner or, without
 * one, in its own update. Acquire picks a target and stamps timeAIattack; Act fires while aimed
 * and drops the target once the hold time after that stamp has passed, so the next PrepareTurn
 * searches again.
 */
#include "game/combat/boat_ai/ai_look.hpp"

#include "engine/packages/weapons/weapons.hpp"
#include "game/combat/boat_ai/turret_turner.hpp"
#include "game/combat/weapons/weapon_controller.hpp"

void AILook::start() {
  tempWait = waitTime;
  weapon = object().get_component<WeaponController>();
  turner_ = world().service<TurretTurner>();
  if (turner_) turner_->join(*this);
}

// Before its start the turret has no turner yet: start joins it.
void AILook::on_enable() {
  if (turner_) turner_->join(*this);
}

void AILook::on_disable() {
  if (turner_) turner_->leave(*this);
}

// Asks the world, not turner_, because turner_ is still null before start.
bool AILook::needs_update() const { return !world().service<TurretTurner>(); }

void AILook::update() {
  const engine::Time& clock = time();
  TurretTurnInput turn;
  if (!PrepareTurn(turn, clock)) return;
  turn.local = object().local_rotation();
  ApplyTurn(TurnTurret(turn), clock);
}

void AILook::Acquire() {
  auto* finder = world().service<engine::weapons::TargetFinder>();
  if (!finder) return;
  const engine::Vec3 here = object().position();
  // The limit starts again for each tag: a later tag's find replaces an earlier one's.
  for (const std::string& tag : TargetTag) {
    engine::Object* found = finder->nearest(engine::intern_tag(tag), here, Distance);
    if (!found) continue;
    target = found;
    if (weapon) indexWeapon = random().range(0, int(weapon->WeaponLists.size()));
    // Clears the previous launcher's reload time, so the newly drawn weapon is asked at the first
    // aimed frame.
    reload_done_at_ = -std::numeric_limits<double>::infinity();
    timeAIattack = time().time;
  }
}

void AILook::Act(bool aimed) {
  const engine::Time& clock = time();
  const float dt = clock.delta_time;
  WeaponController* mount = aimed ? weapon.get() : nullptr;
  if (mount && !GlobalConstant::isGameOver) {
    tempWait -= dt;
    // tempWait runs down only in aimed frames, so a new fire interval is drawn after waitTime
    // seconds of aiming, not of clock time.
    if (tempWait <= 0.0f) {
      tempWait = waitTime;
      if (!firarte.empty() && indexWeapon >= 0 && size_t(indexWeapon) < mount->WeaponLists.size())
        if (auto* launcher = mount->WeaponLists[size_t(indexWeapon)].get()) {
          launcher->fire_interval = firarte[size_t(random().range(0, int(firarte.size())))];
          reload_done_at_ = -std::numeric_limits<double>::infinity();
        }
    }
    // The launcher's own interval decides when a shot leaves.
    if (clock.time > reload_done_at_) {
      mount->LaunchWeapon(indexWeapon);
      const auto* launcher = mount->GetCurrentWeapon();
      // A last shot at 10.0 with an interval of 2.5 gives 12.5; until the clock passes that, the
      // launcher is not asked again.
      reload_done_at_ = launcher ? launcher->last_shot_time + double(launcher->fire_interval)
                                 : -std::numeric_limits<double>::infinity();
    }
  }
  if (clock.time > timeAIattack + kTargetHoldSeconds) target.reset();
}
