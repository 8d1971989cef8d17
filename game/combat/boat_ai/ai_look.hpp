#pragma once
// AILook: a computer gun turret. It takes the nearest object of its target tags, turns
// towards it and asks its WeaponController to fire while aimed; every 3 s it looks again.
// Where the world has a TurretTurner, that turns all turrets together after the frame's
// update (PrepareTurn, then ApplyTurn) and the turret is not ticked itself; without one,
// each turret turns itself in its update.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "game/combat/boat_ai/turret_turn.hpp"
#include "game/state/global_constant.hpp"

class TurretTurner;
class WeaponController;

class AILook : public engine::Component {
 public:
  std::vector<std::string> TargetTag{"Enemy"};
  float Distance = 1000.0f;
  int32_t indexWeapon = 0;
  engine::Handle<engine::Object> target;
  engine::Handle<WeaponController> weapon;
  double timeAIattack = 0.0;
  std::vector<float> firarte;
  float waitTime = 3.0f;
  float tempWait = 0.0f;

  void start() override;
  void on_enable() override;
  void on_disable() override;
  bool needs_update() const override;
  void update() override;
  // The frame's look for a target, and where the turn goes from and to (all but the turret's
  // own rotation, which the turner keeps); false when it does not turn this frame. clock is
  // the world's time, handed in by the pass. Inline, for the turner's pass: the rare look
  // for a target is out of line.
  bool PrepareTurn(TurretTurnInput& turn, const engine::Time& clock) {
    const engine::Object* aim_at = target.get();
    if (!aim_at) {
      Acquire();
      return false;
    }
    // Turned in the parent's frame: the same slerp as in the world's, one conversion fewer.
    const engine::Object& self = object();
    turn.target = aim_at->position();
    turn.parent_position = engine::Vec3{0.0f};
    turn.parent = engine::kIdentityRotation;
    turn.local_position = self.local_position();
    turn.fraction = kTurnRate * clock.delta_time;
    if (const engine::Object* holder = self.parent()) {
      turn.parent = holder->rotation();
      turn.parent_position = holder->position();
      if (holder->scaled_in_world()) {
        turn.parent_position = self.position();
        turn.local_position = engine::Vec3{0.0f};
      }
    }
    return true;
  }
  // The rest of the frame once turned: fire while aimed, let go of an old target.
  // Inline, for the turner's pass over its turns: most frames of a turret are a reload or a
  // turn still under way, which only count the wait down.
  void ApplyTurn(const TurretTurnResult& result, const engine::Time& clock) {
    object().set_local_unit_rotation(result.local);
    if (clock.time <= timeAIattack + kTargetHoldSeconds) {
      if (!result.aimed) return;
      if (clock.time <= reload_done_at_ && tempWait - clock.delta_time > 0.0f && !GlobalConstant::isGameOver &&
          weapon.get()) {
        tempWait -= clock.delta_time;
        return;
      }
    }
    Act(result.aimed);
  }

 private:
  static constexpr double kTargetHoldSeconds = 3.0;
  static constexpr float kTurnRate = 3.0f;
  // Takes the nearest object of the target tags, if any is in reach.
  void Acquire();
  // ApplyTurn's rare part: a new fire interval, a shot, or the target let go.
  void Act(bool aimed);

  TurretTurner* turner_ = nullptr;  // none: each turret turns alone
  // When the selected launcher can next fire, as it said when last asked: asking again
  // sooner, every aimed frame of a reload, would be a trip through three objects for a no.
  double reload_done_at_ = -std::numeric_limits<double>::infinity();
};
