/*
 * Turns JSON text into a tree of UI objects under a given parent. load_layout parses the text and
 * hands the root node, or each item of a root array, to LayoutReader::build, which reads a node's
 * fields, creates the widget for its type and then calls itself for the children. The parser and
 * the field readers share one JsonReader that reports into the caller's fault list, so a faulty
 * field is noted while the build goes on, and success means that the list did not grow.
 */
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/data/json_reader.hpp"
#include "engine/ui/ui.hpp"

namespace engine::ui {
namespace {

using data::join_path;
using data::Json;

// The position of a name here is cast straight to Type, so both lists must keep the same order:
// "panel" is at index 2, which is Type::Panel. A new type needs an entry in both and a case in
// build.
constexpr std::string_view kTypeNames[] = {"element", "layout", "panel", "text", "image", "button", "slider", "scroll"};
enum class Type { Element, Layout, Panel, Text, Image, Button, Slider, Scroll };
// The index found here selects from kAligns in build. The indices of the two lists below are cast
// to LayoutDirection and ImageFit, so their order must follow those enums: "cover" gives 1, which
// is ImageFit::Cover.
constexpr std::string_view kAlignNames[] = {"left", "center", "right"};
constexpr std::string_view kDirectionNames[] = {"horizontal", "vertical"};
constexpr std::string_view kFitNames[] = {"stretch", "cover"};

// Bounds of layout numbers: pixels of the reference canvas, font points, colour channels.
constexpr data::NumberRange kPixels{-100000.0, 100000.0};
constexpr data::NumberRange kAnchor{-10.0, 10.0};
constexpr data::NumberRange kFontSize{1.0, 512.0};
constexpr data::NumberRange kChannel{0.0, 1.0};
constexpr data::NumberRange kSliderValue{-1e9, 1e9};

// Holds the JsonReader for one load. The read_ helpers leave their target alone when a key is
// absent, so callers set the default first and read over it.
class LayoutReader {
 public:
  LayoutReader(std::string_view source, std::vector<std::string>& faults) : reader_(std::string(source), faults) {}

  // Lets load_layout parse with the same reader, so that syntax faults and field faults land in
  // one list.
  data::JsonReader& json() { return reader_; }

  // An optional [x, y] field.
  void read_vec2(const Json& node, const std::string& path, const char* key, data::NumberRange range, Vec2& out) {
    if (reader_.absent(node, key)) return;
    const Json& v = node.at(key);
    const std::string here = join_path(path, key);
    if (!v.is_array() || v.size() != 2) return reader_.fault(here, "expected [x, y] numbers");
    double x = 0.0, y = 0.0;
    // Both numbers are read before either result is tested, so two bad numbers give two faults.
    // The target changes only as a whole: [5, "a"] leaves x at its default too.
    const bool read_x = reader_.number(v[0], data::index_path(here, 0), x, range);
    const bool read_y = reader_.number(v[1], data::index_path(here, 1), y, range);
    if (read_x && read_y) out = {float(x), float(y)};
  }

  // An optional [r, g, b] or [r, g, b, a] field, channels in 0..1.
  bool read_color(const Json& node, const std::string& path, Color& out) {
    if (reader_.absent(node, "color")) return false;
    const Json& v = node.at("color");
    const std::string here = join_path(path, "color");
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
      reader_.fault(here, "expected [r, g, b] or [r, g, b, a] numbers in 0..1");
      return false;
    }
    // Alpha starts at 1, so a colour of three channels is opaque: [1, 0, 0] becomes {1, 0, 0, 1}.
    double channel[4] = {1.0, 1.0, 1.0, 1.0};
    bool ok = true;
    // The read stands to the left of && so that it still runs, and reports, after an earlier
    // channel has failed.
    for (size_t i = 0; i < v.size(); ++i)
      ok = reader_.number(v[i], data::index_path(here, i), channel[i], kChannel) && ok;
    if (ok) out = {float(channel[0]), float(channel[1]), float(channel[2]), float(channel[3])};
    return ok;
  }

