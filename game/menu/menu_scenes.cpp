// The start scene ("Start") and the menu scene ("Menu"): [1] shared pieces, [2] the boat
// stage, [3] binding the panels' components, [4] the scenes.
#include "game/menu/menu_scenes.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/core.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/packages/daily_prize/daily_prize.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/placement/ad_placements.hpp"
#include "game/ads/promotion/cross_promotion_panels.hpp"
#include "game/ads/promotion/store_page.hpp"
#include "game/appearance/unit_looks.hpp"
#include "game/content/battle_scene_content.hpp"
#include "game/content/objective_icons.hpp"
#include "game/menu/boat_catalogue.hpp"
#include "game/menu/level_selection.hpp"
#include "game/menu/main_menu.hpp"
#include "game/menu/menu_panels.hpp"
#include "game/menu/menu_sea_view.hpp"
#include "game/menu/panel_layout.hpp"
#include "game/menu/rating_bars.hpp"
#include "game/menu/scene_switch.hpp"
#include "game/menu/selection_cam_movemoment.hpp"
#include "game/menu/settings.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/stage_framing.hpp"
#include "game/menu/thumbnail_marks.hpp"
#include "game/menu/vehicle_selection.hpp"
#include "game/menu/volume_settings.hpp"
#include "game/state/game_data.hpp"
#include "game/state/modes.hpp"
#include "game/state/pref_keys.hpp"

