#include <algorithm>
#include <cmath>

#include "engine/packages/weapons/weapons.hpp"

namespace engine::weapons {
namespace {
// A miss that ends lower than this over the sea leaves its splash on the water.
constexpr float kMissSplashHeight = 8.0f;

// Rotates unit vector from towards unit vector to by at most max_radians.
Vec3 turn_towards(Vec3 from, Vec3 to, float max_radians) {
  float cos_angle = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
  float angle = std::acos(cos_angle);
  if (angle <= max_radians || angle < 1e-6f) return to;
  Vec3 axis = glm::cross(from, to);
  if (glm::dot(axis, axis) < 1e-12f) axis = std::abs(from.y) < 0.99f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  return glm::normalize(glm::angleAxis(max_radians, glm::normalize(axis)) * from);
}

Quat facing(Vec3 direction) {
  if (glm::dot(direction, direction) < 1e-12f) return kIdentityRotation;
  Vec3 dir = glm::normalize(direction);
  Vec3 up = std::abs(dir.y) > 0.9999f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  return glm::quatLookAtLH(dir, up);
}

const Template kBareProjectile = [](Object&) {};

}  // namespace

ProjectileSystem::ProjectileSystem(World& world) : world_(world), finder_(*world.service<TargetFinder>()) {}

uint32_t ProjectileSystem::effect_index(const std::string& name) {
  if (name.empty()) return kNoEffect;
  auto it = std::find(effects_.begin(), effects_.end(), name);
  if (it != effects_.end()) return uint32_t(it - effects_.begin());
  effects_.push_back(name);
  return uint32_t(effects_.size() - 1);
}

void ProjectileSystem::launch(const ProjectileDesign& design, Vec3 position, Vec3 direction,
                              std::span<const std::string> target_tags, Object* attacker) {
  if (glm::dot(direction, direction) < 1e-12f) direction = {0, 0, 1};
  direction = glm::normalize(direction);
  Flight flight{};
  flight.attacker = Handle<Object>(attacker);
  flight.position = position;
  flight.velocity = direction * design.speed;
  flight.lifetime = design.lifetime;
  flight.speed = design.speed;
  flight.hit_radius = design.hit_radius;
  flight.explosion_radius = design.explosion_radius;
  flight.turn_rate = glm::radians(design.turn_rate);
  flight.seek_range = design.seek_range;
  flight.damage = design.damage;
  flight.effect = effect_index(design.explosion_effect);
  flight.miss_effect = effect_index(design.miss_effect);
  flight.missile = design.kind == ProjectileKind::Missile;
  for (const std::string& tag : target_tags) {
    if (is_wreck_tag(tag)) continue;
    if (flight.tag_count == kMaxTargetTags) {
      log_warning("projectile: more than 4 target tags; \"" + tag + "\" is ignored");
      continue;
    }
    flight.tags[flight.tag_count++] = finder_.tag_id(tag);
  }
  auto* pool = world_.service<ObjectPool>();
  Object* body = nullptr;
  if (!design.model.empty() && world_.has_template(design.model))
    body = pool->spawn(design.model, position, facing(direction));
  if (!body) body = &pool->spawn("Projectile", kBareProjectile, position, facing(direction));
  flight.body = Handle<Object>(body);
  flights_.push_back(std::move(flight));
  ++launched_;
}

void ProjectileSystem::frame_begin(World& world) {
  finder_.frame_begin(world);  // targets where they stand this frame
  step(world.time().delta_time);
}

Object& ProjectileSystem::unit_of(const Flight& flight, Object& found) const {
  Object* unit = &found;
  while (unit->parent() && carries_target_tag(flight, *unit->parent())) unit = unit->parent();
  return *unit;
}

bool ProjectileSystem::carries_target_tag(const Flight& flight, const Object& object) const {
  TagId tag = finder_.find_tag_id(object.tag());
  if (tag == kNoTag) return false;
  for (uint8_t i = 0; i < flight.tag_count; ++i)
    if (flight.tags[i] == tag) return true;
  return false;
}

void ProjectileSystem::steer(Flight& flight, float dt) {
  Object* target = flight.homing_target.get();
  if (!target || !carries_target_tag(flight, *target) || !target->active_in_hierarchy()) {
    target = nullptr;
    float best = flight.seek_range;
    for (uint8_t i = 0; i < flight.tag_count; ++i) {
      float d = 0.0f;
      if (Object* found = finder_.nearest(flight.tags[i], flight.position, best, &d)) {
        target = found;
        best = d;
      }
    }
    flight.homing_target = Handle<Object>(target);
  }
  if (!target) return;
  Vec3 to_target = target->position() - flight.position;
  if (glm::dot(to_target, to_target) < 1e-12f) return;
  Vec3 heading = turn_towards(glm::normalize(flight.velocity), glm::normalize(to_target), flight.turn_rate * dt);
  flight.velocity = heading * flight.speed;
}

Object* ProjectileSystem::find_hit(const Flight& flight, Vec3 from, Vec3 to, float* fraction) const {
  Object* hit = nullptr;
  float best = 2.0f;
  for (uint8_t i = 0; i < flight.tag_count; ++i) {
    float t = 0.0f;
    Object* found = finder_.first_along(flight.tags[i], from, to, flight.hit_radius, &t);
    if (!found || t >= best) continue;
    hit = found;
    best = t;
  }
  if (hit) *fraction = best;
  return hit;
}

void ProjectileSystem::finish(const Flight& flight, Vec3 where, Object* hit) {
  if (hit) {
    ++hits_;
    if (flight.explosion_radius > 0.0f) {
      std::vector<std::string> names;
      for (uint8_t i = 0; i < flight.tag_count; ++i) names.push_back(finder_.tag_name(flight.tags[i]));
      explode(world_, where, flight.explosion_radius, flight.damage, names, flight.attacker.get());
    } else {
      deliver_damage(world_, unit_of(flight, *hit), DamagePack{flight.damage, flight.attacker});
    }
    if (flight.effect != kNoEffect) world_.service<ObjectPool>()->spawn(effects_[flight.effect], where, kIdentityRotation);
  } else if (flight.miss_effect != kNoEffect && where.y < kMissSplashHeight) {
    world_.service<ObjectPool>()->spawn(effects_[flight.miss_effect], Vec3{where.x, 0.0f, where.z}, kIdentityRotation);
  }
  if (Object* body = flight.body.get()) world_.service<ObjectPool>()->release(*body);
}

void ProjectileSystem::step(float dt) {
  if (dt <= 0.0f) return;
  // Hits may launch or remove projectiles: walk by index over those in flight now, and
  // drop finished ones afterwards.
  const size_t count = flights_.size();
  for (size_t i = 0; i < count; ++i) {
    Flight& flight = flights_[i];
    if (!flight.body) continue;
    if (flight.missile) steer(flight, dt);
    Vec3 from = flight.position;
    Vec3 to = from + flight.velocity * dt;
    flight.age += dt;
    float t = 0.0f;
    Object* hit = find_hit(flight, from, to, &t);
    Vec3 where = hit ? from + (to - from) * t : to;
    flight.position = where;
    if (hit || flight.age >= flight.lifetime) {
      // Taken out of the list first: a hit may launch more and move the list.
      Flight done = std::move(flight);
      flights_[i].body.reset();
      finish(done, where, hit);
      continue;
    }
    Object* body = flight.body.get();
    body->set_position(to);
    if (flight.missile) body->set_rotation(facing(flight.velocity));
  }
  std::erase_if(flights_, [](const Flight& flight) { return !flight.body; });
}

}  // namespace engine::weapons
