#pragma once
// The panels of the menu scene. Each is an object under "Canvas" named after its MainMenu
// field, filled from one layout file (content/ui/menu/<file>.json, a list of elements);
// a panel whose component comes with its own code binds it through `bind`, which returns
// the operations its buttons call. A missing optional layout leaves the panel empty.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "game/menu/menu_operations.hpp"

struct MenuPanel {
  const char* name;
  const char* layout;  // relative to the content folder
  bool optional;       // its layout may be absent (a panel still being built)
  std::function<MenuOperations(engine::Object& panel)> bind;
};

// The panels in drawing order, bottom first.
const std::vector<MenuPanel>& MenuPanels();
