/*
 * Turns one JSON record into a WeaponDesign and puts the services that weapons share into a world.
 * The reader gathers faults while the fields are read, and a design comes back only if this record
 * added none. The wreck test depends on the WeaponTags service placed by the set-up; without it
 * only the untagged name counts.
 */
#include <nlohmann/json.hpp>

#include "engine/data/json_reader.hpp"
#include "engine/packages/weapons/weapons.hpp"

namespace engine::weapons {
namespace {

// Must stay in the order of ProjectileKind, since the index found is cast straight to the enum:
// "missile" gives 1, Missile.
constexpr std::string_view kKindNames[] = {"shell", "missile"};

}  // namespace

std::optional<WeaponDesign> weapon_design_from_json(const nlohmann::json& json, data::JsonReader& reader,
                                                    std::string_view path) {
  if (!json.is_object()) {
    reader.fault(path, "expected an object");
    return std::nullopt;
  }
  // The reader may already hold faults of other records, so success means an unchanged count, not
  // zero.
  const size_t before = reader.fault_count();
  WeaponDesign design;
  ProjectileDesign& p = design.projectile;
  // Every field is optional and keeps its default when absent.
  auto number = [&](const char* key, float& out, data::NumberRange range) {
    reader.absent(json, key) || reader.read(json, path, key, out, range);
  };
  auto text = [&](const char* key, std::string& out) { reader.absent(json, key) || reader.read(json, path, key, out); };
  // False only when a present name failed to read, which keeps the check below from faulting it
  // twice.
  const bool named = reader.absent(json, "name") || reader.read(json, path, "name", design.name);
  number("fire_interval", design.fire_interval, kFireIntervalRange);
  number("spread", design.spread, kSpreadRange);
  reader.absent(json, "salvo") || reader.read(json, path, "salvo", design.salvo, kSalvoRange);
  size_t kind = 0;
  reader.absent(json, "kind") || reader.read_enum(json, path, "kind", kKindNames, kind);
  p.kind = ProjectileKind(kind);
  text("model", p.model);
  number("speed", p.speed, kSpeedRange);
  number("lifetime", p.lifetime, kLifetimeRange);
  reader.absent(json, "damage") || reader.read(json, path, "damage", p.damage, kDamageRange);
  number("hit_radius", p.hit_radius, kRadiusRange);
  number("explosion_radius", p.explosion_radius, kRadiusRange);
  text("explosion_effect", p.explosion_effect);
  text("miss_effect", p.miss_effect);
  number("turn_rate", p.turn_rate, kTurnRateRange);
  number("seek_range", p.seek_range, kSeekRange);
  // A missing name leaves the default empty string and is faulted here too, so a name is in effect
  // required.
  if (named && design.name.empty()) reader.fault(data::join_path(path, "name"), "expected a non-empty name");
  if (reader.fault_count() != before) return std::nullopt;
  return design;
}

bool is_wreck_tag(const World& world, std::string_view tag) {
  if (tag == kUntagged) return true;
  const auto* tags = world.service<WeaponTags>();
  return tags && !tags->wreck.empty() && tag == tags->wreck;
}

void install_weapons(World& world, WeaponTags tags) {
  if (!world.service<WeaponTags>()) world.emplace_service<WeaponTags>(std::move(tags));
  if (!world.service<TargetFinder>()) world.emplace_service<TargetFinder>(world);
  if (!world.service<ObjectPool>()) world.emplace_service<ObjectPool>(world);
  // ProjectileSystem holds a reference to a TargetFinder but is given only the world, so the
  // finder is put there first.
  if (!world.service<ProjectileSystem>()) world.emplace_service<ProjectileSystem>(world);
}

}  // namespace engine::weapons