namespace {

namespace ui = engine::ui;
constexpr const char* kMenuSettings = "settings/menu.json";
// The level layout needs btnSelectLevel0 to btnSelectLevel14; BindLevelSelection logs each one
// that is missing.
constexpr int kLevelButtons = 15;

// [1] ------------------------------------------------------------------------------------

const std::filesystem::path& ContentDir(const engine::World& world) {
  // Static, because the function returns a reference. Without the AppPaths service the folder is
  // empty, and a path joined to it is relative to the working directory.
  static const std::filesystem::path none;
  auto* paths = world.service<engine::AppPaths>();
  return paths ? paths->content_dir : none;
}

// One field of a settings file in the content folder; false (after one error line that
// ends with `otherwise`) when the file or the field is missing or wrong.
template <class T>
bool ReadSetting(const engine::World& world, const char* file, std::string_view key, T& out,
                 std::string_view otherwise) {
  // Faults are gathered locally, so a failed read ends in one log line and the caller carries on
  // with its own default.
  std::vector<std::string> faults;
  engine::data::JsonReader reader(file, faults);
  auto doc = reader.parse_file(ContentDir(world) / file);
  if (doc && !doc->is_object()) reader.fault("", "expected a JSON object");
  if (doc && doc->is_object() && reader.read(*doc, "", key, out)) return true;
  // front() relies on the reader having recorded a fault for any failed parse or read; a document
  // that is not an object gets its fault above. Only the first fault is logged, followed by what
  // happens instead.
  engine::log_error(faults.front() + "; " + std::string(otherwise));
  return false;
}

// The delay from the file counts only if the whole read succeeded; otherwise the result is 0 and
// the start scene does not wait.
int32_t ReadStartDelay(const engine::World& world) {
  int32_t seconds = 0;
  return ReadSetting(world, "settings/start_scene.json", "time", seconds, "starting at once") ? seconds : 0;
}

// Holds GameData for the whole run: the first scene creates it, later ones find it alive.
void EnsureGameData(engine::World& world) {
  // Both scene builders call this, so it does not matter which scene runs first. Creating the
  // object again while Instance is set would give the run a second GameData.
  if (GameData::Instance) return;
  world.create("GameData").add_component<GameData>();
}

// An element of a panel's layout that the code needs; a missing one is named in the log.
engine::Object* Need(engine::Object& panel, std::string_view path, std::string_view layout) {
  // The path may go through several levels, such as "btnSetSound/icon". A missing element gives
  // nullptr and the build goes on, so callers must accept it.
  engine::Object* found = panel.find_child(path);
  if (!found) engine::log_error(std::string(layout) + ": " + panel.name() + "/" + std::string(path) + ": missing");
  return found;
}

template <class T>
engine::Handle<T> Need(engine::Object& panel, std::string_view path, std::string_view layout) {
  // The untyped Need has already logged a missing element, so only an element without the wanted
  // component is reported here. Each problem thus gives one line, and the handle is empty in both
  // cases.
  engine::Object* found = Need(panel, path, layout);
  T* component = found ? found->get_component<T>() : nullptr;
  if (found && !component)
    engine::log_error(std::string(layout) + ": " + panel.name() + "/" + std::string(path) + ": of the wrong type");
  return engine::Handle<T>(component);
}

// A table of the fields a panel's component holds and the paths of the layout elements
// they are bound to: {&Component::field, "path/in/panel"}. T is the element's component
// (engine::Object for the element itself).
template <class Owner, class T>
using PanelParts = std::initializer_list<std::pair<engine::Handle<T> Owner::*, std::string_view>>;

// Callers name T, and Owner is deduced from the first argument. The test inside is made at compile
// time because an Object is the element itself and not a component, so it must not go through
// get_component.
template <class T, class Owner>
void BindParts(Owner& owner, engine::Object& panel, std::string_view layout, PanelParts<Owner, T> parts) {
  for (const auto& [field, path] : parts) {
    if constexpr (std::is_same_v<T, engine::Object>)
      owner.*field = engine::Handle<engine::Object>(Need(panel, path, layout));
    else
      owner.*field = Need<T>(panel, path, layout);
  }
}

// The same for the canvas's panels, by their names; a missing panel stays empty.
template <class Owner>
void BindPanels(Owner& owner, engine::Object& canvas, PanelParts<Owner, engine::Object> panels) {
  // Unlike the parts of a layout, a panel that is not found is not logged here; its field just
  // gets an empty handle.
  for (const auto& [field, name] : panels) owner.*field = engine::Handle<engine::Object>(canvas.find_child(name));
}

// Builds a panel object under the canvas, hidden, and fills it from its layout file.
engine::Object& BuildPanel(engine::Object& canvas, const MenuPanel& panel) {
  // The object is created before its layout is looked at, so it can be found under the canvas by
  // name even if the layout is absent. BindMainMenu depends on that when it dereferences
  // find_child.
  engine::Object& object = ui::make_panel(canvas, panel.name, {});
  auto* rect = object.get_component<ui::Rect>();
  rect->stretch();
  rect->safe_content = true;  // its backdrops and dims reach past the safe area with "full_screen"
  // Each panel starts hidden; BuildMenu turns on the main panel once everything is bound.
  object.set_active(false);
  std::error_code ec;
  // An absent optional layout still returns the empty panel, which keeps the built panels in step
  // with the entries of MenuPanels().
  if (panel.optional && !std::filesystem::exists(ContentDir(canvas.world()) / panel.layout, ec)) return object;
  LoadPanelLayout(object, panel.layout);
  return object;
}

// [2] ------------------------------------------------------------------------------------

// The turntable: one model per boat on a stage over the water, hidden until chosen, and
// the camera that orbits it.
std::vector<engine::Handle<engine::Object>> BuildStage(engine::World& world, const std::vector<BoatOffer>& boats) {
  engine::Object& sea = world.create("StageSea");
  sea.add_component<engine::render::WaterSurface>();
  engine::Object& root = world.create("Stage");
  std::vector<engine::Handle<engine::Object>> models;
  // Model i belongs to boats[i]. VehicleSelection receives this list beside the prices and
  // ratings, which are in the same order, so no boat may be skipped.
  for (size_t i = 0; i < boats.size(); ++i) {
    engine::Object& model = world.create("Boat" + std::to_string(i), &root);
    model.add_component<engine::render::MeshRenderer>(boats[i].mesh, kPlayerTint);
    // A boat whose mesh is not found keeps its default scale and position but is still added to
    // the list, so the boats after it keep their index.
    if (const auto* mesh = engine::render::find_mesh(world, boats[i].mesh)) {
      const StageFrame frame = FrameOnStage(*mesh);
      model.set_local_scale(engine::Vec3(frame.scale));
      model.set_position(frame.offset);
    }
    model.set_active(false);
    models.emplace_back(&model);
  }
  engine::Object& camera = world.create("StageCamera");
  // The camera starts about 16.4 units from the origin across the water (10 and 13 along the two
  // axes), 4.5 above it, and looks at a point just over the surface.
  camera.set_position({10.0f, 4.5f, -13.0f});
  camera.look_at({0.0f, 0.5f, 0.0f});
  camera.add_component<engine::render::Camera>();
  // The orbiting component is given the common parent of the boats, so it needs no change when
  // another boat is shown.
  camera.add_component<SelectionCamMovemoment>().vehicleRoot = &root;
  return models;
}

// Behind the other menus: the player's current boat at anchor, away from the stage, and the
// camera that circles it while the boat selection is closed.
void BuildAnchorage(engine::World& world, const std::vector<BoatOffer>& boats, engine::Object& stagePanel,
                    engine::Object& mainPanel) {
  // With an empty catalogue there is no boat 0 to fall back on, so neither the anchored boat nor
  // its camera is made.
  if (boats.empty()) return;
  const auto* prefs = world.service<engine::Prefs>();
  const int32_t item = prefs ? prefs->get_int(pref_keys::currentItem, 0) : 0;
  // A stored index outside the catalogue falls back to the first boat: with five boats, both -1
  // and 5 give boat 0. The index is read once, while the scene is built, so this boat stays the
  // same until the menu is built again.
  const BoatOffer& offer = boats[item >= 0 && size_t(item) < boats.size() ? size_t(item) : 0];
  engine::Object& boat = world.create("AnchoredBoat");
  // Some 286 units from the stage at the origin, which keeps each boat out of the other's scene.
  // MenuSeaView keeps this x and z and replaces the height with its heave.
  boat.set_position({-120.0f, 0.0f, 260.0f});
  boat.add_component<engine::render::MeshRenderer>(offer.mesh, kPlayerTint);
  engine::Object& camera = world.create("MenuSeaCamera");
  camera.add_component<engine::render::Camera>();
  auto& view = camera.add_component<MenuSeaView>();
  // The two panels do different jobs. While stagePanel is open this camera drops to depth -1,
  // under the stage camera's 0; otherwise it is at 1 and draws over it. boatPanel decides whether
  // the boat is visible, so under menus other than the main panel only the sea is seen.
  view.stagePanel = &stagePanel;
  view.anchoredBoat = &boat;
  view.boatPanel = &mainPanel;
  // The view's distance grows with this radius, being radius / (0.2 * half width). The floor of 4
  // keeps a small mesh from pulling the camera in: a radius of 2.5 counts as 4, which at a half
  // width of 1 gives 20 units instead of 12.5.
  if (const auto* mesh = engine::render::find_mesh(world, offer.mesh)) view.boatRadius = std::max(4.0f, mesh->radius);
}

// [3] ------------------------------------------------------------------------------------

void BindVehicleSelection(VehicleSelection& boats, engine::Object& panel, const std::vector<BoatOffer>& offers,
                          std::vector<engine::Handle<engine::Object>> models, engine::Object& canvas) {
  const char* layout = "ui/menu/vehicle_selection_panel.json";
  boats.vehicles = std::move(models);
  // These lists are parallel, with index i meaning the same boat in each of them and in
  // `vehicles`. A missing glow still adds an empty handle, so the later ones do not shift. A new
  // boat in the catalogue also needs its own thumbnail in the layout.
  for (size_t i = 0; i < offers.size(); ++i) {
    boats.prices.push_back(offers[i].price);
    boats._Hp.push_back(offers[i].hp);
    boats._speed.push_back(offers[i].speed);
    boats._armour.push_back(offers[i].armour);
    boats._turn.push_back(offers[i].turn);
    boats.titles.push_back(offers[i].title);
    boats.glowBtn.emplace_back(Need(panel, "thumbs/btnSelectVehicle" + std::to_string(i) + "/glow", layout));
  }
  using V = VehicleSelection;
  BindParts<ui::Text>(boats, panel, layout,
                      {{&V::HP, "ratings/HP"},
                       {&V::speed, "ratings/speed"},
                       {&V::armour, "ratings/armour"},
                       {&V::turn, "ratings/turn"},
                       {&V::titleText, "boatTitle"},
                       {&V::priceText, "priceText"},
                       {&V::coinsText, "coinsText"}});
  BindParts<engine::Object>(boats, panel, layout,
                            {{&V::selectButton, "btnContinue"},
                             {&V::buyButton, "btnBuyVehicle"},
                             {&V::nextButton, "btnNext"},
                             {&V::prevButton, "btnPrevious"},
                             {&V::notEnoughCashPanel, "notEnoughCashPanel"}});
  // These panels lie outside the boat panel, so they are looked up from the canvas. BuildMenu has
  // built all panels by then, whatever their order.
  BindPanels(boats, canvas,
             {{&V::mainPanel, "mainPanel"}, {&V::modeSelectionPanel, "modePanel"}, {&V::storePanel, "storePanel"}});
}

void BindLevelSelection(LevelSelection& levels, engine::Object& panel, engine::Object& canvas) {
  const char* layout = "ui/menu/level_selection_panel.json";
  for (int k = 0; k < kLevelButtons; ++k) {
    // Buttons are numbered from 0, so the first level is btnSelectLevel0. Button and lock are both
    // added even when missing, which keeps entry k on level button k in both lists.
    const std::string button = "levelScroll/Content/btnSelectLevel" + std::to_string(k);
    levels.levelButtons.push_back(Need<ui::Button>(panel, button, layout));
    levels.lockImage.emplace_back(Need(panel, button + "/lock", layout));
  }
  levels.scrollRect = Need<ui::ScrollView>(panel, "levelScroll", layout);
  BindParts<ui::Text>(levels, panel, layout,
                      {{&LevelSelection::levelObjective, "levelObjective"}, {&LevelSelection::levelnum, "levelnum"}});
  levels.loadingPanel = Need(panel, "loadingPanel", layout);
  levels.modeSelection = canvas.find_child("modePanel");
  // Sized for all modes up front because the lists are stored by mode.number(), which must stay
  // below kModes.size(). A mode without levels keeps an empty list at its place.
  levels.modeLevels.resize(kModes.size());
  for (const Mode& mode : kModes) {
    if (!mode.has_levels) continue;
    std::vector<std::string> faults;
    auto content = LoadBattleSceneContent(
        ContentDir(canvas.world()) / mode.content_file, std::string(mode.content_file),
        [](std::string_view) { return true; }, faults);
    // Faults are logged and do not stop the menu. If no content comes back, the mode's list stays
    // empty and the next mode is still read.
    for (const auto& fault : faults) engine::log_error(fault);
    if (content) levels.modeLevels[size_t(mode.number())] = std::move(content->levels);
  }
}

void BindSettings(Settings& settings, engine::Object& panel) {
  const char* layout = "ui/menu/settings_panel.json";
  using S = Settings;
  // The paths must match the layout's names letter for letter, "btnSetSteeringnsControl" included;
  // a mismatch is logged by Need and leaves that field empty. The marks, ticks and hovers are
  // children of the buttons they belong to.
  BindParts<engine::Object>(settings, panel, layout,
                            {{&S::lowQualityImage, "btnSetLowQuality/mark"},
                             {&S::mediumQualityImage, "btnSetMediumQuality/mark"},
                             {&S::highQualityImage, "btnSetHighQuality/mark"},
                             {&S::buttonsTick, "btnSetButtonsControl/tick"},
                             {&S::buttonsHover, "btnSetButtonsControl/hover"},
                             {&S::tiltTick, "btnSetTiltControl/tick"},
                             {&S::tiltHover, "btnSetTiltControl/hover"},
                             {&S::steeringTick, "btnSetSteeringnsControl/tick"},
                             {&S::steeringHover, "btnSetSteeringnsControl/hover"},
                             {&S::frameRate30Mark, "btnSetFrameRateCap30/mark"},
                             {&S::frameRate60Mark, "btnSetFrameRateCap60/mark"},
                             {&S::frameRateDisplayMark, "btnSetFrameRateCap0/mark"},
                             {&S::storageWarning, "storageWarning"}});
  settings.soundImage = Need<ui::Image>(panel, "btnSetSound/icon", layout);
  // Both pictures are loaded now, so the one sound icon can be switched between them without
  // reading a file.
  settings.soundOnSprite = LoadObjectiveIcon(panel.world(), "sound_on");
  settings.soundOffSprite = LoadObjectiveIcon(panel.world(), "sound_off");
  BindParts<ui::Text>(settings, panel, layout,
                      {{&S::soundLabel, "btnSetSound/label"},
                       {&S::sensitivityText, "sensitivityText"},
                       {&S::deadZoneText, "deadZoneText"},
                       {&S::interstitialsLabel, "btnSetInterstitials/label"}});
  BindParts<ui::Slider>(settings, panel, layout,
                        {{&S::sensitivitySlider, "sensitivitySlider"}, {&S::deadZoneSlider, "deadZoneSlider"}});
}

void BindMainMenu(MainMenu& menu, engine::Object& canvas, const engine::World& world) {
  BindPanels(menu, canvas,
             {{&MainMenu::policyPanel, "policyPanel"},
              {&MainMenu::mainPanel, "mainPanel"},
              {&MainMenu::modePanel, "modePanel"},
              {&MainMenu::vehicleSelectionPanel, "vehicleSelectionPanel"},
              {&MainMenu::storePanel, "storePanel"},
              {&MainMenu::settingsPanel, "settingsPanel"},
              {&MainMenu::levelSelectionPannel, "levelSelectionPannel"},
              {&MainMenu::quitPanel, "quitPanel"}});
  // find_child is dereferenced without a test, here and in the next line. That holds because
  // BuildPanel makes an object for each entry of MenuPanels(), even when its layout fails;
  // renaming or removing "modePanel" or "mainPanel" there would break it.
  menu.coinsMode = Need<ui::Button>(*canvas.find_child("modePanel"), "btnSelectMode3", "ui/menu/mode_panel.json");
  menu.coinsText = Need<ui::Text>(*canvas.find_child("mainPanel"), "coinsText", "ui/menu/main_panel.json");
  // Without the platform settings neither address is filled in. The page for RateUs is put
  // together from the settings, while the one for MoreGame is read from the menu's settings file.
  if (auto* platform = world.service<engine::PlatformSettings>()) {
    menu.rateUsAddress = StorePageAddress(platform->store_web_address, platform->app_identifier);
    ReadSetting(world, kMenuSettings, "developerPage", menu.moreGameAddress,
                "the developer page's button opens nothing");
  }
}

// [4] ------------------------------------------------------------------------------------

// A picture of content/ui/art; a missing one is named in the log and its image stays plain.
std::shared_ptr<const engine::Sprite> Art(const engine::World& world, std::string_view name) {
  // Both the service and its find callback may be unset; either case ends like a missing picture,
  // with a log line and a null sprite.
  const auto* source = world.service<ui::SpriteSource>();
  auto sprite = source && source->find ? source->find(name) : nullptr;
  if (!sprite) engine::log_error("ui/art/" + std::string(name) + ".png: missing or not a picture");
  return sprite;
}

// The title picture over the whole screen, cut to its shape, and the logo over its sky.
void BuildStart(engine::World& world) {
  EnsureGameData(world);
  world.create("SceneSwitch").add_component<SceneSwitch_Seawick>().time = ReadStartDelay(world);
  engine::Object& canvas = ui::make_canvas(world, "Canvas");
  engine::Object& splash = ui::make_panel(canvas, "splashPanel", {}, {0.05f, 0.12f, 0.25f, 1.0f});
  splash.get_component<ui::Rect>()->stretch();
  ui::Image& picture = ui::make_image(splash, "titlePicture", {});
  picture.object().get_component<ui::Rect>()->stretch();
  picture.fit = ui::ImageFit::Cover;
  picture.sprite = Art(world, "title");
  ui::make_image(splash, "logo", {{0.5f, 0.0f}, {0, 150}, {660, 200}}).sprite = Art(world, "logo");
}

void BuildMenu(engine::World& world) {
  EnsureGameData(world);
  EnsureSoundManager(world);
  // Volumes are applied after the sound manager is ensured and before the music starts, so the
  // music does not begin at another level.
  ApplyVolumeSettings(world);
  PlayMenuMusic(world);
  std::vector<std::string> faults;
  const std::vector<BoatOffer> offers = LoadBoatCatalogue(ContentDir(world), faults);
  // Must come before BuildStage and BuildAnchorage, which look up the boats' meshes to frame them
  // and to set the viewing distance.
  LoadUnitLooks(world, ContentDir(world), faults);  // the stage shows the battles' boat models
  for (const auto& fault : faults) engine::log_error(fault);
  auto models = BuildStage(world, offers);

  engine::Object& canvas = ui::make_canvas(world, "Canvas");
  // Each panel is kept with the operations of its buttons, which are empty until the binding loop
  // fills them. Pointers to these tables are taken later, so nothing may be added to the vector
  // after that point.
  std::vector<std::pair<engine::Object*, MenuOperations>> panels;
  // All panels are built before any is bound, because the binding code looks up other panels by
  // name: the boat selection, for one, needs the mode panel and the store.
  for (const MenuPanel& panel : MenuPanels()) panels.emplace_back(&BuildPanel(canvas, panel), MenuOperations{});
  BuildCrossPromotionPanels(world, *canvas.find_child("mainPanel"));
  BuildAnchorage(world, offers, *canvas.find_child("vehicleSelectionPanel"), *canvas.find_child("mainPanel"));

  // Hidden while it is bound, so it hears the daily prize from its first enabling.
  engine::Object& menuObject = world.create("MainMenu");
  // `operations()` and the bindings below work on the hidden object; it is enabled in the last
  // line of this function.
  menuObject.set_active(false);
  auto& menu = menuObject.add_component<MainMenu>();
  BindMainMenu(menu, canvas, world);
  const MenuOperations menuOperations = menu.operations();
  for (size_t i = 0; i < panels.size(); ++i) {
    engine::Object& panel = *panels[i].first;
    const MenuPanel& entry = MenuPanels()[i];
    // A panel with its own `bind` uses it, and the three names below get their components here.
    // The main, mode and policy panels match neither and keep an empty table, so their buttons go
    // straight to the main menu's operations.
    if (entry.bind) {
      panels[i].second = entry.bind(panel);
    } else if (panel.name() == "vehicleSelectionPanel") {
      auto& boats = panel.add_component<VehicleSelection>();
      BindVehicleSelection(boats, panel, offers, models, canvas);
      auto& marks = panel.add_component<ThumbnailMarks>();
      // The marks and the bars below read the same VehicleSelection, so it has to be added and
      // filled first. The thumbnails' lists follow the catalogue's order, like its own.
      marks.boats = boats;
      for (size_t k = 0; k < offers.size(); ++k) {
        const std::string thumb = "thumbs/btnSelectVehicle" + std::to_string(k);
        const char* layout = "ui/menu/vehicle_selection_panel.json";
        marks.names.push_back(Need<ui::Text>(panel, thumb + "/name", layout));
        marks.marks.push_back(Need<ui::Text>(panel, thumb + "/mark", layout));
        marks.locks.emplace_back(Need(panel, thumb + "/lock", layout));
      }
      auto& bars = panel.add_component<RatingBars>();
      bars.boats = boats;
      // k moves on even when a bar is missing, so each of the four keeps its slot: HP 0, speed 1,
      // armour 2, turn 3. The order has to agree with the one RatingBars uses.
      for (size_t k = 0;
           const char* name : {"ratings/HPBar", "ratings/speedBar", "ratings/armourBar", "ratings/turnBar"}) {
        bars.bars[k] = Need<ui::Image>(panel, name, "ui/menu/vehicle_selection_panel.json");
        if (bars.bars[k]) bars.bars[k]->fill_method = ui::FillMethod::Horizontal;
        ++k;
      }
      panels[i].second = boats.operations();
    } else if (panel.name() == "levelSelectionPannel") {
      auto& levels = panel.add_component<LevelSelection>();
      BindLevelSelection(levels, panel, canvas);
      panels[i].second = levels.operations();
    } else if (panel.name() == "settingsPanel") {
      auto& settings = panel.add_component<Settings>();
      BindSettings(settings, panel);
      // The volume sliders have their own component on the same panel. It adds no operations, so
      // the panel's buttons use only those of Settings.
      auto& volumes = panel.add_component<VolumeSettings>();
      const char* layout = "ui/menu/settings_panel.json";
      volumes.musicSlider = Need<ui::Slider>(panel, "musicVolumeSlider", layout);
      volumes.effectsSlider = Need<ui::Slider>(panel, "effectsVolumeSlider", layout);
      volumes.musicText = Need<ui::Text>(panel, "musicVolumeText", layout);
      volumes.effectsText = Need<ui::Text>(panel, "effectsVolumeText", layout);
      panels[i].second = settings.operations();
    }
  }
  // A button runs its own panel's operation first, then the main menu's, then any other
  // panel's (the main panel's button that opens the achievements, say).
  for (size_t i = 0; i < panels.size(); ++i) {
    // The first table that has the name wins. With three panels, the buttons of panel 1 search
    // table 1, the main menu's, then 0 and 2, so an operation name used by two panels still
    // reaches the button's own. These tables end with this function, so the bound actions must not
    // refer to them.
    std::vector<const MenuOperations*> tables{&panels[i].second, &menuOperations};
    for (size_t j = 0; j < panels.size(); ++j)
      if (j != i) tables.push_back(&panels[j].second);
    BindMenuButtons(*panels[i].first, tables, MenuPanels()[i].layout);
  }
  // The calendar component is found only after the binding loop, where BindDailyPrize sets up its
  // panel. It must be stored before the menu is enabled, since that is when the menu starts to
  // listen to it.
  menu.dailyPrize = world.find_component<engine::daily_prize::DailyPrize>();
  PlaceAdBreaks(canvas, "Menu");
  // The main panel is turned on before the menu object, so the menu's start code finds it open and
  // can still switch to another panel.
  menu.mainPanel->set_active(true);
  menuObject.set_active(true);
}

}  // namespace

void RegisterMenuScenes(engine::World& world) {
  // Only the builders are registered here; each runs when its scene is loaded. Code that loads a
  // scene has to use these exact names.
  world.register_scene("Start", BuildStart);
  world.register_scene("Menu", BuildMenu);
}
