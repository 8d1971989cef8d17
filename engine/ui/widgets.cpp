/*
 * Runs the behaviour of buttons, sliders, scroll views and layout groups. Buttons and sliders keep
 * lists of numbered actions and call a copy of the list, so an action may change the list while it
 * runs. A scroll view stores only a position from 0 to 1; scroll_by changes it and late_update
 * turns it into the content's offset. A layout group places its children one after another along
 * one axis each time apply is called.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui/ui.hpp"

namespace engine::ui {

int Button::add_listener(std::function<void()> action) {
  // The id comes from a counter that removal never winds back, so an old id cannot come to mean a
  // newer action.
  listeners_.emplace_back(next_id_, std::move(action));
  return next_id_++;
}

void Button::remove_listener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

bool Button::can_click() const {
  return interactable && !is_destroyed() && enabled() && object().active_in_hierarchy();
}

bool Button::click() {
  if (!can_click()) return false;
  if (auto* listener = world().service<ClickListener>(); listener && listener->on_click) listener->on_click(*this);
  // Copy: an action may add or remove listeners, or destroy this button.
  auto actions = listeners_;
  // An action removed during this click still runs, and one added during it waits for the next
  // click.
  for (auto& [id, action] : actions) action();
  return true;
}

float Slider::normalized_value() const {
  float span = max_value - min_value;
  // A zero span would divide by zero, so it reads as 0. A reversed range works too: min 10, max 0
  // and value 4 give -6 / -10 = 0.6.
  return span == 0.0f ? 0.0f : (value_ - min_value) / span;
}

void Slider::set_value(float value) {
  // std::clamp needs its low bound first, so the ends are sorted in case min_value is the larger.
  float lo = std::min(min_value, max_value);
  float hi = std::max(min_value, max_value);
  value = std::clamp(value, lo, hi);
  if (whole_numbers) value = std::round(value);
  // Actions hear changes only; this also stops the recursion when an action sets the same value
  // again.
  if (value == value_) return;
  value_ = value;
  auto actions = listeners_;
  for (auto& [id, action] : actions) action(value_);
}

int Slider::add_listener(std::function<void(float)> action) {
  listeners_.emplace_back(next_id_, std::move(action));
  return next_id_++;
}

void ScrollView::set_normalized_position(float t) { normalized_position_ = std::clamp(t, 0.0f, 1.0f); }

void ScrollView::scroll_by(float pixels) {
  Object* content_object = content.get();
  if (!content_object) return;
  auto* content_rect = content_object->get_component<Rect>();
  auto* view_rect = object().get_component<Rect>();
  if (!content_rect || !view_rect) return;
  // With content 500 wide in a view of 300 the overflow is 200, so 50 pixels move the position by
  // 0.25. Content that fits returns early, which also keeps the division below from meeting zero.
  float overflow = compute_rect(*content_object).width - compute_rect(object()).width;
  if (overflow <= 0.0f) return;
  set_normalized_position(normalized_position_ + pixels / overflow);
}

void ScrollView::late_update() {
  Object* content_object = content.get();
  if (!content_object) return;
  auto* content_rect = content_object->get_component<Rect>();
  if (!content_rect) return;
  float view_width = compute_rect(object()).width;
  float overflow = std::max(0.0f, content_rect->size.x - view_width);
  // Content is anchored at the view's left edge with its pivot on its own left edge.
  content_rect->anchor_min = content_rect->anchor_max = {0.0f, 0.5f};
  content_rect->pivot = {0.0f, 0.5f};
  // An overflow of 200 at position 0.25 puts the content at x = -50; content narrower than the
  // view has overflow 0 and stays at the left edge.
  content_rect->position.x = -overflow * normalized_position_;
}

void LayoutGroup::apply() {
  float cursor = padding;
  for (Object* child : object().children()) {
    // Skipped children take neither room nor spacing, so the later ones close up.
    if (!child->active_self() || child->is_destroyed()) continue;
    auto* rect = child->get_component<Rect>();
    if (!rect) continue;
    if (direction == LayoutDirection::Horizontal) {
      rect->anchor_min = rect->anchor_max = {0.0f, 0.5f};
      rect->pivot = {0.0f, 0.5f};
      rect->position = {cursor, 0.0f};
      // With padding 10, spacing 5 and widths 100 and 50, the children land at x = 10 and x = 115.
      cursor += rect->size.x + spacing;
    } else {
      rect->anchor_min = rect->anchor_max = {0.5f, 0.0f};
      rect->pivot = {0.5f, 0.0f};
      rect->position = {0.0f, cursor};
      cursor += rect->size.y + spacing;
    }
  }
}

}  // namespace engine::ui
