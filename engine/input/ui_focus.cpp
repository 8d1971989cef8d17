// Keyboard and gamepad work the UI through a focused button.
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"

namespace engine {

namespace {

std::vector<ui::Button*> clickable(World& world) {
  std::vector<ui::Button*> out;
  for (auto* button : world.find_components<ui::Button>())
    if (button->can_click()) out.push_back(button);
  return out;
}

UiFocus& focus_of(World& world) { return world.installed<UiFocus>("interface focus"); }

}  // namespace

void move_focus(World& world, Vec2 direction) {
  auto& focus = focus_of(world);
  const auto buttons = clickable(world);
  if (buttons.empty()) {
    // With nothing to click, an old focus is dropped.
    focus.focused.reset();
    return;
  }
  ui::Button* current = nullptr;
  if (Object* focused = focus.focused.get())
    if (auto* b = focused->get_component<ui::Button>(); b && b->can_click()) current = b;
  if (!current) {
    // Start at the top-left button.
    ui::Button* first = buttons.front();
    for (auto* b : buttons) {
      const Vec2 c = ui::compute_rect(b->object()).center(), best = ui::compute_rect(first->object()).center();
      // Height counts four times as much as x: a button at (0, 120) scores 120 and beats one at
      // (100, 100) with 125.
      if (c.y + c.x * 0.25f < best.y + best.x * 0.25f) first = b;
    }
    focus.focused = &first->object();
    return;
  }
  const Vec2 from = ui::compute_rect(current->object()).center();
  // The direction must not be zero, as it has no length to divide by.
  const Vec2 dir = glm::normalize(direction);
  ui::Button* best = nullptr;
  float best_score = 0.0f;
  for (auto* b : buttons) {
    if (b == current) continue;
    const Vec2 d = ui::compute_rect(b->object()).center() - from;
    const float along = glm::dot(d, dir);
    // Leaves out buttons behind or level with the current one.
    if (along <= 1.0f) continue;
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    if (across > along * 2.0f) continue;  // too far off to the side
    // The lowest score wins: 100 straight ahead scores 100 and beats 50 ahead with 40 to the side,
    // which scores 130.
    const float score = along + across * 2.0f;
    if (!best || score < best_score) {
      best = b;
      best_score = score;
    }
  }
  // With no button that way the focus stays; it does not wrap round.
  if (best) focus.focused = &best->object();
}

bool activate_focus(World& world) {
  auto* focus = world.service<UiFocus>();
  if (!focus || !focus->focused) return false;
  auto* button = focus->focused->get_component<ui::Button>();
  return button && button->click();
}

bool click_first_visible(World& world, std::initializer_list<std::string_view> names) {
  const auto buttons = clickable(world);
  // The order of the names decides, not that of the buttons. The first match ends the search,
  // whatever its click returns.
  for (std::string_view name : names)
    for (auto* b : buttons)
      if (b->object().name() == name) return b->click();
  return false;
}

}  // namespace engine
