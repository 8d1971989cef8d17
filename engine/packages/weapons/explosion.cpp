/*
 * Deals blast damage to units near a point and runs the two components that set it off. explode
 * asks the TargetFinder for objects in the sphere, reduces them to whole units and passes each to
 * deliver_damage. Explosion does this when enabled; ProximityCharge watches for a target in
 * update, blasts once and destroys its object. Without a TargetFinder nothing is hit.
 */
#include <algorithm>

#include "engine/packages/weapons/weapons.hpp"

namespace engine::weapons {

// A DamageDelivery service with a deliver function set takes over; otherwise the pack goes to the
// unit as an ApplyDamage message.
void deliver_damage(World& world, Object& unit, const DamagePack& pack) {
  if (auto* delivery = world.service<DamageDelivery>(); delivery && delivery->deliver)
    delivery->deliver(unit, pack);
  else
    unit.send(&DamageReceiver::ApplyDamage, pack);
}

int explode(World& world, Vec3 center, float radius, int32_t damage, std::span<const TagId> target_tags,
            Object* attacker) {
  auto* finder = world.service<TargetFinder>();
  if (!finder) return 0;
  std::vector<TagId> tags;
  for (TagId tag : target_tags)
    if (tag != kNoTag && !is_wreck_tag(world, tag_name(tag))) tags.push_back(tag);
  std::vector<Object*> found;
  for (TagId tag : tags) finder->within(tag, center, radius, found);
  // Each unit once, oldest first: the topmost of the object and its ancestors carrying a tag.
  auto targeted = [&](const Object& o) { return std::find(tags.begin(), tags.end(), o.tag_id()) != tags.end(); };
  std::vector<Handle<Object>> roots;
  for (Object* object : found) {
    // A turret and its ship, both tagged, give two finds but one hit, on the ship; the climb stops
    // at the first parent without a listed tag.
    Object* unit = object;
    while (unit->parent() && targeted(*unit->parent())) unit = unit->parent();
    Object& root = *unit;
    if (std::none_of(roots.begin(), roots.end(), [&](const Handle<Object>& h) { return h.get() == &root; }))
      roots.emplace_back(root);
  }
  std::sort(roots.begin(), roots.end(),
            [](const Handle<Object>& a, const Handle<Object>& b) { return a.get()->id() < b.get()->id(); });
  // A hit may end another unit of the list (a death effect): skip the ones gone meanwhile.
  int hit = 0;
  for (auto& root : roots)
    if (Object* unit = root.get(); unit && !unit->is_destroyed()) {
      deliver_damage(world, *unit, DamagePack{damage, Handle<Object>(attacker)});
      ++hit;
    }
  return hit;
}

int explode(World& world, Vec3 center, float radius, int32_t damage, std::span<const std::string> target_tags,
            Object* attacker) {
  // A name never interned is carried by no object.
  std::vector<TagId> ids;
  for (const std::string& tag : target_tags) ids.push_back(find_tag(tag));
  return explode(world, center, radius, damage, ids, attacker);
}

void Explosion::on_enable() { explode(world(), object().position(), radius, damage, target_tags, attacker.get()); }

void ProximityCharge::start() {
  // Tags are resolved once here, so a later change to target_tags does not reach update.
  target_ids_.clear();
  for (const std::string& tag : target_tags)
    if (!is_wreck_tag(world(), tag)) target_ids_.push_back(intern_tag(tag));
}

void ProximityCharge::update() {
  if (detonated) return;
  auto* finder = world().service<TargetFinder>();
  if (!finder) return;
  Vec3 here = object().position();
  for (TagId id : target_ids_) {
    if (!finder->nearest(id, here, trigger_radius)) continue;
    // Set before the blast, so code run by the damage cannot detonate the charge a second time.
    detonated = true;
    explode(world(), here, blast_radius, damage, target_ids_, &object());
    if (!effect.empty()) {
      if (auto* pool = world().service<ObjectPool>()) pool->spawn(effect, here, kIdentityRotation);
    }
    object().destroy();
    return;
  }
}

}  // namespace engine::weapons
