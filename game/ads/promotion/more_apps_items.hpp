#pragma once
// The pieces of the list of more apps: a row's data (MoreAppsHandler::ItemContainer), the
// row's widgets (ItemView) and the apps built into the game (ItemLoader).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

struct MoreAppsItemContainer {
  std::shared_ptr<const engine::Sprite> sprite;  // icon
  std::string appName;
  std::function<void()> btnAction;
};

// On each row of the list.
class ItemView : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> icon;
  engine::Handle<engine::ui::Text> appName;
  engine::Handle<engine::ui::Button> btn;
};

struct ItemElement {
  std::shared_ptr<const engine::Sprite> AppIcon;
  std::string AppName;
  std::string AppId;
};

// Apps built into the game, listed until a descriptor has been applied. Only AndroidApps
// is read.
class ItemLoader : public engine::Component {
 public:
  std::vector<ItemElement> AndroidApps;
  std::vector<ItemElement> IosApps;
};
