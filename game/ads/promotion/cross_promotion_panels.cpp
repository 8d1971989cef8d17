/*
 * Builds the cross-promotion interface on a canvas: five small promotion panels and a list of more
 * apps. BuildCrossPromotionPanels() reads the settings file once, then builds each panel, moves it
 * into a layout slot if there is one, and gives its handler the section of the settings named
 * after it. Faults in the settings are logged and do not stop the building, so a panel can exist
 * without a descriptor address. The interface starts mostly hidden, and the handlers receive
 * pointers to the parts they are to fill and reveal.
 */
#include "game/ads/promotion/cross_promotion_panels.hpp"

#include <nlohmann/json.hpp>

#include "engine/data/json_reader.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/promotion/more_apps_handler.hpp"
#include "game/ads/promotion/more_apps_scroll_controller.hpp"
#include "game/ads/promotion/native_ads_handlers.hpp"
#include "game/ads/promotion/promo_file_utils.hpp"
#include "game/ads/promotion/self_cross_promotion_handler.hpp"

namespace {

using engine::ui::Placement;
constexpr const char* kSettings = "settings/cross_promotion.json";

// One row of the list: icon, name and the button over both.
void BuildMoreAppsRow(engine::Object& row) {
  auto& rect = row.add_component<engine::ui::Rect>();
  rect.size = {160, 200};
  auto& view = row.add_component<ItemView>();
  view.icon = &engine::ui::make_image(row, "icon", {{0.5f, 0.0f}, {0, 70}, {120, 120}});
  view.appName = &engine::ui::make_text(row, "appName", {{0.5f, 1.0f}, {0, -30}, {160, 40}}, "", 18);
  view.btn = &engine::ui::make_button(row, "btn", {{0.5f, 0.5f}, {0, 0}, {160, 200}});
  // Alpha 0 hides the button's own image, which spans the whole 160 by 200 row and would otherwise
  // cover the icon and the name.
  view.btn->object().get_component<engine::ui::Image>()->color = {0, 0, 0, 0};
}

// Faults of the settings file are logged one per line as "file: json-path: message".
void LogFaults(const std::vector<std::string>& faults) {
  for (const auto& fault : faults) engine::log_error(fault);
}

// Every failure returns an empty object, never null, so callers can test for a key straight away
// and treat a missing file like a file without sections.
nlohmann::json ReadSettings(const engine::World& world) {
  auto* paths = world.service<engine::AppPaths>();
  if (!paths) return nlohmann::json::object();
  std::vector<std::string> faults;
  engine::data::JsonReader reader(kSettings, faults);
  auto doc = reader.parse_file(paths->content_dir / kSettings);
  // Recorded before the next test because faults.front() needs at least one entry. For a file that
  // does not parse, the entry has to come from the reader itself.
  if (doc && !doc->is_object()) reader.fault("", "not a JSON object");
  if (!doc || !doc->is_object()) {
    engine::log_error(faults.front() + "; cross-promotion has no descriptor addresses");
    return nlohmann::json::object();
  }
  return *doc;
}

// A missing section leaves the handler's fields at their defaults and is logged. The address has
// to be in place before the handler's start() runs, since that may begin a download from it.
void Configure(CrossPromoHandler& handler, const nlohmann::json& settings, const char* key) {
  std::vector<std::string> faults;
  engine::data::JsonReader reader(kSettings, faults);
  if (!settings.contains(key) || !settings[key].is_object()) {
    engine::log_error(std::string(kSettings) + ": " + engine::data::shown_path(key) +
                      ": missing; the handler has no descriptor address");
    return;
  }
  const auto& entry = settings[key];
  reader.read(entry, key, "configFileUrl", handler.configFileUrl);
  // The || works as "unless": when logOn is absent the right side is skipped and the default
  // stays, without a fault. configFileUrl above has no such test, because it is required.
  reader.absent(entry, "logOn") || reader.read(entry, key, "logOn", handler.logOn);
  LogFaults(faults);
}

std::vector<ItemElement> BuiltInApps(const engine::World& world, const nlohmann::json& settings) {
  std::vector<ItemElement> apps;
  auto* paths = world.service<engine::AppPaths>();
  // The contains() test must come first, since operator[] on a const JSON object has undefined
  // behaviour for a key that is not there.
  if (!paths || !settings.contains("ItemLoader")) return apps;
  std::vector<std::string> faults;
  engine::data::JsonReader reader(kSettings, faults);
  // An absent list is allowed and becomes nullptr, which ends the loop below before its first
  // turn.
  const nlohmann::json* list = reader.absent(settings["ItemLoader"], "AndroidApps")
                                   ? nullptr
                                   : reader.array(settings["ItemLoader"], "ItemLoader", "AndroidApps");
  for (size_t i = 0; list && i < list->size(); ++i) {
    const auto& node = (*list)[i];
    const std::string where = engine::data::index_path("ItemLoader.AndroidApps", i);
    ItemElement app;
    // An entry without a readable AppId is skipped and the rest are kept. The index still counts
    // file positions: if entry 1 is skipped, a fault in the next entry is reported at index 2,
    // although that app is second in the result.
    if (!reader.read(node, where, "AppId", app.AppId)) continue;
    reader.absent(node, "AppName") || reader.read(node, where, "AppName", app.AppName);
    // The icon is optional, and an image that cannot be read costs the app its icon and adds a
    // fault, but the app still joins the list.
    if (std::string icon; !reader.absent(node, "AppIcon") && reader.read(node, where, "AppIcon", icon)) {
      app.AppIcon = promo_files::MakeSprite(promo_files::LoadImage(paths->content_dir / icon));
      if (!app.AppIcon) reader.fault(engine::data::join_path(where, "AppIcon"), "not a readable image");
    }
    apps.push_back(std::move(app));
  }
  LogFaults(faults);
  return apps;
}

}  // namespace

