/*
 * Spawns rows from the template under the container and counts those that were completed.
 * MoreAppsHandler reads that count to decide whether the open button shows.
 */
#include "game/ads/promotion/more_apps_scroll_controller.hpp"

void MoreAppsScrollController::AddItem(const MoreAppsItemContainer& itemData) {
  engine::Object* container = _fitter.get();
  if (!container || !_itemTemplate) {
    engine::log_error("MoreAppsPage: the list has no row template or container; row \"" + itemData.appName +
                      "\" not added");
    return;
  }
  engine::Object& row = world().spawn(_itemTemplate, {}, engine::kIdentityRotation, container, "item");
  row.set_local_scale(engine::Vec3(1.0f));
  auto* view = row.get_component<ItemView>();
  if (!view) {
    engine::log_error("MoreAppsPage: the row template has no ItemView");
    row.destroy();
    return;
  }
  if (auto* button = view->btn.get(); button && itemData.btnAction) button->add_listener(itemData.btnAction);
  if (auto* label = view->appName.get()) label->text = itemData.appName;
  if (auto* image = view->icon.get()) image->sprite = itemData.sprite;
  // Reached only past the early returns, so a failed row cannot make an empty list look filled.
  ++_itemCount;
}

void MoreAppsScrollController::ClearList() {
  _itemCount = 0;
  // Destroys every child of the container, spawned here or not. The loop walks a copy because
  // destroying a child can change the container's own list.
  if (engine::Object* container = _fitter.get())
    for (engine::Object* child : std::vector<engine::Object*>(container->children())) child->destroy();
}