  // An optional "sprite": the name of a picture the world's SpriteSource knows; a name it
  // does not know is a fault (the image stays its plain colour). Without a source (a world
  // that draws nothing) the name is only kept.
  void read_sprite(Image& image, const Json& node, const std::string& path) {
    std::string name;
    if (reader_.absent(node, "sprite") || !reader_.read(node, path, "sprite", name)) return;
    const auto* source = image.world().service<SpriteSource>();
    if (!source || !source->find) return;
    image.sprite = source->find(name);
    if (!image.sprite) reader_.fault(join_path(path, "sprite"), "no picture named \"" + name + "\"");
  }

  // The fallback is taken by value and doubles as the read's target: an absent key skips the read
  // and the default comes back untouched. The two helpers below work the same way.
  template <class T>
  T optional(const Json& node, const std::string& path, const char* key, T fallback) {
    reader_.absent(node, key) || reader_.read(node, path, key, fallback);
    return fallback;
  }
  float optional_number(const Json& node, const std::string& path, const char* key, float fallback,
                        data::NumberRange range) {
    reader_.absent(node, key) || reader_.read(node, path, key, fallback, range);
    return fallback;
  }
  size_t optional_enum(const Json& node, const std::string& path, const char* key,
                       std::span<const std::string_view> names, size_t fallback) {
    reader_.absent(node, key) || reader_.read_enum(node, path, key, names, fallback);
    return fallback;
  }

