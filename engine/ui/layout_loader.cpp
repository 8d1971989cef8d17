#include <nlohmann/json.hpp>

#include "engine/ui/ui.hpp"

namespace engine::ui {
namespace {

using nlohmann::json;

class LayoutReader {
 public:
  explicit LayoutReader(std::string_view source) : source_(source) {}

  bool ok() const { return ok_; }

  void fault(const std::string& path, const std::string& message) {
    log_error(std::string(source_) + ": " + path + ": " + message);
    ok_ = false;
  }

  bool read_vec2(const json& node, const char* key, const std::string& path, Vec2& out) {
    if (!node.contains(key)) return true;
    const json& v = node[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      fault(path + "." + key, "expected [x, y] numbers");
      return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }

  bool read_color(const json& node, const std::string& path, Color& out) {
    if (!node.contains("color")) return true;
    const json& v = node["color"];
    bool good = v.is_array() && (v.size() == 3 || v.size() == 4);
    for (size_t i = 0; good && i < v.size(); ++i) good = v[i].is_number();
    if (!good) {
      fault(path + ".color", "expected [r, g, b] or [r, g, b, a] numbers in 0..1");
      return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    return true;
  }

  void build(Object& parent, const json& node, const std::string& path) {
    if (!node.is_object()) return fault(path, "expected an object");
    if (!node.contains("name") || !node["name"].is_string()) return fault(path + ".name", "expected a text");
    std::string type = node.value("type", std::string("element"));
    Placement placement;
    Vec2 anchor_min{0.5f, 0.5f}, anchor_max{0.5f, 0.5f};
    bool has_anchor = node.contains("anchor");
    read_vec2(node, "anchor", path, placement.anchor);
    anchor_min = anchor_max = placement.anchor;
    if (!has_anchor) {
      read_vec2(node, "anchor_min", path, anchor_min);
      read_vec2(node, "anchor_max", path, anchor_max);
    }
    read_vec2(node, "pivot", path, placement.pivot);
    read_vec2(node, "pos", path, placement.position);
    read_vec2(node, "size", path, placement.size);
    Color color{1, 1, 1, 1};
    bool has_color = node.contains("color");
    read_color(node, path, color);
    std::string text = node.value("text", std::string());
    float font_size = node.value("font_size", 24.0f);
    std::string name = node["name"].get<std::string>();

    Object* element = nullptr;
    if (type == "element" || type == "layout") {
      element = &make_element(parent, name, placement);
      if (type == "layout") {
        auto& layout = element->add_component<LayoutGroup>();
        layout.direction = node.value("direction", std::string("horizontal")) == "vertical" ? LayoutDirection::Vertical
                                                                                           : LayoutDirection::Horizontal;
        layout.spacing = node.value("spacing", 0.0f);
      }
    } else if (type == "panel") {
      element = &make_panel(parent, name, placement, has_color ? color : Color{0, 0, 0, 0});
    } else if (type == "text") {
      auto& label = make_text(parent, name, placement, text, font_size);
      if (has_color) label.color = color;
      std::string align = node.value("align", std::string("center"));
      label.align = align == "left" ? TextAlign::Left : align == "right" ? TextAlign::Right : TextAlign::Center;
      element = &label.object();
    } else if (type == "image") {
      auto& image = make_image(parent, name, placement, color);
      element = &image.object();
    } else if (type == "button") {
      auto& button = make_button(parent, name, placement, text);
      if (has_color) button.object().get_component<Image>()->color = color;
      button.interactable = node.value("interactable", true);
      element = &button.object();
    } else if (type == "slider") {
      auto& slider = make_slider(parent, name, placement, node.value("min", 0.0f), node.value("max", 1.0f));
      element = &slider.object();
    } else if (type == "scroll") {
      auto& scroll = make_scroll_view(parent, name, placement, node.value("content_width", placement.size.x));
      element = &scroll.object();
    } else {
      return fault(path + ".type", "unknown element type \"" + type + "\"");
    }
    if (!has_anchor && (node.contains("anchor_min") || node.contains("anchor_max"))) {
      auto* rect = element->get_component<Rect>();
      rect->anchor_min = anchor_min;
      rect->anchor_max = anchor_max;
    }
    if (node.contains("children")) {
      const json& children = node["children"];
      if (!children.is_array()) {
        fault(path + ".children", "expected a list");
      } else {
        // Children of a scroll view go into its content.
        Object* holder = element;
        if (auto* scroll = element->get_component<ScrollView>(); scroll && scroll->content) holder = scroll->content.get();
        for (size_t i = 0; i < children.size(); ++i)
          build(*holder, children[i], path + ".children[" + std::to_string(i) + "]");
      }
    }
    if (node.contains("active") && node["active"].is_boolean()) element->set_active(node["active"].get<bool>());
  }

 private:
  std::string_view source_;
  bool ok_ = true;
};

}  // namespace

bool load_layout(Object& parent, std::string_view json_text, std::string_view source_name) {
  LayoutReader reader(source_name);
  json root = json::parse(json_text, nullptr, false);
  if (root.is_discarded()) {
    reader.fault("$", "not valid JSON");
    return false;
  }
  if (root.is_array()) {
    for (size_t i = 0; i < root.size(); ++i) reader.build(parent, root[i], "$[" + std::to_string(i) + "]");
  } else {
    reader.build(parent, root, "$");
  }
  return reader.ok();
}

}  // namespace engine::ui
