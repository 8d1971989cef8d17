/*
 * Builds ready-made interface objects in a World. A canvas is created first as a root, and the
 * other builders hang elements under it or under each other. They share make_element, which gives
 * the new child its Rect, and then add the components that draw it or react to touches. Some
 * return the Object and others the main component, whose object() leads back to the element.
 */
#include "engine/ui/ui.hpp"

namespace engine::ui {

Object& make_canvas(World& world, std::string name, int sort_order) {
  Object& canvas = world.create(std::move(name));
  canvas.add_component<Canvas>().sort_order = sort_order;
  return canvas;
}

// Both anchors land on one point, so compute_rect adds nothing to placement.size and it is the
// element's full size, whatever the parent's size.
Object& make_element(Object& parent, std::string name, const Placement& placement) {
  Object& element = parent.world().create(std::move(name), &parent);
  auto& rect = element.add_component<Rect>();
  rect.anchor_min = rect.anchor_max = placement.anchor;
  rect.pivot = placement.pivot;
  rect.position = placement.position;
  rect.size = placement.size;
  return element;
}

Object& make_panel(Object& parent, std::string name, const Placement& placement, Color color) {
  Object& element = make_element(parent, std::move(name), placement);
  element.add_component<Panel>().color = color;
  return element;
}

Text& make_text(Object& parent, std::string name, const Placement& placement, std::string text, float font_size) {
  Object& element = make_element(parent, std::move(name), placement);
  auto& label = element.add_component<Text>();
  label.text = std::move(text);
  label.font_size = font_size;
  return label;
}

Image& make_image(Object& parent, std::string name, const Placement& placement, Color color) {
  Object& element = make_element(parent, std::move(name), placement);
  auto& image = element.add_component<Image>();
  image.color = color;
  return image;
}

// The Image on the same element is the button's background. An empty label creates no child at
// all.
Button& make_button(Object& parent, std::string name, const Placement& placement, std::string label) {
  Object& element = make_element(parent, std::move(name), placement);
  element.add_component<Image>().color = {0.15f, 0.35f, 0.6f, 1.0f};
  auto& button = element.add_component<Button>();
  if (!label.empty()) {
    // The label is a child with only a Rect and a Text. takes_touches does not look for Text, so a
    // touch on the words falls through to the button's own element.
    auto& text = make_text(element, "Text", {}, std::move(label), 24.0f);
    text.object().get_component<Rect>()->stretch();
  }
  return button;
}

Slider& make_slider(Object& parent, std::string name, const Placement& placement, float min_value, float max_value) {
  Object& element = make_element(parent, std::move(name), placement);
  element.add_component<Image>().color = {0.2f, 0.2f, 0.2f, 1.0f};
  auto& slider = element.add_component<Slider>();
  slider.min_value = min_value;
  slider.max_value = max_value;
  // The range is set before the value, so set_value already sees the new limits. The slider starts
  // at its low end.
  slider.set_value(min_value);
  return slider;
}

ScrollView& make_scroll_view(Object& parent, std::string name, const Placement& placement, float content_width) {
  Object& view = make_element(parent, std::move(name), placement);
  view.add_component<Image>().color = {0.0f, 0.0f, 0.0f, 0.25f};
  auto& scroll = view.add_component<ScrollView>();
  // Anchor and pivot are both the left middle, so the content starts flush with the view's left
  // edge. In a view 200 high, the anchor is at 100 and half the content's height is 100, which
  // puts its top at 0.
  Object& content = make_element(view, "Content",
                                 {{0.0f, 0.5f}, {0, 0}, {content_width, placement.size.y}, {0.0f, 0.5f}});
  auto& layout = content.add_component<LayoutGroup>();
  layout.direction = LayoutDirection::Horizontal;
  scroll.content = &content;
  return scroll;
}

}  // namespace engine::ui
