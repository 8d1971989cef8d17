#include <nlohmann/json.hpp>

#include "engine/packages/weapons/weapons.hpp"

namespace engine::weapons {
namespace {

// Reads an optional number field; false (and the fault) when present but not a number >= min.
template <class T>
bool read_number(const nlohmann::json& json, const char* key, T& out, double min, DesignFault& fault) {
  auto it = json.find(key);
  if (it == json.end()) return true;
  if (!it->is_number() || it->get<double>() < min) {
    fault = {key, "expected a number of at least " + std::to_string(int(min))};
    return false;
  }
  out = it->get<T>();
  return true;
}

bool read_text(const nlohmann::json& json, const char* key, std::string& out, DesignFault& fault) {
  auto it = json.find(key);
  if (it == json.end()) return true;
  if (!it->is_string()) {
    fault = {key, "expected text"};
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<WeaponDesign> weapon_design_from_json(const nlohmann::json& json, DesignFault& error) {
  if (!json.is_object()) {
    error = {"", "expected an object"};
    return std::nullopt;
  }
  WeaponDesign design;
  ProjectileDesign& p = design.projectile;
  std::string kind = "shell";
  bool ok = read_text(json, "name", design.name, error) && read_number(json, "fire_interval", design.fire_interval, 0, error) &&
            read_number(json, "spread", design.spread, 0, error) && read_number(json, "salvo", design.salvo, 1, error) &&
            read_text(json, "kind", kind, error) && read_text(json, "model", p.model, error) &&
            read_number(json, "speed", p.speed, 0, error) && read_number(json, "lifetime", p.lifetime, 0, error) &&
            read_number(json, "damage", p.damage, 0, error) && read_number(json, "hit_radius", p.hit_radius, 0, error) &&
            read_number(json, "explosion_radius", p.explosion_radius, 0, error) &&
            read_text(json, "explosion_effect", p.explosion_effect, error) &&
            read_number(json, "turn_rate", p.turn_rate, 0, error) && read_number(json, "seek_range", p.seek_range, 0, error);
  if (!ok) return std::nullopt;
  if (kind == "shell") {
    p.kind = ProjectileKind::Shell;
  } else if (kind == "missile") {
    p.kind = ProjectileKind::Missile;
  } else {
    error = {"kind", "expected \"shell\" or \"missile\""};
    return std::nullopt;
  }
  if (design.name.empty()) {
    error = {"name", "expected a non-empty name"};
    return std::nullopt;
  }
  return design;
}

void install_weapons(World& world) {
  if (!world.service<TargetFinder>()) world.emplace_service<TargetFinder>(world);
  if (!world.service<ObjectPool>()) world.emplace_service<ObjectPool>(world);
  if (!world.service<ProjectileSystem>()) world.emplace_service<ProjectileSystem>(world);
}

}  // namespace engine::weapons
