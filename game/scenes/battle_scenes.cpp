// Battle scenes: [1] templates, [2] the error scene, [3] the HUD binding, [4] the battle.
#include "game/scenes/battle_scenes.hpp"

#include <algorithm>
#include <type_traits>

#include "engine/audio/audio.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/platform/prefs.hpp"
#include "game/ads/placement/ad_placements.hpp"
#include "game/appearance/unit_looks.hpp"
#include "game/battle/battle_presentation.hpp"
#include "game/battle/count_down_timer.hpp"
#include "game/battle/game_play.hpp"
#include "game/battle/gen_objective_pannel.hpp"
#include "game/battle/level_handler.hpp"
#include "game/battle/level_objective_manager.hpp"
#include "game/battle/objective_text_manager.hpp"
#include "game/battle/offer_pause.hpp"
#include "game/battle/player_health_readout.hpp"
#include "game/battle/target_kill_manager.hpp"
#include "game/combat/boat_ai/patrol_route.hpp"
#include "game/combat/pickups/pickup_templates.hpp"
#include "game/combat/setup/battle_combat.hpp"
#include "game/combat/setup/islands.hpp"
#include "game/combat/unit_health/unit_templates.hpp"
#include "game/content/battle_scene_content.hpp"
#include "game/control/boat_templates.hpp"
#include "game/control/sea.hpp"
#include "game/menu/volume_settings.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"

