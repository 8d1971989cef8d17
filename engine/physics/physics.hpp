#pragma once
// Physics: rigid bodies, colliders, trigger volumes and ray / sphere queries on Bullet, stepped
// at the world's fixed step. Owns no water, buoyancy or propulsion (the boat package does) and
// no contact reports other than trigger enter / exit.
//
// Sections: [Queries] [Physics service] [Colliders] [TriggerVolume] [RigidBody]
//
// How objects map to Bullet: the colliders on one object make one shape. With a RigidBody on
// the same object that shape moves as a body; without one it is a static (or kinematic, moved
// by its object's transform) shape. A TriggerVolume on the object turns the shape into a
// sensor: nothing bounces off it, and enter / exit reach the components of both objects after
// the physics step that saw the overlap begin or end (never from inside a Bullet callback).
// Pairs of two shapes without a RigidBody between them report nothing. Deactivating either
// side ends an overlap with an exit; an overlap with a destroyed object ends silently.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.hpp"

namespace engine {

class Physics;
class RigidBody;
namespace physics_detail {
struct Entry;
}

// ---------------------------------------------------------------------------------------
// [Queries]

// Which shapes a query sees. Empty tags means any tag; a shape is seen when the bit of its
// collider's layer is set in layers. Trigger volumes are skipped unless asked for.
struct QueryFilter {
  std::vector<std::string> tags;
  uint32_t layers = 0xffffffffu;
  bool include_triggers = false;
  const Object* ignore = nullptr;  // e.g. the shooter itself
};

struct RayHit {
  Object* object = nullptr;  // the object whose collider was hit
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

// ---------------------------------------------------------------------------------------
// [Physics service]

class Physics : public System, public Trackable {
 public:
  explicit Physics(World& world);
  ~Physics() override;

  // The world's physics, installed as a service on first use.
  static Physics& of(World& world);

  Vec3 gravity() const;
  void set_gravity(Vec3 gravity);

  // Nearest hit along the ray within max_distance (direction need not be normalised).
  std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float max_distance, const QueryFilter& filter = {});
  // Objects whose colliders touch the sphere, each once, in creation order.
  std::vector<Object*> overlap_sphere(Vec3 center, float radius, const QueryFilter& filter = {});

  // Objects currently inside a trigger volume on the given object, in creation order.
  std::vector<Object*> overlapping(const Object& trigger_object) const;

  void fixed_step(World& world) override;
  void object_destroyed(Object& object) override;

  // Called by the physics components when what an object contributes changes.
  void mark_dirty(Object& object);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------------------
// [Colliders]

enum class ShapeKind { Box, Sphere, Capsule, ConvexHull };

// A shape on its object, offset by center (local units). The object's world scale is read when
// the shape is built; call refresh() after changing a collider's fields while it is live.
class Collider : public Component {
 public:
  Vec3 center{0.0f};
  uint32_t layer = 0;  // 0..31, matched against QueryFilter::layers

  virtual ShapeKind kind() const = 0;
  void refresh();
  void on_enable() override;
  void on_disable() override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};  // full extents
  ShapeKind kind() const override { return ShapeKind::Box; }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeKind kind() const override { return ShapeKind::Sphere; }
};

// Upright capsule: height is the total length along local Y, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  ShapeKind kind() const override { return ShapeKind::Capsule; }
};

// The convex hull of the given local points (at least four, not all in one plane).
class ConvexHullCollider : public Collider {
 public:
  std::vector<Vec3> points;
  ShapeKind kind() const override { return ShapeKind::ConvexHull; }
};

// ---------------------------------------------------------------------------------------
// [TriggerVolume]

// Makes the colliders of its object a sensor volume (see the header comment).
class TriggerVolume : public Component {
 public:
  void on_enable() override;
  void on_disable() override;
};

// ---------------------------------------------------------------------------------------
// [RigidBody]

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// A dynamic body moved by Bullet; its object's transform follows it after every step. Moving
// the object by hand teleports the body (velocity kept). Drag slows velocity by the factor
// 1 / (1 + drag * dt) each step, so large values (20) stop a body quickly but never reverse it.
class RigidBody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angular_drag = 0.05f;
  bool use_gravity = true;
  bool is_kinematic = false;  // follows its object's transform, pushes others
  Vec3 center_of_mass{0.0f};  // local; read when the body is built

  // Forces are gathered and applied in the next physics step.
  void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
  void add_relative_force(Vec3 local_force, ForceMode mode = ForceMode::Force);
  void add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode = ForceMode::Force);
  void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);

  Vec3 velocity() const { return velocity_; }
  void set_velocity(Vec3 velocity);
  Vec3 angular_velocity() const { return angular_velocity_; }  // radians per second
  void set_angular_velocity(Vec3 angular_velocity);
  Vec3 world_center_of_mass() const;
  Vec3 point_velocity(Vec3 world_point) const;

  void on_enable() override;
  void on_disable() override;

 private:
  friend class Physics;
  friend struct physics_detail::Entry;
  Vec3 force_{0.0f}, torque_{0.0f};
  Vec3 impulse_{0.0f}, angular_impulse_{0.0f};
  Vec3 velocity_{0.0f}, angular_velocity_{0.0f};
  bool velocity_set_ = false;
  bool angular_velocity_set_ = false;
};

}  // namespace engine
