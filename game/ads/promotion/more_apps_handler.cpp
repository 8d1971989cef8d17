/*
 * Fills the list in two stages. firstRun adds the apps of an ItemLoader on the same object, and
 * updateUI later puts the descriptor's apps in their place, one row for each icon that ensureIcon
 * obtains. After either stage showButtonIfListed turns the open button on or off by the
 * controller's row count.
 */
#include "game/ads/promotion/more_apps_handler.hpp"

#include "game/ads/promotion/more_apps_scroll_controller.hpp"

// Logs and returns null when the controller is absent, so callers must test the result.
MoreAppsScrollController* MoreAppsHandler::list() const {
  auto* controller = object().get_component<MoreAppsScrollController>();
  if (!controller) error("no MoreAppsScrollController beside the handler");
  return controller;
}

void MoreAppsHandler::showButtonIfListed() {
  auto* controller = list();
  if (engine::Object* button = _moreAppsBtn.get()) button->set_active(controller && controller->ItemCount() > 0);
}

void MoreAppsHandler::firstRun() {
  if (engine::Object* button = _moreAppsBtn.get()) button->set_active(false);
  auto* loader = object().get_component<ItemLoader>();
  if (!loader) return;
  if (auto* controller = list())
    for (const ItemElement& app : loader->AndroidApps)
      if (app.AppId != ownAppId()) controller->AddItem({app.AppIcon, app.AppName, getBtnAction(app.AppId)});
  showButtonIfListed();
  invoke("RemoveItemLoader", 0.1f, &MoreAppsHandler::RemoveItemLoader);
}

// The loader is looked up again when the delayed call fires, so one that is already gone is
// skipped.
void MoreAppsHandler::RemoveItemLoader() {
  if (auto* loader = object().get_component<ItemLoader>()) world().destroy(*loader);
}

engine::Routine MoreAppsHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    error("desciptor is NULL");
    co_return;
  }
  // Clearing waits for the first usable icon, so a pass that obtains none keeps the rows already
  // listed.
  bool cleared = false;
  const int count = _currentDesc->AppsCount;
  for (int i = 0; i < count; ++i) {
    bool ok = false;
    co_await ensureIcon(i, forceReplace, ok);
    auto* controller = list();
    if (!ok || !controller) continue;
    // The built-in rows give way to the first descriptor row of this pass.
    if (!cleared) controller->ClearList();
    cleared = true;
    const AppItem& item = _currentDesc->Items[size_t(i)];
    controller->AddItem({sprite(i), item.AppTitle, getBtnAction(item.Id)});
  }
  showButtonIfListed();
  finishPass(forceReplace);
}
