// battle_bench --n N [--frames F] [--seed S]: prints the time per frame, kills, shots and peak RSS.
//
// A flat sea 2000 x 2000 centred on the origin. The player's boat sits at the origin with
// four turrets that take the nearest "Enemy" within 1000 and fire every 0.5 s. N enemy boats
// start in the ring between radius 300 and 900, sail at the player at 5 units/s and carry
// one turret each that takes the nearest "Player" within 1000 and fires every 2 s. Shells
// fly straight at 200 units/s for 3 s and hit within 3 units for 25 damage; an enemy has
// 100 hit points and, once dead, is replaced by a new one in the ring. Fixed 1/60 s frames,
// nothing drawn. Positions come from a 32-bit LCG so other engines can play the same battle.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/packages/weapons/weapons.hpp"
#include "game/combat/boat_ai/ai_look.hpp"
#include "game/combat/weapons/combat_weapons.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/unit_health/dead_controller.hpp"
#include "game/combat/weapons/weapon_controller.hpp"

namespace {

using engine::Vec3;

struct Options {
  int n = 200;
  int frames = 1800;
  uint32_t seed = 12345;
};

bool parse(int argc, char* argv[], Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    if (i + 1 >= argc) return false;
    long value = std::strtol(argv[++i], nullptr, 10);
    if (flag == "--n" && value > 0)
      options.n = int(value);
    else if (flag == "--frames" && value > 0)
      options.frames = int(value);
    else if (flag == "--seed" && value >= 0)
      options.seed = uint32_t(value);
    else
      return false;
  }
  return true;
}

// s = s * 1664525 + 1013904223 (mod 2^32); u = s / 2^32.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : s_(seed) {}
  double next() {
    s_ = s_ * 1664525u + 1013904223u;
    return double(s_) / 4294967296.0;
  }
  Vec3 ring_point() {
    double radius = 300.0 + 600.0 * next();
    double angle = 2.0 * 3.14159265358979323846 * next();
    return {float(radius * std::cos(angle)), 0.0f, float(radius * std::sin(angle))};
  }

 private:
  uint32_t s_;
};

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

// Sails straight at the player's boat.
class Approach : public engine::Component {
 public:
  engine::Handle<engine::Object> goal;
  float speed = 5.0f;
  void update() override {
    engine::Object& self = object();
    Vec3 to = goal->position() - self.position();
    float distance = glm::length(to);
    if (distance > 1e-3f) self.set_position(self.position() + to * (std::min(speed * time().delta_time, distance) / distance));
  }
};

struct Battle;

// Takes a dead enemy off the sea and sends a new one into the ring at once.
class Replace : public engine::Component, public DeadReceiver {
 public:
  Battle* battle = nullptr;
  void OnDead() override;
};

struct Battle {
  engine::World world{engine::WorldConfig{1}};
  Lcg lcg;
  engine::Object* player = nullptr;
  int kills = 0;

  explicit Battle(uint32_t seed) : lcg(seed) {}

  void spawn_enemy() {
    Vec3 at = lcg.ring_point();
    engine::Object& boat = world.create("EnemyBoat");
    boat.set_position(at);
    boat.set_tag("Enemy");
    boat.add_component<DamageManager>().HP = 100;
    auto& dead = boat.add_component<DeadController>();
    boat.add_component<Approach>().goal = player;
    boat.add_component<Replace>().battle = this;
    engine::Object& turret = world.create("Turret", &boat);
    turret.set_local_position({0, 1, 0});
    add_turret(turret, "Player", 2.0f);
    dead.guns.emplace_back(turret.get_component<AILook>());
  }

  void set_up(int n) {
    InstallCombatWeapons(world);
    player = &world.create("PlayerBoat");
    player->set_tag("Player");
    player->add_component<DamageManager>().HP = 1000000;
    for (Vec3 offset : {Vec3(2, 0, 4), Vec3(-2, 0, 4), Vec3(2, 0, -4), Vec3(-2, 0, -4)}) {
      engine::Object& turret = world.create("Turret", player);
      turret.set_local_position(offset);
      add_turret(turret, "Enemy", 0.5f);
    }
    for (int i = 0; i < n; ++i) spawn_enemy();
  }
};

void Replace::OnDead() {
  battle->kills += 1;
  object().destroy();
  battle->spawn_enemy();
}

}  // namespace

int main(int argc, char* argv[]) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: battle_bench --n N [--frames F] [--seed S]\n");
    return 2;
  }
  Battle battle(options.seed);
  battle.set_up(options.n);
  auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < options.frames; ++frame) battle.world.step(1.0 / 60.0);
  double total_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  auto fired = battle.world.service<engine::weapons::ProjectileSystem>()->launched();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("n=%d frames=%d total_ms=%.1f ms_per_frame=%.4f kills=%d fired=%llu peak_rss_kb=%ld\n", options.n,
              options.frames, total_ms, total_ms / options.frames, battle.kills, static_cast<unsigned long long>(fired),
              usage.ru_maxrss);
  return 0;
}
