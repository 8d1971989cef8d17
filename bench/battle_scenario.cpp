#include "bench/battle_scenario.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/packages/weapons/weapons.hpp"
#include "game/combat/boat_ai/ai_look.hpp"
#include "game/combat/setup/combat_weapons.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/unit_health/dead_controller.hpp"
#include "game/combat/weapons/weapon_controller.hpp"

namespace bench {
namespace {

using engine::Vec3;

engine::weapons::ProjectileDesign shell() {
  engine::weapons::ProjectileDesign design;
  design.speed = 200.0f;
  design.lifetime = 3.0f;
  design.damage = 25;
  design.hit_radius = 3.0f;
  return design;
}

// A turret: launcher, mount and aiming, as on the game's boats.
void add_turret(engine::Object& turret, const char* target_tag, float fire_interval) {
  auto& launcher = turret.add_component<engine::weapons::Launcher>();
  launcher.fire_interval = fire_interval;
  launcher.projectile = shell();
  auto& mount = turret.add_component<WeaponController>();
  mount.isAIWeapon = true;
  mount.TargetTag = {target_tag};
  auto& look = turret.add_component<AILook>();
  look.TargetTag = {target_tag};
  look.Distance = 1000.0f;
}

// Sails every enemy straight at the player's boat at the start of each frame, as the game's
// boats are moved before the frame's update. The mover alone moves the enemies: it keeps
// their positions in arrays of its own, works out four boats through each step (the same
// arithmetic as one boat at a time, lane by lane) and then sets each boat where it went.
class Approach : public engine::System {
 public:
  explicit Approach(engine::Object& goal) : goal_(goal) {}
  void add(engine::Object& boat) {
    boats_.push_back(&boat);
    const Vec3 at = boat.position();
    x_.push_back(at.x);
    y_.push_back(at.y);
    z_.push_back(at.z);
  }
  void frame_begin(engine::World& world) override {
    const Vec3 goal = goal_.position();
    const float step = speed_ * world.time().delta_time;
    const size_t count = boats_.size();
    for (auto* row : {&x_, &y_, &z_}) row->resize((count + 3) / 4 * 4);
    for (size_t i = 0; i < count; i += 4) {
      const Floats x = load(x_, i), y = load(y_, i), z = load(z_, i);
      const Floats to_x = goal.x - x, to_y = goal.y - y, to_z = goal.z - z;
      const Floats distance = sqrt(to_x * to_x + to_y * to_y + to_z * to_z);
      const Floats share = (distance < step ? distance : Floats{} + step) / distance;
      const Lanes moving = distance > 1e-3f;
      store(moving ? x + to_x * share : x, x_, i);
      store(moving ? y + to_y * share : y, y_, i);
      store(moving ? z + to_z * share : z, z_, i);
    }
    for (auto* row : {&x_, &y_, &z_}) row->resize(count);
    // The boats are roots: their local position is where they stand.
    for (size_t i = 0; i < count; ++i)
      if (!boats_[i]->is_destroyed()) boats_[i]->set_local_position({x_[i], y_[i], z_[i]});
  }
  void object_destroyed(engine::Object& object) override {
    const auto at = std::find(boats_.begin(), boats_.end(), &object);
    if (at == boats_.end()) return;
    const auto i = at - boats_.begin();
    boats_.erase(at);
    for (auto* row : {&x_, &y_, &z_}) row->erase(row->begin() + i);
  }

 private:
  using Floats = float __attribute__((vector_size(16)));
  using Lanes = int32_t __attribute__((vector_size(16)));
  static Floats load(const std::vector<float>& row, size_t i) {
    Floats v;
    std::memcpy(&v, &row[i], sizeof v);
    return v;
  }
  static void store(Floats v, std::vector<float>& row, size_t i) { std::memcpy(&row[i], &v, sizeof v); }
  static Floats sqrt(Floats v) {
    for (int k = 0; k < 4; ++k) v[k] = std::sqrt(v[k]);
    return v;
  }

  engine::Object& goal_;
  std::vector<engine::Object*> boats_;
  std::vector<float> x_, y_, z_;  // where each boat stands
  float speed_ = 5.0f;
};

// Takes a dead enemy off the sea and sends a new one into the ring at once.
class Replace : public engine::Component, public DeadReceiver {
 public:
  Battle* battle = nullptr;
  void OnDead() override {
    battle->kills += 1;
    object().destroy();
    battle->spawn_enemy();
  }
};

}  // namespace

Vec3 Lcg::ring_point() {
  double radius = 300.0 + 600.0 * next();
  double angle = 2.0 * 3.14159265358979323846 * next();
  return {float(radius * std::cos(angle)), 0.0f, float(radius * std::sin(angle))};
}

void Battle::spawn_enemy() {
  Vec3 at = lcg.ring_point();
  engine::Object& boat = world.create("EnemyBoat");
  boat.set_position(at);
  boat.set_tag("Enemy");
  boat.add_component<DamageManager>().HP = 100;
  auto& dead = boat.add_component<DeadController>();
  world.service<Approach>()->add(boat);
  boat.add_component<Replace>().battle = this;
  engine::Object& turret = world.create("Turret", &boat);
  turret.set_local_position({0, 1, 0});
  add_turret(turret, "Player", 2.0f);
  dead.guns.emplace_back(turret.get_component<AILook>());
}

void Battle::set_up(int n) {
  InstallCombatWeapons(world);
  player = &world.create("PlayerBoat");
  player->set_tag("Player");
  player->add_component<DamageManager>().HP = 1000000;
  world.emplace_service<Approach>(*player);
  for (Vec3 offset : {Vec3(2, 0, 4), Vec3(-2, 0, 4), Vec3(2, 0, -4), Vec3(-2, 0, -4)}) {
    engine::Object& turret = world.create("Turret", player);
    turret.set_local_position(offset);
    add_turret(turret, "Enemy", 0.5f);
  }
  for (int i = 0; i < n; ++i) spawn_enemy();
}

uint64_t Battle::shots() const { return world.service<engine::weapons::ProjectileSystem>()->launched(); }

}  // namespace bench