// Serves handler classes that differ in the name of one member: some call the close control
// closeBtn, others closeButton. The requires tests choose at compile time, both for the name of
// the element and for the member that is assigned, so a Handler needs one of the two as well as
// PromoImage and PlayBtn.
template <class Handler>
Handler& BuildPromoPanel(engine::Object& parent, std::string name, engine::Vec2 position) {
  engine::Object& panel = engine::ui::make_panel(parent, std::move(name), {{1.0f, 0.0f}, position, {220, 260}});
  auto& handler = panel.add_component<Handler>();
  auto& image = engine::ui::make_image(panel, "PromoImage", {{0.5f, 0.0f}, {0, 100}, {180, 180}});
  image.set_enabled(false);  // shown once a promotion is set up
  auto& play = engine::ui::make_button(panel, "PlayBtn", {{0.5f, 1.0f}, {0, -30}, {160, 44}}, "Play");
  play.object().set_active(false);  // an empty promotion shows no frame
  std::string closeName = "closeButton";
  if constexpr (requires { handler.closeBtn; }) closeName = "closeBtn";
  auto& close = engine::ui::make_button(panel, closeName, {{1.0f, 0.0f}, {-16, 16}, {32, 32}}, "X");
  close.object().add_component<engine::ui::Panel>();
  close.object().set_active(false);
  // The listener captures handles, not references, and tests each one, so closing still works
  // after one of the parts has been destroyed.
  engine::Handle<engine::Object> promo(&image.object()), button(&play.object()), closeObject(&close.object());
  close.add_listener([promo, button, closeObject] {
    for (const auto& part : {promo, button, closeObject})
      if (part) part->set_active(false);
  });
  handler.PromoImage = &image;
  handler.PlayBtn = &play;
  if constexpr (requires { handler.closeBtn; })
    handler.closeBtn = &close.object();
  else
    handler.closeButton = &close.object();
  return handler;
}

// The template's body is visible in this source file alone, so each handler type needs an explicit
// instantiation here. A new type without one compiles elsewhere against the declaration but fails
// to link.
template SelfCrossPromotionHandler& BuildPromoPanel<SelfCrossPromotionHandler>(engine::Object&, std::string,
                                                                               engine::Vec2);
template GameLink2Handler& BuildPromoPanel<GameLink2Handler>(engine::Object&, std::string, engine::Vec2);
template GameLink3Handler& BuildPromoPanel<GameLink3Handler>(engine::Object&, std::string, engine::Vec2);
template IconLinkHandler& BuildPromoPanel<IconLinkHandler>(engine::Object&, std::string, engine::Vec2);
template NativeAdsHandler& BuildPromoPanel<NativeAdsHandler>(engine::Object&, std::string, engine::Vec2);

