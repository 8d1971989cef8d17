#pragma once
// Small helpers of the menu panels: parts of a built layout found by name at any depth,
// buttons bound to their operation by name, and the buttons' click sound.
#include <functional>
#include <string_view>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

// The first object so named below `root` (depth first), or nullptr.
engine::Object* FindNamed(engine::Object& root, std::string_view name);
engine::Handle<engine::ui::Text> FindText(engine::Object& root, std::string_view name);
// Adds `action` to the button so named below `root`; a layout without it is logged.
void BindButton(engine::Object& root, std::string_view name, std::function<void()> action);
// The menus' button click.
void PlayMenuClick(engine::World& world);
