/*
 * Works out where interface elements lie on the canvas and which of them a point touches.
 * set_canvas_for_window stores the screen's shape as a service in the World, and the sizes, the
 * safe area and every rectangle derive from it. compute_rect climbs to the root and resolves each
 * parent before its child, with nothing cached, so a changed shape or Rect shows at the next call.
 * Touch queries flatten the active canvases into draw order and test those elements. Points and
 * rectangles are in canvas units until to_window_pixels converts them.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui/ui.hpp"

namespace engine::ui {

namespace {
constexpr float kWideScreen = 2.0f;  // wider than this has a notch to keep clear
constexpr float kSafeInset = 44.0f;  // reference pixels at each side

// Until set_canvas_for_window has run, callers get a default ScreenShape.
const ScreenShape& shape_of(const World& world) {
  static const ScreenShape kReference;
  const auto* shape = world.service<ScreenShape>();
  return shape ? *shape : kReference;
}
}  // namespace

Vec2 canvas_size(const World& world) { return shape_of(world).canvas; }

Vec2 window_size(const World& world) { return shape_of(world).window; }

// A window without area is ignored, which keeps the last good shape and avoids dividing by zero.
void set_canvas_for_window(World& world, int width, int height) {
  if (width <= 0 || height <= 0) return;
  auto* shape = world.service<ScreenShape>();
  if (!shape) shape = &world.emplace_service<ScreenShape>();
  shape->window = {float(width), float(height)};
  const float aspect = float(width) / float(height);
  // One side keeps its reference length and the other grows, so the canvas is never smaller than
  // the reference. If that were 1600 by 900, a 2000 by 1000 window would give 1800 by 900, and a
  // square one 1600 by 1600.
  if (aspect >= kReferenceSize.x / kReferenceSize.y)
    shape->canvas = {std::round(kReferenceSize.y * aspect), kReferenceSize.y};
  else
    shape->canvas = {kReferenceSize.x, std::round(kReferenceSize.x / aspect)};
}

ScreenRect to_window_pixels(const World& world, const ScreenRect& r) {
  const ScreenShape& shape = shape_of(world);
  // The canvas side was rounded, so the two scales can differ slightly and each axis needs its
  // own.
  const float sx = shape.window.x / shape.canvas.x, sy = shape.window.y / shape.canvas.y;
  return {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
}

ScreenRect safe_area(const World& world) {
  const Vec2 canvas = canvas_size(world);
  // A 2400 by 1080 canvas has a ratio of 2.22, so the area starts at 44 and is 2312 wide. At
  // exactly 2.0 there is no inset.
  const float inset = canvas.x / canvas.y > kWideScreen ? kSafeInset : 0.0f;
  return {inset, 0.0f, canvas.x - 2.0f * inset, canvas.y};
}

ScreenRect compute_rect(const Object& element) {
  const Vec2 canvas = canvas_size(element.world());
  const Object* parent = element.parent();
  const Rect* rect = element.get_component<Rect>();
  if (element.get_component<Canvas>() || !rect) {
    // A canvas fills the reference screen; an element without a Rect takes its parent's.
    if (element.get_component<Canvas>() || !parent) return {0, 0, canvas.x, canvas.y};
    return compute_rect(*parent);
  }
  ScreenRect outer = parent ? compute_rect(*parent) : ScreenRect{0, 0, canvas.x, canvas.y};
  const Rect* parent_rect = parent ? parent->get_component<Rect>() : nullptr;
  // Only the horizontal extent changes here; top and height still come from the parent.
  // full_screen wins over the safe area.
  if (rect->full_screen) {
    outer.x = 0.0f;
    outer.width = canvas.x;
  } else if (rect->safe_area || (parent_rect && parent_rect->safe_content)) {
    const ScreenRect safe = safe_area(element.world());
    // Overlap of the parent's span and the safe span. Without the clamp below, a parent wholly
    // outside would give a negative width.
    const float left = std::max(outer.x, safe.x), right = std::min(outer.x + outer.width, safe.x + safe.width);
    outer.x = left;
    outer.width = std::max(0.0f, right - left);
  }
  float left = outer.x + outer.width * rect->anchor_min.x;
  float right = outer.x + outer.width * rect->anchor_max.x;
  float top = outer.y + outer.height * rect->anchor_min.y;
  float bottom = outer.y + outer.height * rect->anchor_max.y;
  // size is added to the distance between the anchors. In an outer width of 1000, anchors 0 and 1
  // with size -40 give 960; with pivot 0.5 and no offset, x is 500 - 480 = 20. With both anchors
  // at 0.5 and size 200, x is 500 - 100 = 400.
  float width = (right - left) + rect->size.x;
  float height = (bottom - top) + rect->size.y;
  // The pivot sits at the anchor centre plus the offset.
  float anchor_x = left + (right - left) * rect->pivot.x;
  float anchor_y = top + (bottom - top) * rect->pivot.y;
  float x = anchor_x + rect->position.x - width * rect->pivot.x;
  float y = anchor_y + rect->position.y - height * rect->pivot.y;
  return {x, y, width, height};
}

// Texture corners that fill the rect without distortion by cropping the picture evenly. A 200 by
// 100 picture in a square rect keeps half its width, u from 0.25 to 0.75. An empty size gives the
// whole picture.
std::pair<Vec2, Vec2> cover_uv(Vec2 picture_size, Vec2 rect_size) {
  if (picture_size.x <= 0 || picture_size.y <= 0 || rect_size.x <= 0 || rect_size.y <= 0) return {{0, 0}, {1, 1}};
  const float picture = picture_size.x / picture_size.y, rect = rect_size.x / rect_size.y;
  if (rect > picture) {  // wider than the picture: its top and bottom are cut
    const float keep = picture / rect;
    return {{0.0f, (1.0f - keep) * 0.5f}, {1.0f, (1.0f + keep) * 0.5f}};
  }
  const float keep = rect / picture;
  return {{(1.0f - keep) * 0.5f, 0.0f}, {(1.0f + keep) * 0.5f, 1.0f}};
}

namespace {

// Parents come before their children, so children draw on top. An inactive or destroyed element
// drops its whole subtree.
void collect(Object& element, std::vector<Object*>& out) {
  if (!element.active_self() || element.is_destroyed()) return;
  out.push_back(&element);
  for (Object* child : element.children()) collect(*child, out);
}

// A fully transparent Panel lets touches through, while an Image counts whatever its colour, as
// long as raycast_target is set.
bool takes_touches(const Object& element) {
  if (auto* button = element.get_component<Button>(); button && button->enabled()) return true;
  if (auto* slider = element.get_component<Slider>(); slider && slider->enabled()) return true;
  if (auto* image = element.get_component<Image>(); image && image->enabled() && image->raycast_target) return true;
  if (auto* panel = element.get_component<Panel>(); panel && panel->enabled() && panel->color.a > 0.0f) return true;
  return false;
}

}  // namespace

std::vector<Object*> elements_in_draw_order(const World& world) {
  std::vector<Canvas*> canvases;
  for (auto& o : world.objects())
    if (!o->is_destroyed() && o->active_in_hierarchy())
      if (auto* canvas = o->get_component<Canvas>()) canvases.push_back(canvas);
  // The stable sort keeps canvases of equal sort_order in the order the world lists them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  std::vector<Object*> out;
  for (Canvas* canvas : canvases) collect(canvas->object(), out);
  return out;
}

// Walks the draw order backwards, so the element drawn last, on top, wins.
Object* hit_test(const World& world, Vec2 reference_point) {
  auto elements = elements_in_draw_order(world);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (takes_touches(**it) && compute_rect(**it).contains(reference_point)) return *it;
  return nullptr;
}

bool is_over_interface(const World& world, Vec2 reference_point) { return hit_test(world, reference_point) != nullptr; }

std::vector<ScreenRect> touch_areas(const World& world) {
  std::vector<ScreenRect> areas;
  for (const Object* element : elements_in_draw_order(world))
    if (takes_touches(*element)) areas.push_back(compute_rect(*element));
  return areas;
}

// Climbs from the topmost hit, so touching an image inside a button still finds the button. A
// touchable element covering the button from elsewhere in the tree blocks it.
Button* button_at(const World& world, Vec2 reference_point) {
  for (Object* o = hit_test(world, reference_point); o; o = o->parent())
    if (auto* button = o->get_component<Button>()) return button;
  return nullptr;
}

}  // namespace engine::ui
