/*
 * Moves projectiles as plain data, homes missiles, and turns hits and expiries into damage and
 * effects. launch adds one entry to each of two parallel lists, where the same index is the same
 * projectile: Motion holds what every step reads, Payload what is needed for homing, models and
 * the end. Each frame refreshes the TargetFinder and then runs step, which steers, moves and tests
 * each entry and passes ended ones to finish. Ended entries are only marked at first;
 * drop_finished later compacts both lists together.
 */
#include <algorithm>
#include <cmath>

#include "engine/packages/weapons/weapons.hpp"

namespace engine::weapons {
namespace {
// A miss that ends lower than this over the sea leaves its splash on the water.
constexpr float kMissSplashHeight = 8.0f;

// Rotates unit vector from towards unit vector to by at most max_radians.
Vec3 turn_towards(Vec3 from, Vec3 to, float max_radians) {
  // Rounding can push the dot product of unit vectors just past 1, where acos gives not a number.
  float cos_angle = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
  float angle = std::acos(cos_angle);
  // A target direction within this step's turn is taken exactly, so the heading does not swing
  // past it.
  if (angle <= max_radians || angle < 1e-6f) return to;
  Vec3 axis = glm::cross(from, to);
  // Opposite directions have a zero cross product, which cannot be normalized; a fixed axis not
  // parallel to from replaces it.
  if (glm::dot(axis, axis) < 1e-12f) axis = std::abs(from.y) < 0.99f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  return glm::normalize(glm::angleAxis(max_radians, glm::normalize(axis)) * from);
}

Quat facing(Vec3 direction) {
  if (glm::dot(direction, direction) < 1e-12f) return kIdentityRotation;
  Vec3 dir = glm::normalize(direction);
  // The up vector must not be parallel to the view direction, so near-vertical flight uses Z.
  Vec3 up = std::abs(dir.y) > 0.9999f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  return glm::quatLookAtLH(dir, up);
}

// Finished entries are dropped once they are this share of the list: dropping moves every
// later entry, so it is not done for each one.
constexpr size_t kDropShare = 8;

}  // namespace

// The finder is dereferenced at once, so it must be installed in the world before this system is
// built.
ProjectileSystem::ProjectileSystem(World& world) : world_(world), finder_(*world.service<TargetFinder>()) {}

// Stores each distinct name once and returns its place in the list. Names are not removed, so
// indexes held by projectiles in flight stay valid.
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
  Motion motion{};
  motion.position = position;
  motion.velocity = direction * design.speed;
  motion.lifetime = design.lifetime;
  motion.hit_radius = design.hit_radius;
  motion.missile = design.kind == ProjectileKind::Missile;
  for (const std::string& tag : target_tags) {
    if (is_wreck_tag(tag)) continue;
    if (motion.tag_count == kMaxTargetTags) {
      log_warning("projectile: more than 4 target tags; \"" + tag + "\" is ignored");
      continue;
    }
    // Besides interning the name, this makes the finder allot the tag its set, even if no object
    // carries it yet.
    motion.tags[motion.tag_count++] = finder_.tag_id(tag);
  }
  Payload payload;
  payload.attacker = Handle<Object>(attacker);
  // Kept because steer rebuilds the velocity from a new heading and this speed.
  payload.speed = design.speed;
  payload.explosion_radius = design.explosion_radius;
  payload.turn_rate = glm::radians(design.turn_rate);
  payload.seek_range = design.seek_range;
  payload.damage = design.damage;
  payload.effect = effect_index(design.explosion_effect);
  payload.miss_effect = effect_index(design.miss_effect);
  // Only a model is seen; a projectile without one flies as data alone.
  if (!design.model.empty() && world_.has_template(design.model))
    payload.body = Handle<Object>(world_.service<ObjectPool>()->spawn(design.model, position, facing(direction)));
  // Lets step tell a projectile that never had a model from one whose model is gone; only the
  // latter is ended early.
  motion.has_body = bool(payload.body);
  motion_.push_back(motion);
  payload_.push_back(std::move(payload));
  ++launched_;
}

void ProjectileSystem::frame_begin(World& world) {
  finder_.frame_begin(world);  // targets where they stand this frame
  step(world.time().delta_time);
}

void ProjectileSystem::scene_loaded(World&) {
  // Projectiles in flight are discarded without finish, so they bring no damage or effects into
  // the new scene.
  motion_.clear();
  payload_.clear();
  finished_ = 0;
}

Object& ProjectileSystem::unit_of(const Motion& motion, Object& found) const {
  // Climbs through tagged parents as explode does, so a direct hit on a part damages the whole
  // unit.
  Object* unit = &found;
  while (unit->parent() && carries_target_tag(motion, *unit->parent())) unit = unit->parent();
  return *unit;
}

bool ProjectileSystem::carries_target_tag(const Motion& motion, const Object& object) const {
  TagId tag = finder_.tag_of(object);
  if (tag == kNoTag) return false;
  for (uint8_t i = 0; i < motion.tag_count; ++i)
    if (motion.tags[i] == tag) return true;
  return false;
}

