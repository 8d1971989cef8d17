// Camera rig following its parent boat from behind, level, with exponential smoothing.
#include <cmath>

#include "engine/packages/boat/boat.hpp"

namespace engine {

void CameraFollow::late_update() {
  Object* boat = object().parent();
  if (!boat) return;
  Vec3 heading = boat->forward();
  heading.y = 0.0f;
  if (glm::length(heading) < 1e-4f) return;
  heading = glm::normalize(heading);
  Vec3 side{heading.z, 0.0f, -heading.x};
  Vec3 target = boat->position();
  Vec3 desired = target + side * offset.x + Vec3(0.0f, offset.y, 0.0f) + heading * offset.z;
  Vec3 now = object().position();
  if (placed_) {
    float blend = 1.0f - std::exp(-follow_speed * time().delta_time);
    now += (desired - now) * blend;
  } else {
    now = desired;
    placed_ = true;
  }
  object().set_position(now);
  object().look_at(target + Vec3(0.0f, look_height, 0.0f));
}

}  // namespace engine
