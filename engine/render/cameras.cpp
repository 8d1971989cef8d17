#include <cmath>

#include "engine/render/render.hpp"

namespace engine::render {

namespace {
float yaw_of(const Quat& rotation) {
  Vec3 f = rotation * Vec3{0, 0, 1};
  return std::atan2(f.x, f.z);
}
}  // namespace

void FollowCamera::late_update() {
  Object* followed = target ? target.get() : object().parent();
  if (!followed) return;
  Object& rig = object();
  rig.set_position(followed->position());
  // Turn after the target's heading only (never its roll or pitch), easing when smoothing.
  const float wanted = yaw_of(followed->rotation());
  const float current = yaw_of(rig.rotation());
  float turn = std::remainder(wanted - current, 6.2831853f);
  if (turn_smoothing > 0.0f) turn *= std::min(1.0f, turn_smoothing * time().delta_time);
  rig.set_rotation(glm::angleAxis(current + turn, Vec3{0, 1, 0}));
}

Object& make_follow_rig(Object& boat, float distance, float height, float look_ahead) {
  World& world = boat.world();
  Object& rig = world.create("CameraRig", &boat);
  rig.add_component<FollowCamera>();
  Object& eye = world.create("Camera", &rig);
  eye.add_component<Camera>();
  eye.set_local_position({0, height, -distance});
  const Vec3 look = Vec3{0, 2.0f, look_ahead} - eye.local_position();
  eye.set_local_rotation(glm::quatLookAtLH(glm::normalize(look), Vec3{0, 1, 0}));
  return rig;
}

void orbit_about(Object& object, Vec3 pivot, float degrees) {
  const Quat turn = glm::angleAxis(glm::radians(degrees), Vec3{0, 1, 0});
  object.set_position(pivot + turn * (object.position() - pivot));
  object.set_rotation(turn * object.rotation());
}

}  // namespace engine::render
