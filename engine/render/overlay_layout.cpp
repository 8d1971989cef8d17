// Where the floating overlays stand on the canvas: health bars above units and the arrows
// at the screen's edge towards threats out of view. Pure layout, shared by the renderer and
// the tests.
#include <cmath>

#include "engine/render/render.hpp"

namespace engine::render {

std::optional<HealthBarPlacement> place_health_bar(const HealthBar& bar, const Mat4& view_projection, Vec3 eye,
                                                   Vec2 canvas) {
  const Vec3 at = bar.object().position() + Vec3{0.0f, bar.height, 0.0f};
  if (glm::distance(at, eye) > bar.max_distance) return std::nullopt;
  const Vec4 clip = view_projection * Vec4(at, 1.0f);
  if (clip.w <= 0.01f) return std::nullopt;
  const Vec3 ndc = Vec3(clip) / clip.w;
  if (std::abs(ndc.x) > 1.1f || std::abs(ndc.y) > 1.1f) return std::nullopt;
  const float x = (ndc.x * 0.5f + 0.5f) * canvas.x, y = (0.5f - ndc.y * 0.5f) * canvas.y;
  const float w = bar.width, h = bar.thickness;
  HealthBarPlacement placement;
  placement.frame = {x - w * 0.5f - 1.0f, y - h * 0.5f - 1.0f, w + 2.0f, h + 2.0f};
  placement.fill = {x - w * 0.5f, y - h * 0.5f, w * bar.fraction(), h};
  return placement;
}

std::optional<EdgeArrow> place_edge_arrow(const Mat4& view_projection, Vec3 target, Vec2 canvas,
                                          const ui::ScreenRect& frame, float inset) {
  const Vec4 clip = view_projection * Vec4(target, 1.0f);
  const bool in_front = clip.w > 0.01f;
  if (in_front && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w) return std::nullopt;
  // The direction on screen: clip x and y keep their sides of the view even behind the
  // camera, where dividing by a negative w would mirror them. Canvas y grows down.
  Vec2 dir{clip.x * canvas.x * 0.5f, -clip.y * canvas.y * 0.5f};
  if (in_front) {
    const Vec2 centre_px{canvas.x * 0.5f, canvas.y * 0.5f};
    const Vec2 seen{(clip.x / clip.w * 0.5f + 0.5f) * canvas.x, (0.5f - clip.y / clip.w * 0.5f) * canvas.y};
    dir = seen - centre_px;
  }
  // Behind the camera the arrow keeps to the lower half, towards the stern, on its side.
  if (!in_front) dir.y = std::abs(dir.y) + std::abs(dir.x) * 0.5f;
  if (glm::length(dir) < 1e-4f) dir = {0.0f, 1.0f};
  const Vec2 centre = frame.center();
  const float half_w = std::max(frame.width * 0.5f - inset, 1.0f), half_h = std::max(frame.height * 0.5f - inset, 1.0f);
  const float t = std::min(std::abs(dir.x) > 1e-6f ? half_w / std::abs(dir.x) : 1e30f,
                           std::abs(dir.y) > 1e-6f ? half_h / std::abs(dir.y) : 1e30f);
  return EdgeArrow{centre + dir * t, std::atan2(dir.x, -dir.y)};
}

}  // namespace engine::render
