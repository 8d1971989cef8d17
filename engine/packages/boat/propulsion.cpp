// Engines, rudders and thrusters: each pushes the hull at its own position while under water.
#include <algorithm>

#include "engine/packages/boat/boat.hpp"

namespace engine {
namespace {

// Each part reads its command, checks that its own position is under water and pushes the hull
// there. The command scales the part's force and its sign picks the direction. Without a water
// surface the check is false, so nothing pushes.
bool under_water(const WaterSurface* water, Vec3 p) { return water && p.y < water->water_height(p.x, p.z); }

}  // namespace

float BoatEngine::read_command(ThrottleMapping mapping, ShipInput& input) {
  if (mapping == ThrottleMapping::Throttle) return input.get(HelmValue::Throttle);
  HelmValue own = mapping == ThrottleMapping::LeftThrottle ? HelmValue::LeftThrottle : HelmValue::RightThrottle;
  float throttle = input.get(HelmValue::Throttle);
  // Throttle 0.6 with left 0.3 returns 0.6 and zeroes left, so the old side value does not come
  // back when the throttle returns to 0.
  if (throttle != 0.0f) {
    input.set(own, 0.0f);
    return throttle;
  }
  return input.get(own);
}

void BoatEngine::drive(ShipInput& input, RigidBody& body, const WaterSurface* water) {
  command_ = read_command(mapping, input);
  Vec3 p = object().position();
  pushing_ = under_water(water, p);
  if (!pushing_ || command_ == 0.0f) return;
  // A command of -0.5 with the default settings gives -2500 N.
  float thrust = command_ * max_thrust * (command_ < 0.0f ? reverse_ratio : 1.0f);
  body.add_force_at_position(object().forward() * thrust, p);
}

void Rudder::drive(ShipInput& input, RigidBody& body, const WaterSurface* water) {
  Vec3 p = object().position();
  float rudder = input.get(HelmValue::Rudder);
  if (rudder == 0.0f || !under_water(water, p) || !(full_effect_speed > 0.0f)) return;
  const Object& hull = body.object();
  float speed = glm::dot(body.velocity(), hull.forward());
  // At 2 m/s of 4 the push is halved; moving astern makes it negative, so the same rudder turns
  // the hull the other way.
  float effect = std::clamp(speed / full_effect_speed, -1.0f, 1.0f);
  // Pushing the stern to the left swings the bow to the right.
  body.add_force_at_position(-hull.right() * (rudder * turn_force * effect), p);
}

void Thruster::drive(ShipInput& input, RigidBody& body, const WaterSurface* water) {
  Vec3 p = object().position();
  float value = input.get(side == ThrusterSide::Bow ? HelmValue::BowThruster : HelmValue::SternThruster);
  if (value == 0.0f || !under_water(water, p)) return;
  body.add_force_at_position(body.object().right() * (value * force), p);
}

}  // namespace engine
