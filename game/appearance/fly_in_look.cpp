/*
 * Moves only the draw offset of the renderers, not the object itself. The offset starts behind and
 * above, shrinks to zero, then grows ahead and upward before the lifetime ends.
 */
#include "game/appearance/fly_in_look.hpp"

#include <algorithm>

namespace {
float ramp(float t) { return std::clamp(t, 0.0f, 1.0f); }
}  // namespace

engine::Vec3 FlyInLook::Offset(float age, engine::Vec3 forward) const {
  // Flattened to the horizontal; a nearly vertical direction falls back to +Z, as normalizing a
  // zero vector would fail.
  forward.y = 0.0f;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : engine::Vec3{0.0f, 0.0f, 1.0f};
  const engine::Vec3 up{0.0f, 1.0f, 0.0f};
  // Square easing: it comes in fast and levels out onto the path, then pulls up ever harder.
  const float still_in = inSeconds > 0.0f ? 1.0f - ramp(age / inSeconds) : 0.0f;
  // With lifetime 5 and outSeconds 1, age 4.5 gives 0.5, squared to a quarter of the exit offset.
  const float gone = outSeconds > 0.0f ? ramp((age - (lifetime - outSeconds)) / outSeconds) : 0.0f;
  return (-forward * distance + up * height) * (still_in * still_in) +
         (forward * distance * 0.5f + up * height) * (gone * gone);
}

void FlyInLook::start() {
  if (renderers.empty())
    for (auto* renderer : object().get_components_in_children<engine::render::MeshRenderer>())
      renderers.emplace_back(renderer);
  update();
}

void FlyInLook::update() {
  age_ += time().delta_time;
  const engine::Vec3 offset = Offset(age_, object().forward());
  for (auto& renderer : renderers)
    if (renderer) renderer->draw_offset = offset;
}
