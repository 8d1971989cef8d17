// Where the floating overlays stand on the canvas: health bars above units and the arrows
// at the screen's edge towards threats out of view. Pure layout, shared by the renderer and
// the tests.
#include <algorithm>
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
  // The same share of the screen's height on every shape (the canvas is taller than 720 on
  // narrow screens).
  const float scale = canvas.y / ui::kReferenceSize.y;
  const float w = bar.width * scale, h = bar.thickness * scale;
  HealthBarPlacement placement;
  placement.frame = {x - w * 0.5f - 1.0f, y - h * 0.5f - 1.0f, w + 2.0f, h + 2.0f};
  placement.fill = {x - w * 0.5f, y - h * 0.5f, w * bar.fraction(), h};
  placement.color = bar.fraction() < 0.3f ? Color{0.9f, 0.2f, 0.15f, 1.0f} : bar.fill;
  placement.distance = glm::distance(at, eye);
  return placement;
}

namespace {

ui::ScreenRect grown(const ui::ScreenRect& r, float by) {
  return {r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by};
}

// The edge the arrows run along, as a loop walked clockwise from the top left corner.
struct EdgeLoop {
  ui::ScreenRect r;
  float length() const { return 2.0f * (r.width + r.height); }
  Vec2 at(float s) const {
    s = std::fmod(std::fmod(s, length()) + length(), length());
    if (s < r.width) return {r.x + s, r.y};
    if ((s -= r.width) < r.height) return {r.x + r.width, r.y + s};
    if ((s -= r.height) < r.width) return {r.x + r.width - s, r.y + r.height};
    return {r.x, r.y + r.height - (s - r.width)};
  }
  // How far along the loop a point on it lies.
  float along(Vec2 p) const {
    const float top = std::abs(p.y - r.y), right = std::abs(p.x - r.x - r.width);
    const float bottom = std::abs(p.y - r.y - r.height), left = std::abs(p.x - r.x);
    const float nearest = std::min({top, right, bottom, left});
    if (nearest == top) return p.x - r.x;
    if (nearest == right) return r.width + (p.y - r.y);
    if (nearest == bottom) return r.width + r.height + (r.x + r.width - p.x);
    return 2.0f * r.width + r.height + (r.y + r.height - p.y);
  }
};

bool blocked(Vec2 p, Vec2 centre, std::span<const ui::ScreenRect> keep_clear, float clearance) {
  for (const ui::ScreenRect& rect : keep_clear) {
    const ui::ScreenRect zone = grown(rect, clearance);
    // Something over the middle of the screen is a panel, not a control to keep the edge clear of.
    if (zone.contains(p) && !zone.contains(centre)) return true;
  }
  return false;
}

// Slides `p` along the edge to the nearest place `clearance` clear of every rect; it stays where
// it is when the whole edge is covered.
Vec2 slid_clear(const EdgeLoop& edge, Vec2 p, Vec2 centre, std::span<const ui::ScreenRect> keep_clear,
                float clearance) {
  if (!blocked(p, centre, keep_clear, clearance)) return p;
  constexpr float kStep = 2.0f;
  const float from = edge.along(p);
  for (float d = kStep; d < edge.length() * 0.5f; d += kStep)
    for (float s : {from + d, from - d})
      if (const Vec2 q = edge.at(s); !blocked(q, centre, keep_clear, clearance)) return q;
  return p;
}

}  // namespace

std::optional<EdgeArrow> place_edge_arrow(const Mat4& view_projection, Vec3 target, Vec2 canvas,
                                          const ui::ScreenRect& frame, float inset,
                                          std::span<const ui::ScreenRect> keep_clear) {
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
  const EdgeLoop edge{{centre.x - half_w, centre.y - half_h, 2.0f * half_w, 2.0f * half_h}};
  return EdgeArrow{slid_clear(edge, centre + dir * t, centre, keep_clear, inset), std::atan2(dir.x, -dir.y)};
}

std::vector<HealthBarPlacement> health_bars_in_view(const World& world, const Mat4& view_projection, Vec3 eye,
                                                    Vec2 canvas) {
  std::vector<HealthBarPlacement> bars;
  if (!unit_overlays_shown(world)) return bars;
  for (const auto* bar : world.find_components<HealthBar>())
    if (bar->enabled())
      if (auto placed = place_health_bar(*bar, view_projection, eye, canvas)) bars.push_back(*placed);
  stack_health_bars(bars);
  return bars;
}

std::vector<RangeChevron> range_chevrons_in_view(const World& world, const Mat4& view_projection, Vec3 eye,
                                                 Vec2 canvas) {
  std::vector<RangeChevron> chevrons;
  if (!unit_overlays_shown(world)) return chevrons;
  const float scale = canvas.y / ui::kReferenceSize.y;
  for (const auto* marker : world.find_components<RangeMarker>()) {
    if (!marker->enabled() || !marker->object().active_in_hierarchy()) continue;
    const Vec3 at = marker->object().position() + Vec3{0.0f, marker->height, 0.0f};
    const float distance = glm::distance(at, eye);
    if (distance < marker->near || distance > marker->far) continue;
    const Vec4 clip = view_projection * Vec4(at, 1.0f);
    if (clip.w <= 0.01f) continue;
    const Vec3 ndc = Vec3(clip) / clip.w;
    if (std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f) continue;
    const float size = marker->size * scale;
    chevrons.push_back(
        {{(ndc.x * 0.5f + 0.5f) * canvas.x, (0.5f - ndc.y * 0.5f) * canvas.y - marker->clearance * scale},
         size,
         marker->color});
  }
  return chevrons;
}

void stack_health_bars(std::vector<HealthBarPlacement>& bars) {
  constexpr float kGap = 2.0f;
  // The nearest keep their place; a farther bar that would cover one moves up above it, so
  // enemies in a line show a column of bars that each read.
  std::stable_sort(bars.begin(), bars.end(),
                   [](const HealthBarPlacement& a, const HealthBarPlacement& b) { return a.distance < b.distance; });
  auto overlaps = [](const ui::ScreenRect& a, const ui::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  for (size_t i = 1; i < bars.size(); ++i) {
    for (bool moved = true; moved;) {
      moved = false;
      for (size_t j = 0; j < i; ++j)
        if (overlaps(bars[i].frame, bars[j].frame)) {
          const float up = bars[i].frame.y + bars[i].frame.height - bars[j].frame.y + kGap;
          bars[i].frame.y -= up;
          bars[i].fill.y -= up;
          moved = true;
        }
    }
  }
}

std::vector<ThreatArrow> threat_arrows_in_view(const World& world, const Mat4& view_projection, Vec3 eye, Vec2 canvas) {
  // Far enough from the edges and the controls for the drawn arrow, turned any way, to stay clear.
  constexpr float kInset = 34.0f;
  std::vector<ThreatArrow> arrows;
  if (!unit_overlays_shown(world)) return arrows;
  std::optional<std::vector<ui::ScreenRect>> keep_clear;
  for (const auto* marker : world.find_components<ThreatMarker>()) {
    if (!marker->enabled() || glm::distance(marker->object().position(), eye) > marker->range) continue;
    if (!keep_clear) {
      keep_clear = ui::touch_areas(world);
      for (const auto* map : world.find_components<MinimapController>())
        if (map->enabled()) keep_clear->push_back(map->rect());
    }
    const auto arrow = place_edge_arrow(view_projection, marker->object().position(), canvas, ui::safe_area(world),
                                        kInset, *keep_clear);
    if (arrow) arrows.push_back({*arrow, marker->color});
  }
  return arrows;
}

}  // namespace engine::render
