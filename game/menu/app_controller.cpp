/*
 * Switches groups of objects, skipping null entries; `on` is the state to set, so false turns them
 * off.
 */
#include "game/menu/app_controller.hpp"

#include "engine/ui/ui.hpp"

void AppController_Seawick::ButtonsOff(std::span<engine::Object* const> objects, bool on) {
  for (engine::Object* object : objects)
    if (object) object->set_active(on);
}

// The objects stay active; only their button and image input changes.
void AppController_Seawick::CollidersOff(std::span<engine::Object* const> objects, bool on) {
  for (engine::Object* object : objects) {
    if (!object) continue;
    if (auto* button = object->get_component<engine::ui::Button>()) button->set_enabled(on);
    if (auto* image = object->get_component<engine::ui::Image>()) image->raycast_target = on;
  }
}
