// Buoyancy: spring-like lift at sample points, damped bobbing and hull water resistance.
#include <algorithm>
#include <cmath>

#include "engine/packages/boat/boat.hpp"

namespace engine {

// Each physics step turns the depth of the sample points into upward spring forces on the body
// found at start, then slows the hull by the share of points submerged. Without a dynamic body,
// points, water or a positive draft, the step ends with that share at 0. Lift comes first because
// the drag uses its count.
void Buoyancy::start() { body_ = object().get_component_in_parent<RigidBody>(); }

void Buoyancy::fixed_update() {
  RigidBody* body = body_.get();
  submerged_ = 0.0f;
  if (!body || points.empty() || body->is_kinematic || !(draft > 0.0f)) return;
  const WaterSurface* water = find_water(world());
  if (!water) return;

  const float n = float(points.size());
  const float g = std::abs(Physics::of(world()).gravity().y);
  const float point_mass = body->mass / n;
  // At depth `draft` a point's lift equals its share of the weight: 1000 kg on 4 points, g 10 and
  // draft 0.5 give 5000 N/m, so 2500 N each.
  const float stiffness = point_mass * g / draft;
  const float damping = damping_ratio * 2.0f * std::sqrt(stiffness * point_mass);
  int under = 0;
  for (Vec3 local : points) {
    Vec3 p = object().transform_point(local);
    float depth = water->water_height(p.x, p.z) - p.y;
    if (depth <= 0.0f) continue;
    ++under;
    float lift = stiffness * std::min(depth, max_depth) - damping * body->point_velocity(p).y;
    body->add_force_at_position({0.0f, lift, 0.0f}, p);
  }
  submerged_ = float(under) / n;
  if (under == 0) return;

  // Water resistance in the hull's heading frame, level with the surface.
  const Object& hull = body->object();
  Vec3 forward = hull.forward();
  forward.y = 0.0f;
  if (glm::length(forward) < 1e-4f) return;
  forward = glm::normalize(forward);
  Vec3 side{forward.z, 0.0f, -forward.x};
  Vec3 v = body->velocity();
  Vec3 resist = -(forward * glm::dot(v, forward) * forward_drag + side * glm::dot(v, side) * side_drag);
  body->add_force(resist * body->mass * submerged_);
}

}  // namespace engine