namespace {
namespace ui = engine::ui;
constexpr const char* kHudLayout = kBattleHudLayout;
constexpr const char* kRowLayout = "ui/objective_row.json";
// The name that joins two places: RegisterBattleTemplates registers the row under it and bind_hud
// hands it to the objective list.
constexpr const char* kRowTemplate = "ObjectiveRow";
constexpr const char* kClickClip = "button_click";

// Builds a layout file under `parent`, collecting its faults.
bool build_layout(engine::Object& parent, const std::filesystem::path& content_dir, const std::string& file,
                  std::vector<std::string>& faults) {
  // The read is capped at the parser's own size limit, so an oversized file becomes a fault here
  // instead of reaching the layout loader.
  std::string error;
  auto text = engine::data::read_text_file(content_dir / file, engine::data::ParseLimits{}.max_bytes, error);
  if (!text) {
    faults.push_back(file + ": $: " + error);
    return false;
  }
  return ui::load_layout(parent, *text, file, faults);
}

// Gives an empty handle when the path leads nowhere or the object lacks a T. Binding therefore
// never fails by itself, and whoever uses the field has to test it.
template <class T>
engine::Handle<T> find(engine::Object& root, std::string_view path) {
  engine::Object* o = root.find_child(path);
  return o ? engine::Handle<T>(o->get_component<T>()) : engine::Handle<T>();
}

engine::Handle<engine::Object> node(engine::Object& root, std::string_view path) { return root.find_child(path); }

// Runs for each row made from the template, on a bare root object. The paths below start with
// "row/" because the layout's own top element sits under that root.
void bind_row(engine::Object& root, const std::string& layout_text) {
  root.set_name("ObjectiveRow");
  root.add_component<ui::Rect>().size = {400.0f, 56.0f};
  // Takes no fault list: ValidateBattleLayouts has built the same file on a scratch world before a
  // battle is allowed to start.
  ui::load_layout(root, layout_text, kRowLayout);
  auto& row = root.add_component<LevelObjectiveManager>();
  row.objective_Text = find<ui::Text>(root, "row/objectiveText");
  row._targetKill = find<ui::Text>(root, "row/targetKill");
  row._totalKill = find<ui::Text>(root, "row/totalKill");
  row._line = find<ui::Text>(root, "row/line");
  row._cashText = find<ui::Text>(root, "row/cashPanel/cashText");
  row.healthSlider = node(root, "row/healthSlider");
  row.cashpannel = node(root, "row/cashPanel");
  row.sliderBar = find<ui::Slider>(root, "row/healthSlider/bar");
  row.sliderFill = find<ui::Image>(root, "row/healthSlider/bar/fill");
  row.targetImage = find<ui::Image>(root, "row/targetImage");
  // The timer belongs to the HUD, not to the row, so it is looked up from the top of the world.
  // The canvas and its controls must exist before a row is made, or this stays empty.
  row.TimerText = root.world().find_path("Canvas/controlCanvas/TimerText");
}

// [2] What a player sees instead of a battle whose content is broken.
void build_error_scene(engine::World& world, const std::vector<std::string>& faults) {
  // Every fault goes to the log, while the panel lists the first eight: with twelve faults, the
  // last four can be read in the log alone.
  for (const auto& fault : faults) engine::log_error(fault);
  engine::Object& canvas = ui::make_canvas(world, "Canvas");
  engine::Object& panel = ui::make_panel(canvas, "contentErrorPanel", {.size = {1200.0f, 680.0f}}, {0, 0, 0, 0.85f});
  std::string message = "This battle cannot start: its content is broken.";
  for (size_t i = 0; i < faults.size() && i < 8; ++i) message += "\n" + faults[i];
  ui::make_text(panel, "contentErrorText", {.size = {1160.0f, 520.0f}}, message, 18.0f);
  ui::make_button(panel, "btnBackToMenu", {.position = {0.0f, 280.0f}, .size = {220.0f, 60.0f}}, "Menu")
      .add_listener([&world] { world.load_scene("Menu"); });
}

// [3] The HUD's bindings: each field of GamePlay and the element of the HUD layout it
// binds, then the elements the HUD's other components bind. Binding and the content check
// both read these, so an element renamed in the layout is a content fault.
template <class T>
struct HudField {
  // A pointer to a member, so one table row can say which handle of any GamePlay to fill:
  // play.*field is that handle in the given instance.
  engine::Handle<T> GamePlay::*field;
  const char* element;
};
// Element paths start at the canvas, with a slash for each step down. An entry added to one of
// these tables is both bound and checked with no further code, provided it goes in the table of
// its component type.
constexpr HudField<engine::Object> kHudObjects[] = {
    {&GamePlay::gameoOver_P, "gameOverPanel"},
    {&GamePlay::gameSuccess_P, "gameSuccessPanel"},
    {&GamePlay::pause_P, "pausePanel"},
    {&GamePlay::leaveBattle_P, "leaveBattlePanel"},
    {&GamePlay::watchVideoToContinue, "watchVideoToContinue"},
    {&GamePlay::ControlCanvas, "controlCanvas"},
    {&GamePlay::getMissile, "getMissile"},
    {&GamePlay::getHealthKit, "getHealthKit"},
    {&GamePlay::getAirAttack, "getAirAttack"},
    {&GamePlay::watchVideoButton, "watchVideoToContinue/btnWatchVideoToCountinue"},
    {&GamePlay::completeTitle, "completeTitle"},
};
constexpr HudField<ui::Text> kHudTexts[] = {
    {&GamePlay::countDownTimeText, "watchVideoToContinue/countDownTimeText"},
    {&GamePlay::continueTitle, "watchVideoToContinue/continueTitle"},
    {&GamePlay::missileAmmo, "controlCanvas/missileCount"},
    {&GamePlay::helpCountText, "controlCanvas/helpCount"},
    {&GamePlay::healthCounteText, "controlCanvas/healthKitCount"},
    {&GamePlay::destroyCount_Text, "gameSuccessPanel/destroyCount"},
    {&GamePlay::admiral_Text, "gameSuccessPanel/admiral"},
    {&GamePlay::ammoCost_Text, "gameSuccessPanel/ammoCost"},
    {&GamePlay::total_Text, "gameSuccessPanel/total"},
    {&GamePlay::gameOverTitle, "gameOverPanel/gameOverTitle"},
    {&GamePlay::cashEarnedText, "gameOverPanel/cashEarned"},
};
constexpr HudField<ui::Image> kHudImages[] = {
    {&GamePlay::playerHealhImage, "controlCanvas/playerHealth"},
};
constexpr const char* kHealthReadoutText = "controlCanvas/playerHealthText";
constexpr const char* kLevelTimerText = "controlCanvas/TimerText/timer";
constexpr const char* kObjectiveRows = "controlCanvas/objectiveRows";
constexpr const char* kBriefingPanel = "briefingPanel";
constexpr const char* kBriefingText = "briefingPanel/objectiveText";
constexpr const char* kBriefingNext = "briefingPanel/btnNextObjective";
// Gathers the paths that bind_hud looks up outside the tables, so CheckHudBindings can ask for
// them too. A new path of that kind has to be added here by hand; for these the check tests
// presence only.
constexpr const char* kHudParts[] = {kHealthReadoutText, kLevelTimerText, kObjectiveRows,
                                     kBriefingPanel,     kBriefingText,   kBriefingNext};

template <class T, size_t N>
void bind_fields(GamePlay& play, engine::Object& canvas, const HudField<T> (&fields)[N]) {
  for (const HudField<T>& f : fields) {
    // Decided at compile time, as an Object is the node itself and not a component that could be
    // fetched from one.
    if constexpr (std::is_same_v<T, engine::Object>)
      play.*f.field = node(canvas, f.element);
    else
      play.*f.field = find<T>(canvas, f.element);
  }
}

// A fault for each bound element the layout lacks, or that lacks the component it binds.
template <class T, size_t N>
void check_fields(engine::Object& canvas, const HudField<T> (&fields)[N], const char* kind,
                  std::vector<std::string>& faults) {
  for (const HudField<T>& f : fields) {
    const engine::Object* element = canvas.find_child(f.element);
    if (!element) {
      // Adds the fault and goes on, so one run lists all the missing elements of a table.
      faults.push_back(std::string(kHudLayout) + ": $: no element named \"" + f.element + "\"");
    } else if constexpr (!std::is_same_v<T, engine::Object>) {
      // Object fields need no component, so this branch is not compiled for them, which is why
      // their table passes an empty kind.
      if (!element->get_component<T>())
        faults.push_back(std::string(kHudLayout) + ": $: \"" + f.element + "\" is not " + kind);
    }
  }
}

// Binds the HUD layout to its components and buttons.
void bind_hud(engine::Object& canvas) {
  // The layout must already stand under the canvas: the lookups below happen once, and an element
  // added later would stay unbound.
  auto& play = canvas.add_component<GamePlay>();
  bind_fields(play, canvas, kHudObjects);
  bind_fields(play, canvas, kHudTexts);
  bind_fields(play, canvas, kHudImages);
  for (auto* offer : {&play.getMissile, &play.getHealthKit, &play.getAirAttack})
    if (*offer) (*offer)->add_component<OfferPause>();
  if (play.playerHealhImage) play.playerHealhImage->fill_method = ui::FillMethod::Horizontal;
  auto& readout = canvas.add_component<PlayerHealthReadout>();
  // Shares the image that GamePlay holds, so this line has to follow the binding of the image
  // table.
  readout.bar = play.playerHealhImage;
  readout.text = find<ui::Text>(canvas, kHealthReadoutText);
  // The listeners keep a handle and test it on each tap, instead of holding a reference to the
  // component.
  engine::Handle<GamePlay> hud(play);

  for (ui::Button* button : canvas.get_components_in_children<ui::Button>(true)) {
    // The name alone decides what a button does, and the order of the tests matters.
    // "btnNextObjective" is skipped because the briefing binds it below.
    // "btnWatchVideoToCountinue" also starts with "btnWatch" but is no ammo offer, so it is
    // excluded there and falls through to gameplayBtnClick. Renaming a button in the layout can
    // therefore change its action without any fault.
    const std::string name = button->object().name();
    if (name == "btnNextObjective") continue;
    if (name.rfind("btnWatch", 0) == 0 && name != "btnWatchVideoToCountinue") {
      // "btnWatchMissileVideo" gives 1, "btnWatchHealthKitVideo" gives 2, and any other name that
      // reaches this line gives 3.
      const int32_t kind = name == "btnWatchMissileVideo" ? 1 : name == "btnWatchHealthKitVideo" ? 2 : 3;
      button->add_listener([hud, kind] {
        if (hud) hud->GetWatchVideoAmmo(kind);
      });
    } else if (name.rfind("btnClose", 0) == 0) {
      // Hides the button's direct parent, so a close button must sit immediately under the panel
      // it closes, not in a nested group.
      engine::Handle<engine::Object> offer(button->object().parent());
      button->add_listener([offer] {
        if (offer) offer->set_active(false);
      });
    } else {
      button->add_listener([hud, name] {
        if (hud) hud->gameplayBtnClick(name);
      });
    }
  }

  // Without the control canvas the battle gets neither a level timer nor objective rows, and
  // levelTimer stays empty.
  if (auto controls = play.ControlCanvas) {
    auto& timer = controls->add_component<CountDownTimer>();
    play.levelTimer = timer;
    timer.timer = find<ui::Text>(canvas, kLevelTimerText);
    auto& rows = controls->add_component<GenObjectivePannel>();
    // A template name, not an object: RegisterBattleTemplates must have registered it in this
    // world.
    rows.ObjectivePrefeb = kRowTemplate;
    rows.parent = node(canvas, kObjectiveRows);
  }

  if (auto briefing = node(canvas, kBriefingPanel)) {
    auto& text = briefing->add_component<ObjectiveTextManager>();
    text.obejctiveText = find<ui::Text>(canvas, kBriefingText);
    text.Control = play.ControlCanvas;
    // On the canvas: the panel hides itself on the last tap and would cut its own click.
    if (auto* mixer = canvas.world().service<engine::audio::Audio>()) {
      auto& click = canvas.add_component<engine::audio::AudioSource>();
      click.clip = mixer->clip(kClickClip);
      text.clickSound = click;
    }
    engine::Handle<ObjectiveTextManager> brief(text);
    if (auto next = find<ui::Button>(canvas, kBriefingNext))
      next->add_listener([brief] {
        if (brief) brief->NextObjective();
      });
  }
}

// [4] The battle: level handler first, then the world objects, then the HUD.
void build_battle(engine::World& world, const BattleSceneContent& content, const std::filesystem::path& content_dir) {
  // Filled by build_layout but not shown: build_battle_scene gets here only after the same layout
  // file has loaded without a fault.
  std::vector<std::string> faults;
  // A battle makes its own GameData only when none is live, and only in a world that has the
  // preferences service.
  if (!GameData::Instance && world.service<engine::Prefs>()) world.create("GameData").add_component<GameData>();

  CreateSea(world);
  engine::Object& level_root = world.create("LevelHandler");
  auto& handler = level_root.add_component<LevelHandler>();
  handler.levels = content.levels;
  handler.player = content.player;

  engine::Object& traffic = world.create("CreateAIObject");
  traffic.set_position(content.createAIObject.position);
  traffic.set_rotation(content.createAIObject.rotation);
  // The traffic object, the music object, the free-mode environment and the level holders are all
  // created inactive, and the handler receives a handle to each.
  traffic.set_active(false);
  handler.createAIObject = traffic;

  engine::Object& sound = world.create("bgSound");
  sound.set_active(false);
  handler.bgSound = sound;

  if (!content.freeModeEnviornemt.empty()) {
    engine::Object* environment = world.spawn(content.freeModeEnviornemt, engine::Vec3{0.0f},
                                              engine::kIdentityRotation);
    // A spawn can come back null; the handler's environment handle then stays as it was.
    if (environment) {
      environment->set_active(false);
      handler.freeModeEnviornemt = environment;
    }
  }

  // One inactive holder per group of placements. The index ties three lists together: group i
  // stands on the islands of level i and becomes entry i of the handler's list.
  for (size_t i = 0; i < content.levelPrefeb.size(); ++i) {
    engine::Object& holder = world.create("LevelContent" + std::to_string(i));
    holder.set_active(false);
    const std::vector<Island> no_islands;
    // A group past the end of the level list has no islands to stand on. The named empty list lets
    // the reference bind to either side without a copy.
    const auto& islands = i < content.levels.size() ? content.levels[i].islands : no_islands;
    for (const auto& placement : content.levelPrefeb[i]) {
      // What stands ashore stands on the island's slope, not inside it.
      engine::Vec3 at = placement.pose.position;
      // Only ever raises a unit: placed at height 0 where the ground is 2.5 it moves to 2.5, while
      // one placed at 6 stays at 6.
      at.y = std::max(at.y, IslandGround(islands, {at.x, at.z}));
      engine::Object* unit = world.spawn(placement.templateName, at, placement.pose.rotation, &holder);
      if (unit && !placement.patrol.empty()) unit->add_component<PatrolRoute>().points = placement.patrol;
    }
    // Added even when the group is empty or its spawns failed, since skipping one would shift
    // every later level onto the wrong holder.
    handler.levelPrefeb.emplace_back(holder);
  }

  world.create("TargetKillManager").add_component<TargetKillManager>().cashAmmount = content.cashAmmount;

  engine::Object& canvas = ui::make_canvas(world, "Canvas");
  // The layout comes first, because bind_hud, the ad breaks and the presentation all receive this
  // canvas and the binding searches it at once.
  build_layout(canvas, content_dir, kHudLayout, faults);
  bind_hud(canvas);
  PlaceAdBreaks(canvas, "Battle");
  AddBattlePresentation(world, canvas, sound);
}

// A boat the scene does not hold (from the command line or a stale choice) is a fault to show, not
// a battle to build; the open arenas draw their own. A level outside the list is the level set-up's
// to mend: it plays the nearest authored one, so progress saved past the list never locks a mode.
void check_selection(const engine::World& world, const BattleSceneContent& content, const std::string& file,
                     std::vector<std::string>& faults) {
  // With no current mode the check still runs; only a mode known to have no levels skips it.
  if (const Mode* mode = CurrentMode(world); mode && !mode->has_levels) return;
  const int32_t boat = GlobalConstant::seletedPlayer;
  // With five boats in the scene, 0 to 4 pass, while -1 and 5 are faults.
  if (boat < 0 || size_t(boat) >= content.player.size())
    faults.push_back(file + ": $.player: there is no boat " + std::to_string(boat) + " (the scene holds " +
                     std::to_string(content.player.size()) + ")");
}

// The level the set-up will build: the open arenas play their first, a stored level beyond the
// list the nearest authored one (as LevelHandler decides).
const LevelData* level_to_build(const Mode& mode, const BattleSceneContent& content) {
  // Leaves before the clamp below, which needs a last index of at least 0.
  if (content.levels.empty()) return nullptr;
  if (!mode.has_levels) return &content.levels.front();
  const int32_t last = int32_t(content.levels.size()) - 1;
  // With twelve levels a stored 40 gives index 11, and -1 gives 0.
  return &content.levels[size_t(std::clamp(GlobalConstant::selectedLevel, 0, last))];
}

// Collects the faults of every preparation step before deciding, so the error scene can name them
// all at once. The sea, level, units and HUD are built only when the list is still empty.
void build_battle_scene(engine::World& world, const Mode& mode) {
  std::vector<std::string> faults;
  const auto* paths = world.service<engine::AppPaths>();
  if (!paths) {
    build_error_scene(world, {"the game was started without a content folder"});
    return;
  }
  // Comes before the content is loaded, because the loader asks the world whether each template
  // name exists; in the other order, names registered here would be unknown.
  RegisterBattleTemplates(world, paths->content_dir, faults);
  PrepareBattleCombat(world, paths->content_dir, faults);
  const std::filesystem::path file = mode.content_file;
  auto content = LoadBattleSceneContent(
      paths->content_dir / file, file.generic_string(),
      [&world](std::string_view name) { return world.has_template(name); }, faults);
  ValidateBattleLayouts(paths->content_dir, faults);
  if (content) {
    check_selection(world, *content, file.generic_string(), faults);
    // The sea is prepared for the islands of the level about to be played, so the level is chosen
    // here by the same rule the handler uses. An empty level list skips the step.
    if (const LevelData* level = level_to_build(mode, *content))
      PrepareBattleSea(world, paths->content_dir, mode.scene, level->islands, faults);
  }
  // Absent content is tested as well, since it is dereferenced below.
  if (!faults.empty() || !content) {
    build_error_scene(world, faults);
    return;
  }
  ApplyVolumeSettings(world);
  build_battle(world, *content, paths->content_dir);
  // Comes last, when the level, the units and the HUD are all in place.
  ArmBattleScene(world);
}
}  // namespace

