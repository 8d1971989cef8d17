/*
 * Builds left-handed view and projection matrices from an object's pose and camera settings, and
 * swings objects about a vertical axis.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/render.hpp"

namespace engine::render {

Mat4 camera_view(Vec3 eye, Vec3 forward, Vec3 up) { return glm::lookAtLH(eye, eye + glm::normalize(forward), up); }

Mat4 camera_projection(float field_of_view, float aspect, float near_plane, float far_plane) {
  // The clamp keeps the half angle's tangent finite and above zero; depth maps to OpenGL's -1..1.
  return glm::perspectiveLH_NO(glm::radians(std::clamp(field_of_view, 1.0f, 170.0f)), aspect, near_plane, far_plane);
}

Mat4 camera_view_projection(const Object& object, const Camera& camera, float aspect) {
  return camera_projection(camera.field_of_view, aspect, camera.near_plane, camera.far_plane) *
         camera_view(object.position(), object.forward(), object.up());
}

void orbit_about(Object& object, Vec3 pivot, float degrees) {
  const Quat turn = glm::angleAxis(glm::radians(degrees), Vec3{0, 1, 0});
  // One turn applies to offset and rotation alike, so the object keeps its distance and its side
  // towards the pivot.
  object.set_position(pivot + turn * (object.position() - pivot));
  object.set_rotation(turn * object.rotation());
}

}  // namespace engine::render
