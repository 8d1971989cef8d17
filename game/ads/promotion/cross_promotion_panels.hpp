#pragma once
// The panels that carry the six cross-promotion handlers, with each handler's descriptor
// address and log switch read from content/settings/cross_promotion.json (one object per
// handler class name: {"configFileUrl": ..., "logOn": ...}) and the built-in apps of the
// list of more apps under "ItemLoader".
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "game/ads/promotion/more_apps_items.hpp"

class MoreAppsHandler;

void BuildCrossPromotionPanels(engine::World& world, engine::Object& canvas);

// One promo panel named `name` holding a Handler (one of the five promo handlers) with its
// PromoImage, PlayBtn and close control (shown once a promotion is set up).
template <class Handler>
Handler& BuildPromoPanel(engine::Object& parent, std::string name, engine::Vec2 position);

// The list of more apps: handler, scroll controller with its row template, the button that
// opens the list, and an ItemLoader when there are built-in apps.
MoreAppsHandler& BuildMoreAppsPanel(engine::Object& parent, std::vector<ItemElement> builtInApps);