  // Builds one node and, through recursion, everything below it. A node without a readable name or
  // with a faulty type is dropped together with its children, as the return comes before anything
  // is created.
  void build(Object& parent, const Json& node, const std::string& path) {
    std::string name;
    if (!reader_.read(node, path, "name", name)) return;
    // optional_enum gives 0 both for an absent type and for an unknown one. Comparing the fault
    // count tells them apart: the first builds a plain element, the second ends here.
    const size_t faults_before = reader_.fault_count();
    const Type type = Type(optional_enum(node, path, "type", kTypeNames, 0));
    if (reader_.fault_count() != faults_before) return;
    Placement placement;
    // A present "anchor" wins: "anchor_min" and "anchor_max" are then neither read nor checked.
    const bool has_anchor = !reader_.absent(node, "anchor");
    read_vec2(node, path, "anchor", kAnchor, placement.anchor);
    // Both corners start at the placement's anchor, so a node that gives only "anchor_max": [1, 1]
    // keeps its minimum at 0.5, 0.5.
    Vec2 anchor_min = placement.anchor, anchor_max = placement.anchor;
    if (!has_anchor) {
      read_vec2(node, path, "anchor_min", kAnchor, anchor_min);
      read_vec2(node, path, "anchor_max", kAnchor, anchor_max);
    }
    read_vec2(node, path, "pivot", kAnchor, placement.pivot);
    read_vec2(node, path, "pos", kPixels, placement.position);
    read_vec2(node, path, "size", kPixels, placement.size);
    Color color{1, 1, 1, 1};
    const bool has_color = read_color(node, path, color);
    const std::string text = optional(node, path, "text", std::string());
    const float font_size = optional_number(node, path, "font_size", 24.0f, kFontSize);
    // The lower bound is 0, not the smallest font size, because 0 is the value that turns
    // shrinking off.
    const float min_font_size = optional_number(node, path, "min_font_size", 0.0f, {0.0, kFontSize.max});

    Object* element = nullptr;
    switch (type) {
      case Type::Element:
      case Type::Layout:
        element = &make_element(parent, name, placement);
        if (type == Type::Layout) {
          auto& layout = element->add_component<LayoutGroup>();
          layout.direction = LayoutDirection(optional_enum(node, path, "direction", kDirectionNames, 0));
          layout.spacing = optional_number(node, path, "spacing", 0.0f, kPixels);
        }
        break;
      // The shared default colour is white, which suits an image. A panel without a valid colour
      // must instead get a fully transparent one, hence the has_color test.
      case Type::Panel: element = &make_panel(parent, name, placement, has_color ? color : Color{0, 0, 0, 0}); break;
      case Type::Text: {
        auto& label = make_text(parent, name, placement, text, font_size);
        if (has_color) label.color = color;
        // Keeps the shrink limit from exceeding the normal size: a minimum of 40 with a font size
        // of 24 is stored as 24.
        label.min_font_size = std::min(min_font_size, font_size);
        constexpr TextAlign kAligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
        label.align = kAligns[optional_enum(node, path, "align", kAlignNames, 1)];
        element = &label.object();
        break;
      }
      case Type::Image: {
        auto& image = make_image(parent, name, placement, color);
        image.fit = ImageFit(optional_enum(node, path, "fit", kFitNames, 0));
        read_sprite(image, node, path);
        element = &image.object();
        break;
      }
      case Type::Button: {
        auto& button = make_button(parent, name, placement, text);
        // Colour and sprite go to the Image on the button's own object, which this code takes
        // make_button to have added.
        auto* face = button.object().get_component<Image>();
        if (has_color) face->color = color;
        read_sprite(*face, node, path);
        button.interactable = optional(node, path, "interactable", true);
        element = &button.object();
        break;
      }
      case Type::Slider:
        element = &make_slider(parent, name, placement, optional_number(node, path, "min", 0.0f, kSliderValue),
                               optional_number(node, path, "max", 1.0f, kSliderValue))
                       .object();
        break;
      case Type::Scroll: {
        // Without "content_width" the content is as wide as the view itself, so a 600 pixel view
        // gets 600 pixels of content.
        auto& scroll = make_scroll_view(parent, name, placement,
                                        optional_number(node, path, "content_width", placement.size.x, kPixels));
        // The gaps between the items in the strip and before the first.
        auto* strip = scroll.content->get_component<LayoutGroup>();
        strip->spacing = optional_number(node, path, "spacing", 0.0f, kPixels);
        strip->padding = optional_number(node, path, "padding", 0.0f, kPixels);
        element = &scroll.object();
        break;
      }
    }
    // The make_ helpers take a single anchor point, so separate corners can only be set on the
    // finished Rect. Nodes that give neither corner keep the anchors their helper set.
    if (!has_anchor && (!reader_.absent(node, "anchor_min") || !reader_.absent(node, "anchor_max"))) {
      auto* rect = element->get_component<Rect>();
      rect->anchor_min = anchor_min;
      rect->anchor_max = anchor_max;
    }
    // The flag is written only when the field is present and reads well; otherwise the Rect keeps
    // the value it was created with. "full_screen" below follows the same rule.
    if (bool safe = false; !reader_.absent(node, "safe_area") && reader_.read(node, path, "safe_area", safe))
      element->get_component<Rect>()->safe_area = safe;
    if (bool full = false; !reader_.absent(node, "full_screen") && reader_.read(node, path, "full_screen", full))
      element->get_component<Rect>()->full_screen = full;
    if (!reader_.absent(node, "children")) {
      if (const Json* children = reader_.array(node, path, "children")) {
        // Children of a scroll view go into its content.
        Object* holder = element;
        if (auto* scroll = element->get_component<ScrollView>(); scroll && scroll->content)
          holder = scroll->content.get();
        // Children are built in array order, and one that is rejected does not stop those after
        // it.
        for (size_t i = 0; i < children->size(); ++i)
          build(*holder, (*children)[i], data::index_path(join_path(path, "children"), i));
      }
    }
    // Applied last, once the whole subtree exists. An absent field makes no set_active call at
    // all.
    if (bool active = true; !reader_.absent(node, "active") && reader_.read(node, path, "active", active))
      element->set_active(active);
  }

 private:
  data::JsonReader reader_;
};

}  // namespace

bool load_layout(Object& parent, std::string_view json_text, std::string_view source_name,
                 std::vector<std::string>& faults) {
  // The caller's list may already hold faults from other layouts, so only growth counts: three
  // before and three after is a success.
  const size_t before = faults.size();
  LayoutReader reader(source_name, faults);
  auto root = reader.json().parse_text(json_text);
  if (!root) return false;
  // A root array adds several siblings directly under the parent, with no wrapping object.
  if (root->is_array()) {
    for (size_t i = 0; i < root->size(); ++i) reader.build(parent, (*root)[i], data::index_path("", i));
  } else {
    reader.build(parent, *root, "");
  }
  return faults.size() == before;
}

// Collects the faults in a local list and logs them after the build, for callers that need only
// the result.
bool load_layout(Object& parent, std::string_view json_text, std::string_view source_name) {
  std::vector<std::string> faults;
  const bool ok = load_layout(parent, json_text, source_name, faults);
  for (const auto& fault : faults) log_error(fault);
  return ok;
}

}  // namespace engine::ui