void ProjectileSystem::steer(Motion& motion, Payload& payload, float dt) {
  Object* target = payload.homing_target.get();
  // A target still valid is kept even if another is closer. One that is gone, inactive or no
  // longer tagged is replaced in the same step.
  if (!target || !carries_target_tag(motion, *target) || !target->active_in_hierarchy()) {
    target = nullptr;
    float best = payload.seek_range;
    for (uint8_t i = 0; i < motion.tag_count; ++i) {
      float d = 0.0f;
      if (Object* found = finder_.nearest(motion.tags[i], motion.position, best, &d)) {
        target = found;
        // The range shrinks to the best distance so far, so a later tag wins only with a strictly
        // closer object.
        best = d;
      }
    }
    payload.homing_target = Handle<Object>(target);
  }
  if (!target) return;
  Vec3 to_target = target->position() - motion.position;
  if (glm::dot(to_target, to_target) < 1e-12f) return;
  // At 90 degrees per second and a step of 0.02 seconds, the heading turns by at most 1.8 degrees.
  Vec3 heading = turn_towards(glm::normalize(motion.velocity), glm::normalize(to_target), payload.turn_rate * dt);
  motion.velocity = heading * payload.speed;
}

Object* ProjectileSystem::find_hit(const Motion& motion, Vec3 from, Vec3 to, float* fraction) const {
  Object* hit = nullptr;
  // Above any real fraction, which lies between 0 and 1, so the first object found is accepted.
  float best = 2.0f;
  for (uint8_t i = 0; i < motion.tag_count; ++i) {
    float t = 0.0f;
    Object* found = finder_.first_along(motion.tags[i], from, to, motion.hit_radius, &t);
    if (!found || t >= best) continue;
    hit = found;
    best = t;
  }
  if (hit) *fraction = best;
  return hit;
}

void ProjectileSystem::finish(const Motion& motion, const Payload& payload, Vec3 where, Object* hit) {
  if (hit) {
    ++hits_;
    // With a blast radius the units around the point are damaged; without one, only the unit that
    // was hit.
    if (payload.explosion_radius > 0.0f) {
      explode(world_, where, payload.explosion_radius, payload.damage, std::span(motion.tags.data(), motion.tag_count),
              payload.attacker.get());
    } else {
      deliver_damage(world_, unit_of(motion, *hit), DamagePack{payload.damage, payload.attacker});
    }
    if (payload.effect != kNoEffect)
      world_.service<ObjectPool>()->spawn(effects_[payload.effect], where, kIdentityRotation);
  } else if (payload.miss_effect != kNoEffect && where.y < kMissSplashHeight) {
    // The splash is put at height 0, whatever height the projectile ended at.
    world_.service<ObjectPool>()->spawn(effects_[payload.miss_effect], Vec3{where.x, 0.0f, where.z}, kIdentityRotation);
  }
  if (Object* body = payload.body.get()) world_.service<ObjectPool>()->release(*body);
}

void ProjectileSystem::drop_finished() {
  size_t kept = 0;
  for (size_t i = 0; i < motion_.size(); ++i) {
    if (motion_[i].done) continue;
    if (kept != i) {
      // kept never exceeds i, so an entry is overwritten only after it was dropped or moved, and
      // the order survives.
      motion_[kept] = motion_[i];
      payload_[kept] = std::move(payload_[i]);
    }
    ++kept;
  }
  motion_.resize(kept);
  payload_.resize(kept);
  finished_ = 0;
}

void ProjectileSystem::step(float dt) {
  // A zero step, as in a pause, neither moves nor ages anything.
  if (dt <= 0.0f) return;
  // Hits may launch projectiles (and so move both lists): walk by index over those in
  // flight now, and hold no reference across a hit.
  const size_t count = motion_.size();
  for (size_t i = 0; i < count; ++i) {
    Motion& motion = motion_[i];
    if (motion.done) continue;
    Object* body = nullptr;
    if (motion.has_body && !(body = payload_[i].body.get())) {
      motion.done = true;  // its model went with its scene
      ++finished_;
      continue;
    }
    if (motion.missile) steer(motion, payload_[i], dt);
    const Vec3 from = motion.position;
    const Vec3 to = from + motion.velocity * dt;
    motion.age += dt;
    // Most shells are nowhere near anything they could hit: the bounds of their target
    // tags say so without a search.
    const Vec3 reach{motion.hit_radius};
    const Vec3 lo = glm::min(from, to) - reach, hi = glm::max(from, to) + reach;
    const bool near = finder_.may_reach_any(std::span(motion.tags.data(), motion.tag_count), lo, hi);
    float t = 0.0f;
    Object* hit = near ? find_hit(motion, from, to, &t) : nullptr;
    // With t = 0.4 on a path from 0 to 10 the projectile ends at 4. This is the closest approach
    // to the target's centre, not the first touch of its sphere.
    Vec3 where = hit ? from + (to - from) * t : to;
    motion.position = where;
    // A hit in the step in which the lifetime runs out still counts as a hit.
    if (hit || motion.age >= motion.lifetime) {
      motion.done = true;
      ++finished_;
      // Copies go to finish because damage may launch projectiles, and a growing list would leave
      // motion dangling.
      const Motion done = motion;
      const Payload payload = std::move(payload_[i]);
      finish(done, payload, where, hit);
      continue;
    }
    if (body) {
      body->set_position(to);
      if (motion.missile) body->set_rotation(facing(motion.velocity));
    }
  }
  // With 80 entries, 9 finished ones stay (72 < 80) and the tenth triggers the drop (80 >= 80).
  if (finished_ * kDropShare >= motion_.size()) drop_finished();
}

}  // namespace engine::weapons
