/*
 * Keeps a tree of objects with local poses and works out their world poses on demand. A setter
 * writes the local value and marks the object and its descendants stale; the next read climbs to
 * the nearest ancestor still up to date and computes down from there. Changes of activation and
 * tag, new components and destruction are handed on to the world. Parent links must not form a
 * cycle, or the climbs to the root would not end.
 */
#include "engine/core/object.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"

namespace engine {

Object::Object(World& world, std::string name, uint64_t id) : world_(&world), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

void Object::set_tag(std::string_view tag) {
  const TagId id = intern_tag(tag);
  if (id == tag_) return;
  const TagId old = std::exchange(tag_, id);
  world_->tag_changed(*this, old);
}

bool Object::active_in_hierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_self_) return false;
  return true;
}

void Object::set_active(bool active) {
  if (active == active_self_ || destroyed_) return;
  active_self_ = active;
  world_->refresh_activation(*this);
}

void Object::set_parent(Object* parent, bool keep_world_pose) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Pose and activity are read while the old parent is still linked. An object at world x = 6
  // moved under an unrotated, unscaled parent at x = 2 ends with local x = 4.
  Vec3 world_pos = position();
  Quat world_rot = rotation();
  bool was_active = active_in_hierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  moved();
  // Local scale is left alone, so a parent of another scale still changes the object's size in the
  // world.
  if (keep_world_pose) {
    set_position(world_pos);
    set_rotation(world_rot);
  }
  if (was_active != active_in_hierarchy()) world_->refresh_activation(*this);
}

Object& Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// Takes the first live child of each name and does not go back: if two children are called A and
// only the second has a B, "A/B" gives null. An empty path gives this object.
Object* Object::find_child(std::string_view path) const {
  const Object* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* child : current->children_)
      if (!child->destroyed_ && child->name_ == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(current);
}

std::string Object::path() const {
  std::string result = name_;
  for (const Object* o = parent_; o; o = o->parent_) result.insert(0, "/").insert(0, o->name_);
  return result;
}

Mat4 Object::local_to_world() const {
  const WorldTransform& w = world_pose();
  Mat4 m(w.unscaled ? glm::mat3_cast(w.rotation) : w.linear);
  m[3] = glm::vec4(w.position, 1.0f);
  return m;
}

void Object::refresh_world() const {
  WorldTransform& w = world_transform_;
  const bool scaled = scaled_;
  if (!parent_) {
    w.position = local_position_;
    w.rotation = local_rotation_;
    w.unscaled = !scaled;
  } else {
    // Brings the parent up to date first, recursively; the scaled branch below relies on that when
    // it reads the parent's cached transform directly.
    const WorldTransform& up = parent_->world_pose();
    w.position = up.unscaled ? up.position + up.rotation * local_position_ : up.linear * local_position_ + up.position;
    w.rotation = glm::normalize(up.rotation * local_rotation_);
    w.unscaled = up.unscaled && !scaled;
  }
  if (!w.unscaled) {
    glm::mat3 local = glm::mat3_cast(local_rotation_);
    // Scaling the columns of the rotation matrix means a point is scaled first and rotated second.
    local[0] *= local_scale_.x;
    local[1] *= local_scale_.y;
    local[2] *= local_scale_.z;
    if (parent_) {
      const WorldTransform& up = parent_->world_transform_;
      local = (up.unscaled ? glm::mat3_cast(up.rotation) : up.linear) * local;
    }
    w.linear = local;
  }
  world_stale_ = false;
  position_stale_ = false;
}

void Object::refresh_position() const {
  // Asking for the parent's world_pose() also refreshes it for the read below. Any scale in the
  // chain needs the full computation.
  if (scaled_ || (parent_ && !parent_->world_pose().unscaled)) {
    refresh_world();
    return;
  }
  if (!parent_) {
    world_transform_.position = local_position_;
  } else {
    const WorldTransform& up = parent_->world_transform_;
    world_transform_.position = up.position + up.rotation * local_position_;
  }
  // world_stale_ stays set, because the rotation has not been worked out here.
  position_stale_ = false;
}

void Object::mark_stale() {
  world_stale_ = true;
  position_stale_ = true;
  for (Object* child : children_) child->moved();
}

void Object::set_position(Vec3 world_position) {
  local_position_ = parent_ ? parent_->inverse_transform_point(world_position) : world_position;
  moved();
}

void Object::set_rotation(Quat world_rotation) {
  world_rotation = glm::normalize(world_rotation);
  local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world_rotation) : world_rotation;
  moved();
}

// Undoes each level from the root down: move, then rotation, then scale, the reverse of how they
// apply. With position x = 5, scale 2 and no rotation, world x = 9 becomes local x = 2. A zero
// scale divides by 1 instead.
Vec3 Object::inverse_transform_point(Vec3 world_point) const {
  Vec3 in_parent = parent_ ? parent_->inverse_transform_point(world_point) : world_point;
  Vec3 unrotated = glm::inverse(local_rotation_) * (in_parent - local_position_);
  auto safe = [](float s) { return s == 0.0f ? 1.0f : s; };
  return unrotated / Vec3{safe(local_scale_.x), safe(local_scale_.y), safe(local_scale_.z)};
}

void Object::look_at(Vec3 world_target, Vec3 world_up) {
  Vec3 dir = world_target - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  // Within about 0.8 degrees of the view line, up cannot fix the roll, so +Z takes its place.
  if (std::abs(glm::dot(dir, glm::normalize(world_up))) > 0.9999f) world_up = {0, 0, 1};
  set_rotation(glm::quatLookAtLH(dir, world_up));
}

Component& Object::attach(std::unique_ptr<Component> component, uint32_t type, int execution_order, uint8_t hooks) {
  Component& ref = *component;
  ref.object_ = this;
  ref.type_id_ = type;
  ref.execution_order_ = execution_order;
  ref.hooks_ = hooks;
  components_.push_back(std::move(component));
  // Comes last, so the world sees a component that is already owned, typed and ordered.
  world_->attached(*this, ref);
  return ref;
}

void Object::destroy(float delay_seconds) { world_->destroy(*this, delay_seconds); }

// The mark goes on the root, so a call on a child covers the whole tree.
void Object::keep_across_scenes() { root().persistent_ = true; }

}  // namespace engine
