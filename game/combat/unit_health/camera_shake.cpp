#include "game/combat/unit_health/camera_shake.hpp"

void CameraShake::start() {
  if (!Instance) Instance = this;
  shake_random_ = world().new_random_stream("camera shake");
}

engine::Routine CameraShake::Shake(float duration, float magnitude) {
  // The routine belongs to the caller, so the rig may be gone when it resumes.
  engine::Handle<CameraShake> self(this);
  const engine::Vec3 rest = object().local_position();
  float elapsed = 0.0f;
  while (elapsed < duration) {
    if (self->cameraMotion) self->cameraMotion->set_enabled(false);
    engine::Random& random = self->shake_random_;
    const float x = random.range(-1.0f, 1.0f) * magnitude;
    const float y = random.range(-1.0f, 1.0f) * magnitude;
    // Around where the rig stands behind the boat, so the view jitters instead of jumping.
    self->object().set_local_position({rest.x + x, rest.y + y, rest.z});
    elapsed += self->time().delta_time;
    co_await engine::next_frame();
    if (!self) co_return;
  }
  self->object().set_local_position(rest);
  if (self->cameraMotion) self->cameraMotion->set_enabled(true);
}
