/*
 * Finds parts of a built layout by name and attaches actions to them. Texts and buttons share one
 * search, but a missing text gives an empty handle while a missing button is logged.
 */
#include "game/menu/menu_buttons.hpp"

#include <string>

#include "game/menu/sound_manager.hpp"

engine::Object* FindNamed(engine::Object& root, std::string_view name) {
  for (engine::Object* child : root.children()) {
    if (child->name() == name) return child;
    // A child's whole subtree is searched before its next sibling, which decides between duplicate
    // names.
    if (engine::Object* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

engine::Handle<engine::ui::Text> FindText(engine::Object& root, std::string_view name) {
  engine::Object* o = FindNamed(root, name);
  return o ? o->get_component<engine::ui::Text>() : nullptr;
}

void BindButton(engine::Object& root, std::string_view name, std::function<void()> action) {
  engine::Object* o = FindNamed(root, name);
  auto* button = o ? o->get_component<engine::ui::Button>() : nullptr;
  if (!button) {
    engine::log_error(root.path() + ": the layout has no button \"" + std::string(name) + "\"");
    return;
  }
  button->add_listener(std::move(action));
}

void PlayMenuClick(engine::World&) { PlayClick(); }
