#pragma once
// Objects: named, tagged nodes of a scene with a transform, children and components.
// Destroying is deferred to the end of the frame; handles to a destroyed object read empty.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/tag.hpp"
#include "engine/core/type_id.hpp"

namespace engine {

class World;

class Object : public Trackable {
 public:
  Object(World& world, std::string name, uint64_t id);
  ~Object() override;

  World& world() const { return *world_; }
  uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_name(tag_); }
  TagId tag_id() const { return tag_; }
  void set_tag(std::string_view tag);
  bool compare_tag(std::string_view tag) const { return tag_name(tag_) == tag; }
  bool compare_tag(TagId tag) const { return tag_ == tag; }

  // Activation: active_self is the object's own flag; it is active in the hierarchy only
  // when it and every ancestor are active.
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const;
  void set_active(bool active);

  // Hierarchy. Reparenting keeps the world pose unless keep_world_pose is false.
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  void set_parent(Object* parent, bool keep_world_pose = true);
  Object& root();
  // Child by name or by a path of names ("A/B/C") below this object.
  Object* find_child(std::string_view path) const;
  // Names from the root down, joined with '/'.
  std::string path() const;

  // Transform, local (relative to the parent) and world. The world transform is kept
  // once worked out and worked out again only after this object or an ancestor moved;
  // the world position alone is worked out when only it is asked for.
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    moved();
  }
  void set_local_rotation(Quat r) {
    local_rotation_ = glm::normalize(r);
    moved();
  }
  // For a rotation already of unit length (worked out normalised elsewhere), kept as it is.
  void set_local_unit_rotation(Quat unit) {
    local_rotation_ = unit;
    moved();
  }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    scaled_ = s != Vec3{1.0f};
    moved();
  }
  // A root's world pose is its local one: read as it stands, never worked out.
  Vec3 position() const {
    if (!parent_) return local_position_;
    if (position_stale_) refresh_position();
    return world_transform_.position;
  }
  Quat rotation() const { return parent_ ? world_pose().rotation : local_rotation_; }
  // Whether this object or an ancestor is scaled: its world pose is more than a turn and a move.
  bool scaled_in_world() const { return parent_ ? !world_pose().unscaled : scaled_; }
  void set_position(Vec3 world_position);
  void set_rotation(Quat world_rotation);
  Mat4 local_to_world() const;
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 transform_point(Vec3 local_point) const {
    const WorldTransform& w = world_pose();
    return w.unscaled ? w.position + w.rotation * local_point : w.linear * local_point + w.position;
  }
  Vec3 inverse_transform_point(Vec3 world_point) const;
  void look_at(Vec3 world_target, Vec3 world_up = {0, 1, 0});

  // Components.
  template <class T, class... Args>
  T& add_component(Args&&... args);
  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_component_in_parent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Typed message: calls (receiver.*method)(args...) on every live component of this
  // object that implements Interface; silently nothing when none does.
  template <class Interface, class... Params, class... Args>
  void send(void (Interface::*method)(Params...), Args&&... args);

  void destroy(float delay_seconds = 0.0f);
  bool is_destroyed() const { return destroyed_; }
  // Keeps this object's root alive across scene loads.
  void keep_across_scenes();
  bool kept_across_scenes() const { return persistent_; }

 private:
  friend class World;
  Component& attach(std::unique_ptr<Component> component, uint32_t type, int execution_order, uint8_t hooks);
  // The component as a T (a class it derives from, or an interface it implements), or null.
  template <class T>
  static T* as(Component* component);

  // Where the object stands in the world: position and rotation as position() and
  // rotation() give them. Local points map by position + rotation * point while neither
  // the object nor an ancestor is scaled (the usual case); otherwise by the affine map
  // linear * point + position (every ancestor's rotation and scale).
  struct WorldTransform {
    Vec3 position{0.0f};
    Quat rotation{kIdentityRotation};
    bool unscaled = true;
    glm::mat3 linear{1.0f};  // only when scaled
  };
  const WorldTransform& world_pose() const {
    if (world_stale_) refresh_world();
    return world_transform_;
  }
  void refresh_world() const;
  void refresh_position() const;
  // Marks this object's world transform and its descendants' as out of date. Working out
  // a child's transform works out its parent's whole one first, so a parent whose whole
  // transform is stale has stale descendants only, and the walk stops there.
  void moved() {
    if (!world_stale_ || !position_stale_) mark_stale();
  }
  void mark_stale();

  // What a frame reads and writes first, in the object's first two cache lines: the
  // hierarchy, the flags, the local and the world pose.
  Object* parent_ = nullptr;
  World* world_;
  TagId tag_ = kUntaggedId;
  bool active_self_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  bool scaled_ = false;                 // local_scale_ is not (1, 1, 1)
  mutable bool world_stale_ = true;     // the whole world transform
  mutable bool position_stale_ = true;  // its position
  Vec3 local_position_{0.0f};
  Quat local_rotation_{kIdentityRotation};
  std::vector<Object*> children_;
  mutable WorldTransform world_transform_;
  Vec3 local_scale_{1.0f};
  uint64_t id_;
  std::string name_;
  std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
template <class T>
constexpr int execution_order_of() {
  if constexpr (requires { T::execution_order; })
    return T::execution_order;
  else
    return 0;
}
// A class overrides a hook when &T::hook no longer names Component's own member.
template <class T>
constexpr uint8_t hooks_of() {
  uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) hooks |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>) hooks |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>) hooks |= kHookFixedUpdate;
  return hooks;
}
}  // namespace detail

template <class T, class... Args>
T& Object::add_component(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  attach(std::move(component), detail::type_id<T>(), detail::execution_order_of<T>(), detail::hooks_of<T>());
  return ref;
}

template <class T>
T* Object::as(Component* component) {
  int32_t& offset = detail::cast_entry(detail::type_id<T>(), component->type_id_);
  if (offset == detail::kCastUnknown) {
    T* cast = dynamic_cast<T*>(component);
    offset = cast ? int32_t(reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component)) : detail::kCastNone;
    return cast;
  }
  if (offset == detail::kCastNone) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
}

template <class T>
T* Object::get_component() const {
  for (auto& c : components_)
    if (!c->is_destroyed())
      if (auto* t = as<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_components() const {
  std::vector<T*> found;
  for (auto& c : components_)
    if (!c->is_destroyed())
      if (auto* t = as<T>(c.get())) found.push_back(t);
  return found;
}

template <class T>
T* Object::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy()) return nullptr;
  if (T* own = get_component<T>()) return own;
  for (Object* child : children_)
    if (T* found = child->get_component_in_children<T>(include_inactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_components_in_children(bool include_inactive) const {
  std::vector<T*> found;
  if (!include_inactive && !active_in_hierarchy()) return found;
  found = get_components<T>();
  for (Object* child : children_) {
    auto more = child->get_components_in_children<T>(include_inactive);
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

template <class T>
T* Object::get_component_in_parent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* found = o->get_component<T>()) return found;
  return nullptr;
}

template <class Interface, class... Params, class... Args>
void Object::send(void (Interface::*method)(Params...), Args&&... args) {
  // Index loop: a receiver may add components while handling the message.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->is_destroyed()) continue;
    if (auto* receiver = as<Interface>(c)) (receiver->*method)(args...);
  }
}

}  // namespace engine
