/*
 * Turns the camera's object about vehicleRoot each frame, then sets its distance from it again.
 * The smoothed step x carries over between frames, so dragging and idle turning blend into each
 * other.
 */
#include "game/menu/selection_cam_movemoment.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"

namespace {
float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }
// The stage is laid out for this shape and wider; on a narrower screen the camera stands
// back so the boat keeps clear of the ratings and the browse arrows.
constexpr float kWidestFramedAspect = 16.0f / 9.0f;
}  // namespace

void SelectionCamMovemoment::update() {
  const float dt = time().delta_time;
  auto* camera = object().get_component<engine::render::Camera>();
  const auto& fingers = engine::Pointers::of(world()).fingers();
  const bool dragging = fingers.size() == 1 && !engine::Pointers::of(world()).is_over_interface(world(), fingers[0]);
  if (dragging) {
    const engine::Finger& finger = fingers[0];
    // A finger held still leaves x alone, so the camera goes on turning at its last step.
    if (finger.delta.x != 0.0f || finger.delta.y != 0.0f) {
      // With the default speed of 5 a drag heads for at most 10 degrees a frame, against 0.1 when
      // idle.
      x = Lerp(x, std::clamp(finger.delta.x, -2.0f, 2.0f) * cameraRotateSpeed, dt * 3.0f);
      if (camera) camera->field_of_view = Lerp(std::clamp(camera->field_of_view, 50.0f, 60.0f), 50.0f, dt);
    }
  } else {
    x = Lerp(x, cameraRotateSpeed * 0.02f, dt * 3.0f);
    if (camera) camera->field_of_view = Lerp(camera->field_of_view, 60.0f, dt);
  }
  if (!vehicleRoot) return;
  const engine::Vec3 pivot = vehicleRoot->position();
  engine::render::orbit_about(object(), pivot, x);
  // Measured once, before the standing back below; measuring every frame would multiply that
  // factor in again each time.
  if (distance_ == 0.0f) distance_ = glm::length(object().position() - pivot);
  const engine::Vec2 canvas = engine::ui::canvas_size(world());
  // A 4:3 canvas gives 16/9 * 3/4, about 1.33 times the distance; 16:9 and wider give 1.
  const float back = std::max(1.0f, kWidestFramedAspect * canvas.y / canvas.x);
  if (const engine::Vec3 away = object().position() - pivot; glm::length(away) > 1e-3f)
    object().set_position(pivot + glm::normalize(away) * distance_ * back);
}
