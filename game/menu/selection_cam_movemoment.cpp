/*
 * Each frame eases the orbit step x and the field of view toward a target, then turns the object
 * about vehicleRoot by x. The targets depend on whether exactly one finger is down outside the
 * interface.
 */
#include "game/menu/selection_cam_movemoment.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/render/render.hpp"

namespace {
// Clamping t makes a long frame land on the target instead of overshooting it.
float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void SelectionCamMovemoment::update() {
  const float dt = time().delta_time;
  auto* camera = object().get_component<engine::render::Camera>();
  const auto& fingers = engine::Pointers::of(world()).fingers();
  const bool dragging = fingers.size() == 1 && !engine::Pointers::of(world()).is_over_interface(world(), fingers[0]);
  if (dragging) {
    const engine::Finger& finger = fingers[0];
    // A finger held still changes neither value, so the orbit keeps its last step.
    if (finger.delta.x != 0.0f || finger.delta.y != 0.0f) {
      // At the default speed of 5 the target lies between -10 and 10; with dt at 1/60, x covers 5
      // percent of the gap.
      x = Lerp(x, std::clamp(finger.delta.x, -2.0f, 2.0f) * cameraRotateSpeed, dt * 3.0f);
      if (camera) camera->field_of_view = Lerp(std::clamp(camera->field_of_view, 50.0f, 60.0f), 50.0f, dt);
    }
  } else {
    x = Lerp(x, cameraRotateSpeed * 0.02f, dt * 3.0f);
    if (camera) camera->field_of_view = Lerp(camera->field_of_view, 60.0f, dt);
  }
  if (vehicleRoot) engine::render::orbit_about(object(), vehicleRoot->position(), x);
}