void RegisterBattleTemplates(engine::World& world, const std::filesystem::path& content_dir,
                             std::vector<std::string>& faults) {
  LoadUnitLooks(world, content_dir, faults);
  RegisterUnitTemplates(world, content_dir, faults);
  RegisterPickupTemplates(world, content_dir, faults);
  RegisterBoatTemplates(world, content_dir, faults);
  std::string error;
  auto row = engine::data::read_text_file(content_dir / kRowLayout, engine::data::ParseLimits{}.max_bytes, error);
  // The row is registered last, so a file that cannot be read costs the row template alone; the
  // fault still keeps the battle from starting.
  if (!row) {
    faults.push_back(std::string(kRowLayout) + ": $: " + error);
    return;
  }
  // The template owns a copy of the text, so making a row during the battle reads no file.
  world.register_template(kRowTemplate, [text = *row](engine::Object& root) { bind_row(root, text); });
}

// Builds the HUD on a throwaway world and tests the bindings without creating GamePlay or any
// listener, so a content check can run it with no battle.
void CheckHudBindings(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  engine::World scratch;
  engine::Object& canvas = ui::make_canvas(scratch, "Canvas");
  std::vector<std::string> layout_faults;  // reported by ValidateBattleLayouts
  // Stops at a layout that did not load, or each element it failed to build would be reported
  // again as missing.
  if (!build_layout(canvas, content_dir, kHudLayout, layout_faults)) return;
  check_fields(canvas, kHudObjects, "", faults);
  check_fields(canvas, kHudTexts, "a text", faults);
  check_fields(canvas, kHudImages, "an image", faults);
  for (const char* element : kHudParts)
    if (!canvas.find_child(element))
      faults.push_back(std::string(kHudLayout) + ": $: no element named \"" + element + "\"");
}

void ValidateBattleLayouts(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  // Built on a scratch world so that a broken layout builds nothing in the battle.
  engine::World scratch;
  // Each file gets a canvas of its own, and a fault in the first does not keep the second from
  // being checked.
  for (const char* file : {kHudLayout, kRowLayout})
    build_layout(ui::make_canvas(scratch, "Canvas"), content_dir, file, faults);
}

void RegisterBattleScenes(engine::World& world) {
  // The capture refers to the entry of the mode table, not to the loop variable, so the table must
  // outlive the registered scenes. Nothing is built here; the work happens when a scene is loaded.
  for (const Mode& mode : kModes)
    world.register_scene(std::string(mode.scene), [&mode](engine::World& w) { build_battle_scene(w, mode); });
}
