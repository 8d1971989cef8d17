#pragma once
// The user-interface object model, headless: canvases 720 reference pixels tall,
// rectangles anchored in their parent, panels, text, images, buttons, sliders, horizontal
// scroll views and layout groups, hit testing, and layouts loaded from JSON. UI elements
// are ordinary objects (so they are shown and hidden by activation and found by path);
// drawing them is the renderer's business, not this module's.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/core.hpp"

namespace engine::ui {

inline constexpr Vec2 kReferenceSize{1280.0f, 720.0f};

// The canvas has the window's shape and holds at least the 1280 x 720 reference: 720 tall
// and wider on wide screens (1560 at 19.5:9 such as 2340 x 1080), 1280 wide and taller on
// narrower ones (960 tall at 4:3). A layout made for 1280 x 720 therefore fits every shape,
// and anchored elements keep their size and shape instead of being stretched. Each world
// keeps its window's shape in this service; one without it has the reference canvas in a
// window of the same size.
struct ScreenShape {
  Vec2 canvas = kReferenceSize;
  Vec2 window = kReferenceSize;
};
Vec2 canvas_size(const World& world);
Vec2 window_size(const World& world);
// Installs the world's ScreenShape when it has none.
void set_canvas_for_window(World& world, int width, int height);

using Color = Vec4;  // r, g, b, a in 0..1

// A rectangle in reference canvas pixels, origin at the top left, y growing down.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Placement in the parent's rectangle. Anchors are fractions of the parent (0,0 top left);
// with equal anchors the element has `size` and `position` offsets its pivot from the
// anchor point; with stretched anchors `size` is added to the stretched extent.
class Rect : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
  // Placed in the part of its parent that lies in the safe area: wide phone screens keep
  // their notch and rounded corners clear.
  bool safe_area = false;
  // Its children are placed in the part of it inside the safe area (a menu panel that dims
  // the whole screen, its buttons clear of the notch).
  bool safe_content = false;
  // A backdrop or a dim: placed across the whole width of the screen, notch included,
  // whatever safe area its parents keep.
  bool full_screen = false;

  void stretch() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    size = {0, 0};
    position = {0, 0};
  }
};

// The root of a UI tree; canvases draw (and take touches) by sort order.
class Canvas : public Component {
 public:
  int sort_order = 0;
};

// A panel: a rectangle with an optional background colour that blocks touches.
class Panel : public Component {
 public:
  Color color{0.0f, 0.0f, 0.0f, 0.0f};
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  float font_size = 24.0f;
  // Above 0: a text too long for its box is drawn smaller, down to this size (a coin total
  // of any length keeps to its box).
  float min_font_size = 0.0f;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAlign align = TextAlign::Center;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

// How a sprite meets its rectangle: stretched to it, or scaled to cover it with the
// picture's own shape, the overflow cut evenly from both sides (a backdrop at any shape).
enum class ImageFit { Stretch, Cover };

class Image : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;  // none: a plain rectangle of `color`
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  FillMethod fill_method = FillMethod::None;
  float fill_amount = 1.0f;  // 0..1 of the image shown when fill_method is set
  ImageFit fit = ImageFit::Stretch;
  bool raycast_target = true;

