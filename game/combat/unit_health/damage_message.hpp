#pragma once
// The messages a destructible unit answers: "ApplyDamage" from projectiles, rays and
// explosions, and "OnDead" that its DamageManager sends once when the unit dies. Senders
// use object.send(&DamageReceiver::ApplyDamage, pack); objects without a receiver ignore it.
#include <cstdint>

#include "engine/core/core.hpp"

struct DamagePack {
  int32_t damage = 0;
  engine::Handle<engine::Object> attacker;
};

struct DamageReceiver {
  virtual ~DamageReceiver() = default;
  virtual void ApplyDamage(const DamagePack& pack) = 0;
};

struct DeadReceiver {
  virtual ~DeadReceiver() = default;
  virtual void OnDead() = 0;
};
