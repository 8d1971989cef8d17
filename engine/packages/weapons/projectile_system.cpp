/*
 * Flies projectiles as one index shared by the rows of flight_, state_ and payload_, so an entry
 * must be added, moved and dropped in all of them together. launch appends an entry; frame_begin
 * refreshes the TargetFinder and then calls step. There a first pass marks the entries that need
 * attention: those go through step_one, which steers, searches for a hit and calls finish, while
 * the rest just move, four at a time where they can. Finished entries keep their place, marked
 * done, until drop_finished closes the gaps at the end of a step.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/packages/weapons/weapons.hpp"

namespace engine::weapons {
namespace {
// A miss that ends lower than this over the sea leaves its splash on the water.
constexpr float kMissSplashHeight = 8.0f;

// Rotates unit vector from towards unit vector to by at most max_radians.
Vec3 turn_towards(Vec3 from, Vec3 to, float max_radians) {
  // Rounding can put the dot product of two unit vectors just past 1, where acos gives not a
  // number.
  float cos_angle = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
  float angle = std::acos(cos_angle);
  if (angle <= max_radians || angle < 1e-6f) return to;
  Vec3 axis = glm::cross(from, to);
  // Opposite vectors have a zero cross product, which cannot be normalized, so a fixed axis not
  // parallel to from is used instead.
  if (glm::dot(axis, axis) < 1e-12f) axis = std::abs(from.y) < 0.99f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  return glm::normalize(glm::angleAxis(max_radians, glm::normalize(axis)) * from);
}

Quat facing(Vec3 direction) {
  if (glm::dot(direction, direction) < 1e-12f) return kIdentityRotation;
  Vec3 dir = glm::normalize(direction);
  // A look rotation needs an up that is not parallel to the direction, so a near-vertical flight
  // takes z as up.
  Vec3 up = std::abs(dir.y) > 0.9999f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  return glm::quatLookAtLH(dir, up);
}

// Finished entries are dropped once they are this share of the list: dropping moves every
// later entry, so it is not done for each one.
constexpr size_t kDropShare = 8;

// Four floats (or lanes of all ones or zeros) through each step of arithmetic together.
using Floats = float __attribute__((vector_size(16)));
using Lanes = int32_t __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;

Floats load(const std::vector<float>& row, size_t i) {
  Floats v;
  std::memcpy(&v, &row[i], sizeof v);
  return v;
}
Lanes load(const std::vector<int32_t>& row, size_t i) {
  Lanes v;
  std::memcpy(&v, &row[i], sizeof v);
  return v;
}
void store(Lanes v, std::vector<int32_t>& row, size_t i) { std::memcpy(&row[i], &v, sizeof v); }
void store(Floats v, std::vector<float>& row, size_t i) { std::memcpy(&row[i], &v, sizeof v); }
Floats splat(float value) { return Floats{} + value; }
Floats min(Floats a, Floats b) { return a < b ? a : b; }
Floats max(Floats a, Floats b) { return a > b ? a : b; }

}  // namespace

ProjectileSystem::ProjectileSystem(World& world) : world_(world), finder_(*world.service<TargetFinder>()) {}

// Names are kept once and payloads hold their index, so effects_ may only grow while projectiles
// fly: removing a name would shift the others.
uint32_t ProjectileSystem::effect_index(const std::string& name) {
  if (name.empty()) return kNoEffect;
  auto it = std::find(effects_.begin(), effects_.end(), name);
  if (it != effects_.end()) return uint32_t(it - effects_.begin());
  effects_.push_back(name);
  return uint32_t(effects_.size() - 1);
}

void ProjectileSystem::launch(const ProjectileDesign& design, Vec3 position, Vec3 direction,
                              std::span<const std::string> target_tags, Object* attacker) {
  // A zero direction cannot be normalized; such a projectile flies along +z.
  if (glm::dot(direction, direction) < 1e-12f) direction = {0, 0, 1};
  direction = glm::normalize(direction);
  Motion motion{};
  motion.missile = design.kind == ProjectileKind::Missile;
  for (const std::string& tag : target_tags) {
    if (is_wreck_tag(world_, tag)) continue;
    if (motion.tag_count == kMaxTargetTags) {
      log_warning("projectile: more than 4 target tags; \"" + tag + "\" is ignored");
      continue;
    }
    motion.tags[motion.tag_count++] = finder_.tag_id(tag);
  }
  Payload payload;
  payload.attacker = Handle<Object>(attacker);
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
  // Remembers that a body was spawned, so step_one can tell a model that has gone from a
  // projectile that never had one.
  motion.has_body = bool(payload.body);
  const TagSetKey key{motion.tag_count, motion.tags};
  auto set = std::find(tag_sets_.begin(), tag_sets_.end(), key);
  // With the table full the projectile gets kNoTagSet, which mark_attention turns into a full step
  // every frame: slower, with the same hits.
  if (set == tag_sets_.end() && tag_sets_.size() < kMaxTagSets) set = tag_sets_.insert(tag_sets_.end(), key);
  const Vec3 velocity = direction * design.speed;
  flight_.x.push_back(position.x);
  flight_.y.push_back(position.y);
  flight_.z.push_back(position.z);
  flight_.vx.push_back(velocity.x);
  flight_.vy.push_back(velocity.y);
  flight_.vz.push_back(velocity.z);
  flight_.age.push_back(0.0f);
  flight_.lifetime.push_back(design.lifetime);
  flight_.reach.push_back(design.hit_radius);
  flight_.tag_set.push_back(set == tag_sets_.end() ? kNoTagSet : int32_t(set - tag_sets_.begin()));
  // -1 sets all bits of the lane, the form vector comparisons give, so mark_attention can OR it
  // in. Missiles must steer and bodies must be moved, so neither may take the plain path.
  flight_.alone.push_back(motion.missile || motion.has_body ? -1 : 0);
  state_.push_back(motion);
  payload_.push_back(payload);
  ++launched_;
}

void ProjectileSystem::frame_begin(World& world) {
  finder_.frame_begin(world);  // targets where they stand this frame
  step(world.time().delta_time);
}

void ProjectileSystem::scene_loaded(World&) {
  // The rows go together with the tag sets their indices point into; effects_ stays, and so do the
  // indices of its names.
  flight_ = {};
  state_.clear();
  payload_.clear();
  tag_sets_.clear();
  finished_ = 0;
}

Object& ProjectileSystem::unit_of(const Motion& motion, Object& found) const {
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

void ProjectileSystem::steer(size_t i, const Motion& motion, Payload& payload, float dt) {
  const Vec3 position = flight_.position(i);
  Object* target = payload.homing_target.get();
  // A target is kept while it lives, is active and carries a listed tag, even beyond seek_range;
  // the range limits only the search for a new one.
  if (!target || !carries_target_tag(motion, *target) || !target->active_in_hierarchy()) {
    target = nullptr;
    float best = payload.seek_range;
    for (uint8_t t = 0; t < motion.tag_count; ++t) {
      float d = 0.0f;
      // best shrinks with each find and nearest wants strictly less, so of a unit 40 away under
      // the first tag and one 40 away under the second, the first stays.
      if (Object* found = finder_.nearest(motion.tags[t], position, best, &d)) {
        target = found;
        best = d;
      }
    }
    payload.homing_target = Handle<Object>(target);
  }
  if (!target) return;
  Vec3 to_target = target->position() - position;
  if (glm::dot(to_target, to_target) < 1e-12f) return;
  // With a design turn rate of 90 degrees per second and a dt of 0.02, the heading turns at most
  // 1.8 degrees this step. Speed comes from the payload, so rounding in the turns does not build
  // up in it.
  Vec3 heading = turn_towards(glm::normalize(flight_.velocity(i)), glm::normalize(to_target), payload.turn_rate * dt);
  flight_.set_velocity(i, heading * payload.speed);
}

Object* ProjectileSystem::find_hit(const Motion& motion, float reach, Vec3 from, Vec3 to, float* fraction) const {
  Object* hit = nullptr;
  // Fractions run from 0 to 1, so 2 loses to the first find; on equal fractions the earlier tag
  // keeps the hit.
  float best = 2.0f;
  for (uint8_t i = 0; i < motion.tag_count; ++i) {
    float t = 0.0f;
    Object* found = finder_.first_along(motion.tags[i], from, to, reach, &t);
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
    if (payload.explosion_radius > 0.0f) {
      explode(world_, where, payload.explosion_radius, payload.damage, std::span(motion.tags.data(), motion.tag_count),
              payload.attacker.get());
    } else {
      deliver_damage(world_, unit_of(motion, *hit), DamagePack{payload.damage, payload.attacker});
    }
    if (payload.effect != kNoEffect)
      world_.service<ObjectPool>()->spawn(effects_[payload.effect], where, kIdentityRotation);
  } else if (payload.miss_effect != kNoEffect && where.y < kMissSplashHeight) {
    // A miss ending at (10, 5, 20) leaves its splash at (10, 0, 20); one ending at a height of 8
    // or more leaves none.
    world_.service<ObjectPool>()->spawn(effects_[payload.miss_effect], Vec3{where.x, 0.0f, where.z}, kIdentityRotation);
  }
  if (Object* body = payload.body.get()) world_.service<ObjectPool>()->release(*body);
}

// Closes the gaps in one pass and keeps the order: with A, B, C and B done, C moves to index 1 and
// the rows shrink to two. Indices change here, so no walk over the entries may be under way.
void ProjectileSystem::drop_finished() {
  size_t kept = 0;
  auto keep = [&kept](auto& row, size_t from) { row[kept] = std::move(row[from]); };
  for (size_t i = 0; i < state_.size(); ++i) {
    if (state_[i].done) continue;
    if (kept != i) {
      for (auto* row : {&flight_.x, &flight_.y, &flight_.z, &flight_.vx, &flight_.vy, &flight_.vz, &flight_.age,
                        &flight_.lifetime, &flight_.reach})
        keep(*row, i);
      keep(flight_.tag_set, i);
      keep(flight_.alone, i);
      keep(state_, i);
      keep(payload_, i);
    }
    ++kept;
  }
  for (auto* row : {&flight_.x, &flight_.y, &flight_.z, &flight_.vx, &flight_.vy, &flight_.vz, &flight_.age,
                    &flight_.lifetime, &flight_.reach})
    row->resize(kept);
  flight_.tag_set.resize(kept);
  flight_.alone.resize(kept);
  state_.resize(kept);
  payload_.resize(kept);
  finished_ = 0;
}

void ProjectileSystem::mark_attention(size_t count, float dt) {
  attention_.resize(count);
  // Each tag set's boxes as the finder has them now; a box of a tag not seen never overlaps.
  struct Box {
    int32_t set;
    Floats low_x, low_y, low_z, high_x, high_y, high_z;
  };
  std::array<Box, kMaxTagSets * kMaxTargetTags> boxes;
  size_t box_count = 0;
  for (size_t s = 0; s < tag_sets_.size(); ++s)
    for (uint8_t k = 0; k < tag_sets_[s].count; ++k) {
      Vec3 low, high;
      if (!finder_.tag_bounds(tag_sets_[s].tags[k], low, high)) continue;
      boxes[box_count++] = {int32_t(s),    splat(low.x),  splat(low.y), splat(low.z),
                            splat(high.x), splat(high.y), splat(high.z)};
    }
  // The first pass: where each shell's path of this frame lies, and whether that box may
  // reach a box of its tags, as the one-by-one step would work it out.
  const Flight& f = flight_;
  size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const Floats from_x = load(f.x, i), from_y = load(f.y, i), from_z = load(f.z, i);
    // The same position, velocity and reach arithmetic as in step_one; a narrower box here would
    // let a shell fly through its target.
    const Floats to_x = from_x + load(f.vx, i) * dt, to_y = from_y + load(f.vy, i) * dt,
                 to_z = from_z + load(f.vz, i) * dt;
    const Floats reach = load(f.reach, i);
    const Floats lo_x = min(from_x, to_x) - reach, lo_y = min(from_y, to_y) - reach, lo_z = min(from_z, to_z) - reach;
    const Floats hi_x = max(from_x, to_x) + reach, hi_y = max(from_y, to_y) + reach, hi_z = max(from_z, to_z) + reach;
    const Lanes set = load(f.tag_set, i);
    // An entry whose age reaches its lifetime this frame needs step_one too, because only there is
    // it finished: age 2.95 with dt 0.1 passes a lifetime of 3.
    Lanes attend = load(f.alone, i) | (set == kNoTagSet) | ((load(f.age, i) + dt) >= load(f.lifetime, i));
    for (size_t b = 0; b < box_count; ++b) {
      const Box& box = boxes[b];
      attend |= (set == box.set) & (lo_x <= box.high_x) & (hi_x >= box.low_x) & (lo_z <= box.high_z) &
                (hi_z >= box.low_z) & (lo_y <= box.high_y) & (hi_y >= box.low_y);
    }
    store(attend, attention_, i);
  }
  // The last one to three entries get the same test one by one; the lanes of a box are all equal,
  // so lane 0 serves.
  for (; i < count; ++i) {
    const Vec3 from = f.position(i), to = from + f.velocity(i) * dt;
    const Vec3 reach{f.reach[i]};
    const Vec3 lo = glm::min(from, to) - reach, hi = glm::max(from, to) + reach;
    bool attend = f.alone[i] != 0 || f.tag_set[i] == kNoTagSet || f.age[i] + dt >= f.lifetime[i];
    for (size_t b = 0; b < box_count; ++b) {
      const Box& box = boxes[b];
      attend = attend ||
               (f.tag_set[i] == box.set && lo.x <= box.high_x[0] && hi.x >= box.low_x[0] && lo.z <= box.high_z[0] &&
                hi.z >= box.low_z[0] && lo.y <= box.high_y[0] && hi.y >= box.low_y[0]);
    }
    attention_[i] = attend ? -1 : 0;
  }
}

void ProjectileSystem::step_one(size_t i, float dt) {
  Motion& motion = state_[i];
  // Done entries stay in the rows until drop_finished, and alone at -1 brings them here, not to
  // the plain move.
  if (motion.done) return;
  Object* body = nullptr;
  if (motion.has_body && !(body = payload_[i].body.get())) {
    motion.done = true;  // its model went with its scene
    flight_.alone[i] = -1;
    ++finished_;
    return;
  }
  // Steering comes first, so the path searched and flown this frame already follows the new
  // heading.
  if (motion.missile) steer(i, motion, payload_[i], dt);
  const Vec3 from = flight_.position(i);
  const Vec3 to = from + flight_.velocity(i) * dt;
  flight_.age[i] += dt;
  // Most shells are nowhere near anything they could hit: the bounds of their target
  // tags say so without a search.
  const float reach_radius = flight_.reach[i];
  const Vec3 reach{reach_radius};
  const Vec3 lo = glm::min(from, to) - reach, hi = glm::max(from, to) + reach;
  const bool near = finder_.may_reach_any(std::span(motion.tags.data(), motion.tag_count), lo, hi);
  float t = 0.0f;
  Object* hit = near ? find_hit(motion, reach_radius, from, to, &t) : nullptr;
  // With a path from x 0 to 10 and t at 0.3, the projectile stops at x 3.
  Vec3 where = hit ? from + (to - from) * t : to;
  flight_.set_position(i, where);
  if (hit || flight_.age[i] >= flight_.lifetime[i]) {
    motion.done = true;
    flight_.alone[i] = -1;
    ++finished_;
    // Copies, because finish can cause a launch, and the push_back there may move state_ and
    // payload_ under a reference. The entry is marked done beforehand, so nothing steps it again.
    const Motion done = motion;
    const Payload payload = payload_[i];
    finish(done, payload, where, hit);
    return;
  }
  if (body) {
    body->set_position(to);
    if (motion.missile) body->set_rotation(facing(flight_.velocity(i)));
  }
}

void ProjectileSystem::step(float dt) {
  if (dt <= 0.0f) return;
  // Hits may launch projectiles (and so move the lists): walk by index over those in
  // flight now, and hold no reference across a hit.
  const size_t count = state_.size();
  mark_attention(count, dt);
  // A hit can add a target (a spawn) and so grow the bounds the first pass read: from then
  // on every shell is stepped one by one, as if there were no first pass.
  const uint64_t bounds = finder_.bounds_version();
  Flight& f = flight_;
  size_t i = 0;
  // Four at a time while none of the four needs more than to fly on.
  auto fly = [&f, dt](size_t k) {
    f.x[k] += f.vx[k] * dt;
    f.y[k] += f.vy[k] * dt;
    f.z[k] += f.vz[k] * dt;
    f.age[k] += dt;
  };
  for (; i + kLanes <= count; i += kLanes) {
    const Lanes attend = load(attention_, i);
    // The version is read again for each group, since a step_one in an earlier group may have
    // raised it.
    if (!(attend[0] | attend[1] | attend[2] | attend[3]) && finder_.bounds_version() == bounds) {
      store(load(f.x, i) + load(f.vx, i) * dt, f.x, i);
      store(load(f.y, i) + load(f.vy, i) * dt, f.y, i);
      store(load(f.z, i) + load(f.vz, i) * dt, f.z, i);
      store(load(f.age, i) + dt, f.age, i);
      continue;
    }
    for (size_t k = i; k < i + kLanes; ++k)
      if (attention_[k] || finder_.bounds_version() != bounds)
        step_one(k, dt);
      else
        fly(k);
  }
  for (; i < count; ++i)
    if (attention_[i] || finder_.bounds_version() != bounds)
      step_one(i, dt);
    else
      fly(i);
  // Of 100 entries, 12 finished ones stay (96 is below 100) and a 13th starts the drop (104).
  if (finished_ * kDropShare >= state_.size()) drop_finished();
}

}  // namespace engine::weapons