  void set_fill_amount(float amount) { fill_amount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
};

// Click actions run in the order they were added; a button that is not interactable, or
// not active in the hierarchy, ignores clicks.
class Button : public Component {
 public:
  bool interactable = true;
  Color normal_color{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressed_color{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
  bool pressed = false;  // visual state while a finger or the mouse holds it

  int add_listener(std::function<void()> action);
  void remove_listener(int id);
  void remove_all_listeners() { listeners_.clear(); }
  size_t listener_count() const { return listeners_.size(); }
  // Runs the click actions; false when the button cannot be clicked now. A ClickListener
  // service sees each click that runs.
  bool click();
  bool can_click() const;

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int next_id_ = 1;
};

// Finds the picture a layout's "sprite" names (the game reads its content folder); a world
// service. It answers nothing for a name it has no picture of.
struct SpriteSource {
  std::function<std::shared_ptr<const Sprite>(std::string_view name)> find;
};

// The part of a sprite's texture (uv_min, uv_max in 0..1) that covers a rectangle of this
// shape without stretching the picture.
std::pair<Vec2, Vec2> cover_uv(Vec2 picture_size, Vec2 rect_size);

// Sees every button click that runs (to record a run); a world service.
struct ClickListener {
  std::function<void(Button&)> on_click;
};

class Slider : public Component {
 public:
  float min_value = 0.0f;
  float max_value = 1.0f;
  bool whole_numbers = false;
  bool interactable = true;

  float value() const { return value_; }
  float normalized_value() const;
  // Clamps (and rounds for whole numbers); listeners hear changes only.
  void set_value(float value);
  void set_normalized_value(float t) { set_value(min_value + (max_value - min_value) * t); }
  int add_listener(std::function<void(float)> action);

 private:
  float value_ = 0.0f;
  std::vector<std::pair<int, std::function<void(float)>>> listeners_;
  int next_id_ = 1;
};

// A horizontal scroll view: `content` is wider than the view; normalized_position 0 shows
// its left edge, 1 its right edge.
class ScrollView : public Component {
 public:
  Handle<Object> content;
  bool horizontal = true;

  float normalized_position() const { return normalized_position_; }
  void set_normalized_position(float t);
  // Moves the content by reference pixels (positive shows more of the right side).
  void scroll_by(float pixels);
  void late_update() override;  // places the content for the current position

 private:
  float normalized_position_ = 0.0f;
};

enum class LayoutDirection { Horizontal, Vertical };

// Places its active children one after the other each frame (and on apply()).
class LayoutGroup : public Component {
 public:
  LayoutDirection direction = LayoutDirection::Horizontal;
  float spacing = 0.0f;
  float padding = 0.0f;

  void apply();
  void late_update() override { apply(); }
};

// The part of the canvas clear of a phone's notch and corners (inset at the sides on
// screens wider than 2:1).
ScreenRect safe_area(const World& world);

// Rectangle of an element in reference canvas pixels (the canvas fills canvas_size()).
ScreenRect compute_rect(const Object& element);
// A canvas rectangle in the window's pixels.
ScreenRect to_window_pixels(const World& world, const ScreenRect& canvas_rect);

// The topmost active element under a point that takes touches (a panel with a visible
// background, an image marked raycast_target, a button, a slider); nullptr when none.
Object* hit_test(const World& world, Vec2 reference_point);
bool is_over_interface(const World& world, Vec2 reference_point);
// The rectangles of every active element that takes touches, in drawing order.
std::vector<ScreenRect> touch_areas(const World& world);
// The button that a touch at this point would click (the hit element or its ancestor).
Button* button_at(const World& world, Vec2 reference_point);

// Every UI element in drawing order (canvases by sort order, then depth first), active ones only.
std::vector<Object*> elements_in_draw_order(const World& world);

// Building helpers: each creates a child object with a Rect and the named widget.
struct Placement {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};
};
Object& make_canvas(World& world, std::string name, int sort_order = 0);
Object& make_element(Object& parent, std::string name, const Placement& placement);
Object& make_panel(Object& parent, std::string name, const Placement& placement, Color color = {0, 0, 0, 0});
Text& make_text(Object& parent, std::string name, const Placement& placement, std::string text,
                float font_size = 24.0f);
Image& make_image(Object& parent, std::string name, const Placement& placement, Color color = {1, 1, 1, 1});
Button& make_button(Object& parent, std::string name, const Placement& placement, std::string label = "");
Slider& make_slider(Object& parent, std::string name, const Placement& placement, float min_value, float max_value);
ScrollView& make_scroll_view(Object& parent, std::string name, const Placement& placement, float content_width);

// Builds the elements described by a JSON layout under `parent`. Faults are logged as
// "source: json-path: message" (or collected in `faults`) and make it return false; elements
// built so far stay, a node with a faulty name or type is left out, a faulty field keeps its default.
// Node: {"name", "type": "element|panel|text|image|button|slider|scroll|layout",
//        "anchor": [x,y] | "anchor_min"/"anchor_max", "pivot", "pos", "size",
//        "color": [r,g,b,a], "text", "font_size", "min_font_size", "align", "active",
//        "safe_area", "full_screen", "children": [...]}.
bool load_layout(Object& parent, std::string_view json_text, std::string_view source_name);
bool load_layout(Object& parent, std::string_view json_text, std::string_view source_name,
                 std::vector<std::string>& faults);

// Short messages at the bottom of the screen, newest last; a world service the
// renderer draws.
class Toasts {
 public:
  static Toasts& of(World& world);
  static constexpr float kShortSeconds = 2.0f;
  void show(std::string text, float seconds = kShortSeconds);
  // The messages still showing at this unscaled time (the first call starts their clock).
  std::vector<std::string> visible(double unscaled_now);
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string text;
    float seconds;
    std::optional<double> shown_at;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine::ui
