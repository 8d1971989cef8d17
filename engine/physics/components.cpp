// The physics components: plain data plus the gathered forces; Physics does the Bullet work.
#include "engine/physics/physics.hpp"

namespace engine {
namespace {

// Only queues the object. The rebuild waits for the next flush, so a collider and a body enabled
// together cost one rebuild.
void joined(Component& c) { Physics::of(c.world()).mark_dirty(c.object()); }
// Leaving never installs physics (the world may be shutting down).
void left(Component& c) {
  if (Physics* physics = c.world().service<Physics>()) physics->mark_dirty(c.object());
}

}  // namespace

// Call after changing a collider's shape: push_to_bullet watches a body's mass, kind and gravity
// flag, but no collider field.
void Collider::refresh() { joined(*this); }
void Collider::on_enable() { joined(*this); }
void Collider::on_disable() { left(*this); }

void TriggerVolume::on_enable() { joined(*this); }
void TriggerVolume::on_disable() { left(*this); }

void RigidBody::on_enable() { joined(*this); }
void RigidBody::on_disable() { left(*this); }

// Gathers until push_to_bullet hands the sums over and zeroes them. The mass-independent modes are
// multiplied by mass here because Bullet divides by it: at mass 2, an Acceleration of 5 adds 10 to
// force_.
void RigidBody::add_force(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: impulse_ += force * mass; break;
  }
}

void RigidBody::add_relative_force(Vec3 local_force, ForceMode mode) {
  add_force(object().rotation() * local_force, mode);
}

// The lever arm runs from the center of mass, so a push through that point adds no spin. A force
// (0,0,10) applied one unit along +X gives the torque (0,-10,0).
void RigidBody::add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode) {
  add_force(force, mode);
  add_torque(glm::cross(world_point - world_center_of_mass(), force), mode);
}

void RigidBody::add_torque(Vec3 torque, ForceMode mode) {
  // Acceleration-like modes scale by mass only, as a body-independent shortcut.
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: torque_ += torque * mass; break;
    case ForceMode::Impulse: angular_impulse_ += torque; break;
    case ForceMode::VelocityChange: angular_impulse_ += torque * mass; break;
  }
}

// push_to_bullet writes velocity_ to Bullet only while this flag is up, then lowers it.
void RigidBody::set_velocity(Vec3 velocity) {
  velocity_ = velocity;
  velocity_set_ = true;
}

void RigidBody::set_angular_velocity(Vec3 angular_velocity) {
  angular_velocity_ = angular_velocity;
  angular_velocity_set_ = true;
}

Vec3 RigidBody::world_center_of_mass() const { return object().position() + object().rotation() * center_of_mass; }

// Adds the spin's share at that point: turning at (0,2,0), a point 3 units along +X from the
// center of mass gains (0,0,-6).
Vec3 RigidBody::point_velocity(Vec3 world_point) const {
  return velocity_ + glm::cross(angular_velocity_, world_point - world_center_of_mass());
}

}  // namespace engine