// The outer panel holds the opener and the components and stays active, while the inner list panel
// is what gets opened and closed. Were they one object, closing the list would also hide the
// button that reopens it.
MoreAppsHandler& BuildMoreAppsPanel(engine::Object& parent, std::vector<ItemElement> builtInApps) {
  engine::Object& panel = engine::ui::make_panel(parent, "moreAppsPanel", {{0.5f, 1.0f}, {0, -130}, {900, 240}});
  // Opaque, since it opens over the menu's buttons, and with a close control of its own.
  auto& listPanel = engine::ui::make_panel(panel, "moreAppsList", {{0.5f, 0.5f}, {0, 0}, {900, 240}},
                                           {0.05f, 0.09f, 0.18f, 0.97f});
  auto& scroll = engine::ui::make_scroll_view(listPanel, "scroll", {{0.5f, 0.5f}, {0, 0}, {880, 220}}, 1600);
  listPanel.set_active(false);  // opened by its button, so it covers nothing until asked
  engine::Handle<engine::Object> list(&listPanel);
  auto& close = engine::ui::make_button(listPanel, "btnCloseMoreApps", {{1.0f, 0.0f}, {-20, 20}, {32, 32}}, "X");
  close.add_listener([list] {
    if (list) list->set_active(false);
  });
  auto& opener = engine::ui::make_button(panel, "moreAppsBtn", {{0.0f, 0.0f}, {80, -24}, {160, 44}}, "More games");
  opener.add_listener([list] {
    // Toggles on the list's own active flag, so the same button opens and closes it and stays in
    // step with the close control.
    if (list) list->set_active(!list->active_self());
  });

  auto& controller = panel.add_component<MoreAppsScrollController>();
  controller._itemTemplate = BuildMoreAppsRow;
  controller._fitter = scroll.content;
  // With no built-in apps the ItemLoader is not added at all, so code that looks for one on this
  // panel has to accept its absence.
  if (!builtInApps.empty()) panel.add_component<ItemLoader>().AndroidApps = std::move(builtInApps);
  auto& handler = panel.add_component<MoreAppsHandler>();
  handler._moreAppsBtn = &opener.object();
  return handler;
}

namespace {

// A layout may reserve a place for a panel or a button with an element named after it +
// "Slot" (among the layout's children; by default the object's parent is the layout); the
// object then sits centred in that slot instead of at its default place.
engine::Object& Placed(engine::Object& panel, engine::Object* layout = nullptr) {
  // The default suits a panel that is a direct child of the layout. An object nested deeper must
  // name its layout, or the slot is looked for among the wrong children.
  if (!layout) layout = panel.parent();
  engine::Object* slot = layout ? layout->find_child(panel.name() + "Slot") : nullptr;
  if (!slot) return panel;
  panel.set_parent(slot, false);
  auto* rect = panel.get_component<engine::ui::Rect>();
  // The offset given at building time is relative to the old parent, so both anchors and position
  // are reset. For example, selfCrossPromoPanel moves into "selfCrossPromoPanelSlot" and its
  // offset of (-130, 150) becomes (0, 0), while its size is not touched. The object must carry a
  // Rect, as the pointer is used unchecked.
  rect->anchor_min = rect->anchor_max = {0.5f, 0.5f};
  rect->position = {0, 0};
  return panel;
}

// Lets a handler be placed through the object it sits on and returns the handler, so the call can
// be nested inside Configure(). The inner call picks the overload above, because a non-template
// function wins an equal match.
template <class Handler>
Handler& Placed(Handler& handler) {
  Placed(handler.object());
  return handler;
}

}  // namespace

void BuildCrossPromotionPanels(engine::World& world, engine::Object& canvas) {
  nlohmann::json settings = ReadSettings(world);
  // Default offsets form a grid for panels of 220 by 260: columns are 230 apart (-130, -360, -590)
  // and rows 270 apart (150, 420), which leaves gaps of 10. A larger panel needs wider steps.
  Configure(Placed(BuildPromoPanel<SelfCrossPromotionHandler>(canvas, "selfCrossPromoPanel", {-130, 150})), settings,
            "SelfCrossPromotionHandler");
  Configure(Placed(BuildPromoPanel<GameLink2Handler>(canvas, "gameLink2Panel", {-130, 420})), settings,
            "GameLink2Handler");
  Configure(Placed(BuildPromoPanel<GameLink3Handler>(canvas, "gameLink3Panel", {-360, 150})), settings,
            "GameLink3Handler");
  Configure(Placed(BuildPromoPanel<IconLinkHandler>(canvas, "iconLinkPanel", {-360, 420})), settings,
            "IconLinkHandler");
  Configure(Placed(BuildPromoPanel<NativeAdsHandler>(canvas, "nativeAdsPanel", {-590, 150})), settings,
            "NativeAdsHandler");
  MoreAppsHandler& moreApps = Placed(BuildMoreAppsPanel(canvas, BuiltInApps(world, settings)));
  Configure(moreApps, settings, "MoreAppsHandler");
  // The opener's parent is moreAppsPanel, so the canvas is passed as the layout to have
  // "moreAppsBtnSlot" looked up beside the other slots. Its listener holds a handle to the list,
  // so the button keeps working after the move.
  if (engine::Object* opener = moreApps._moreAppsBtn.get()) Placed(*opener, &canvas);
}
