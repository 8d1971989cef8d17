// Battle scenes: [1] templates, [2] the error scene, [3] the HUD binding, [4] the battle.
#include "game/scenes/battle_scenes.hpp"

#include <algorithm>

#include "engine/audio/audio.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/platform/prefs.hpp"
#include "game/ads/ad_placements.hpp"
#include "game/battle/battle_presentation.hpp"
#include "game/battle/count_down_timer.hpp"
#include "game/battle/game_play.hpp"
#include "game/battle/offer_pause.hpp"
#include "game/battle/player_health_readout.hpp"
#include "game/menu/volume_settings.hpp"
#include "game/battle/gen_objective_pannel.hpp"
#include "game/battle/level_handler.hpp"
#include "game/battle/level_objective_manager.hpp"
#include "game/battle/objective_text_manager.hpp"
#include "game/battle/target_kill_manager.hpp"
#include "game/combat/boat_ai/patrol_route.hpp"
#include "game/combat/pickups/pickup_templates.hpp"
#include "game/combat/setup/battle_combat.hpp"
#include "game/combat/setup/islands.hpp"
#include "game/combat/unit_health/unit_templates.hpp"
#include "game/content/battle_scene_content.hpp"
#include "game/control/boat_templates.hpp"
#include "game/control/sea.hpp"
#include "game/looks/unit_looks.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"

namespace {
namespace ui = engine::ui;
constexpr const char* kHudLayout = kBattleHudLayout;
constexpr const char* kRowLayout = "ui/objective_row.json";
constexpr const char* kRowTemplate = "ObjectiveRow";
constexpr const char* kClickClip = "button_click";

// Builds a layout file under `parent`, collecting its faults.
bool build_layout(engine::Object& parent, const std::filesystem::path& content_dir, const std::string& file,
                  std::vector<std::string>& faults) {
  std::string error;
  auto text = engine::data::read_text_file(content_dir / file, engine::data::ParseLimits{}.max_bytes, error);
  if (!text) {
    faults.push_back(file + ": $: " + error);
    return false;
  }
  return ui::load_layout(parent, *text, file, faults);
}

template <class T>
engine::Handle<T> find(engine::Object& root, std::string_view path) {
  engine::Object* o = root.find_child(path);
  return o ? engine::Handle<T>(o->get_component<T>()) : engine::Handle<T>();
}

engine::Handle<engine::Object> node(engine::Object& root, std::string_view path) { return root.find_child(path); }

void bind_row(engine::Object& root, const std::string& layout_text) {
  root.set_name("ObjectiveRow");
  root.add_component<ui::Rect>().size = {400.0f, 56.0f};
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
  row.TimerText = root.world().find_path("Canvas/controlCanvas/TimerText");
}

// [2] What a player sees instead of a battle whose content is broken.
void build_error_scene(engine::World& world, const std::vector<std::string>& faults) {
  for (const auto& fault : faults) engine::log_error(fault);
  engine::Object& canvas = ui::make_canvas(world, "Canvas");
  engine::Object& panel = ui::make_panel(canvas, "contentErrorPanel", {.size = {1200.0f, 680.0f}}, {0, 0, 0, 0.85f});
  std::string message = "This battle cannot start: its content is broken.";
  for (size_t i = 0; i < faults.size() && i < 8; ++i) message += "\n" + faults[i];
  ui::make_text(panel, "contentErrorText", {.size = {1160.0f, 520.0f}}, message, 18.0f);
  ui::make_button(panel, "btnBackToMenu", {.position = {0.0f, 280.0f}, .size = {220.0f, 60.0f}}, "Menu")
      .add_listener([&world] { world.load_scene("Menu"); });
}

// [3] Binds the HUD layout to its components and buttons.
void bind_hud(engine::Object& canvas) {
  auto& play = canvas.add_component<GamePlay>();
  play.gameoOver_P = node(canvas, "gameOverPanel");
  play.gameSuccess_P = node(canvas, "gameSuccessPanel");
  play.pause_P = node(canvas, "pausePanel");
  play.leaveBattle_P = node(canvas, "leaveBattlePanel");
  play.watchVideoToContinue = node(canvas, "watchVideoToContinue");
  play.ControlCanvas = node(canvas, "controlCanvas");
  play.getMissile = node(canvas, "getMissile");
  play.getHealthKit = node(canvas, "getHealthKit");
  play.getAirAttack = node(canvas, "getAirAttack");
  for (auto* offer : {&play.getMissile, &play.getHealthKit, &play.getAirAttack})
    if (*offer) (*offer)->add_component<OfferPause>();
  play.countDownTimeText = find<ui::Text>(canvas, "watchVideoToContinue/countDownTimeText");
  play.continueTitle = find<ui::Text>(canvas, "watchVideoToContinue/continueTitle");
  play.watchVideoButton = node(canvas, "watchVideoToContinue/btnWatchVideoToCountinue");
  play.completeTitle = node(canvas, "completeTitle");
  play.playerHealhImage = find<ui::Image>(canvas, "controlCanvas/playerHealth");
  if (play.playerHealhImage) play.playerHealhImage->fill_method = ui::FillMethod::Horizontal;
  auto& readout = canvas.add_component<PlayerHealthReadout>();
  readout.bar = play.playerHealhImage;
  readout.text = find<ui::Text>(canvas, "controlCanvas/playerHealthText");
  play.missileAmmo = find<ui::Text>(canvas, "controlCanvas/missileCount");
  play.helpCountText = find<ui::Text>(canvas, "controlCanvas/helpCount");
  play.healthCounteText = find<ui::Text>(canvas, "controlCanvas/healthKitCount");
  play.destroyCount_Text = find<ui::Text>(canvas, "gameSuccessPanel/destroyCount");
  play.admiral_Text = find<ui::Text>(canvas, "gameSuccessPanel/admiral");
  play.ammoCost_Text = find<ui::Text>(canvas, "gameSuccessPanel/ammoCost");
  play.total_Text = find<ui::Text>(canvas, "gameSuccessPanel/total");
  play.gameOverTitle = find<ui::Text>(canvas, "gameOverPanel/gameOverTitle");
  play.cashEarnedText = find<ui::Text>(canvas, "gameOverPanel/cashEarned");
  engine::Handle<GamePlay> hud(play);

  for (ui::Button* button : canvas.get_components_in_children<ui::Button>(true)) {
    const std::string name = button->object().name();
    if (name == "btnNextObjective") continue;
    if (name.rfind("btnWatch", 0) == 0 && name != "btnWatchVideoToCountinue") {
      const int32_t kind = name == "btnWatchMissileVideo" ? 1 : name == "btnWatchHealthKitVideo" ? 2 : 3;
      button->add_listener([hud, kind] { if (hud) hud->GetWatchVideoAmmo(kind); });
    } else if (name.rfind("btnClose", 0) == 0) {
      engine::Handle<engine::Object> offer(button->object().parent());
      button->add_listener([offer] { if (offer) offer->set_active(false); });
    } else {
      button->add_listener([hud, name] { if (hud) hud->gameplayBtnClick(name); });
    }
  }

  if (auto controls = node(canvas, "controlCanvas")) {
    auto& timer = controls->add_component<CountDownTimer>();
    play.levelTimer = timer;
    timer.timer = find<ui::Text>(canvas, "controlCanvas/TimerText/timer");
    auto& rows = controls->add_component<GenObjectivePannel>();
    rows.ObjectivePrefeb = kRowTemplate;
    rows.parent = node(canvas, "controlCanvas/objectiveRows");
  }

  if (auto briefing = node(canvas, "briefingPanel")) {
    auto& text = briefing->add_component<ObjectiveTextManager>();
    text.obejctiveText = find<ui::Text>(canvas, "briefingPanel/objectiveText");
    text.Control = node(canvas, "controlCanvas");
    // On the canvas: the panel hides itself on the last tap and would cut its own click.
    if (auto* mixer = canvas.world().service<engine::audio::Audio>()) {
      auto& click = canvas.add_component<engine::audio::AudioSource>();
      click.clip = mixer->clip(kClickClip);
      text.clickSound = click;
    }
    engine::Handle<ObjectiveTextManager> brief(text);
    if (auto next = find<ui::Button>(canvas, "briefingPanel/btnNextObjective"))
      next->add_listener([brief] { if (brief) brief->NextObjective(); });
  }
}

// [4] The battle: level handler first, then the world objects, then the HUD.
void build_battle(engine::World& world, const BattleSceneContent& content, const std::filesystem::path& content_dir) {
  std::vector<std::string> faults;
  if (!GameData::Instance && world.service<engine::Prefs>()) world.create("GameData").add_component<GameData>();

  CreateSea(world);
  engine::Object& level_root = world.create("LevelHandler");
  auto& handler = level_root.add_component<LevelHandler>();
  handler.levels = content.levels;
  handler.player = content.player;

  engine::Object& traffic = world.create("CreateAIObject");
  traffic.set_position(content.createAIObject.position);
  traffic.set_rotation(content.createAIObject.rotation);
  traffic.set_active(false);
  handler.createAIObject = traffic;

  engine::Object& sound = world.create("bgSound");
  sound.set_active(false);
  handler.bgSound = sound;

  if (!content.freeModeEnviornemt.empty()) {
    engine::Object* environment = world.spawn(content.freeModeEnviornemt, engine::Vec3{0.0f}, engine::kIdentityRotation);
    if (environment) {
      environment->set_active(false);
      handler.freeModeEnviornemt = environment;
    }
  }

  for (size_t i = 0; i < content.levelPrefeb.size(); ++i) {
    engine::Object& holder = world.create("LevelContent" + std::to_string(i));
    holder.set_active(false);
    const std::vector<Island> no_islands;
    const auto& islands = i < content.levels.size() ? content.levels[i].islands : no_islands;
    for (const auto& placement : content.levelPrefeb[i]) {
      // What stands ashore stands on the island's slope, not inside it.
      engine::Vec3 at = placement.pose.position;
      at.y = std::max(at.y, IslandGround(islands, {at.x, at.z}));
      engine::Object* unit = world.spawn(placement.templateName, at, placement.pose.rotation, &holder);
      if (unit && !placement.patrol.empty()) unit->add_component<PatrolRoute>().points = placement.patrol;
    }
    handler.levelPrefeb.emplace_back(holder);
  }

  world.create("TargetKillManager").add_component<TargetKillManager>().cashAmmount = content.cashAmmount;

  engine::Object& canvas = ui::make_canvas(world, "Canvas");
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
  if (const Mode* mode = CurrentMode(world); mode && !mode->has_levels) return;
  const int32_t boat = GlobalConstant::seletedPlayer;
  if (boat < 0 || size_t(boat) >= content.player.size())
    faults.push_back(file + ": $.player: there is no boat " + std::to_string(boat) + " (the scene holds " +
                     std::to_string(content.player.size()) + ")");
}

// The level the set-up will build: the open arenas play their first, a stored level beyond the
// list the nearest authored one (as LevelHandler decides).
const LevelData* level_to_build(const Mode& mode, const BattleSceneContent& content) {
  if (content.levels.empty()) return nullptr;
  if (!mode.has_levels) return &content.levels.front();
  const int32_t last = int32_t(content.levels.size()) - 1;
  return &content.levels[size_t(std::clamp(GlobalConstant::selectedLevel, 0, last))];
}

void build_battle_scene(engine::World& world, const Mode& mode) {
  std::vector<std::string> faults;
  const auto* paths = world.service<engine::AppPaths>();
  if (!paths) {
    build_error_scene(world, {"the game was started without a content folder"});
    return;
  }
  RegisterBattleTemplates(world, paths->content_dir, faults);
  PrepareBattleCombat(world, paths->content_dir, faults);
  const std::filesystem::path file = mode.content_file;
  auto content = LoadBattleSceneContent(paths->content_dir / file, file.generic_string(),
                                        [&world](std::string_view name) { return world.has_template(name); }, faults);
  ValidateBattleLayouts(paths->content_dir, faults);
  if (content) {
    check_selection(world, *content, file.generic_string(), faults);
    if (const LevelData* level = level_to_build(mode, *content))
      PrepareBattleSea(world, paths->content_dir, mode.scene, level->islands, faults);
  }
  if (!faults.empty() || !content) {
    build_error_scene(world, faults);
    return;
  }
  ApplyVolumeSettings(world);
  build_battle(world, *content, paths->content_dir);
  ArmBattleScene(world);
}
}  // namespace

void RegisterBattleTemplates(engine::World& world, const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  LoadUnitLooks(world, content_dir, faults);
  RegisterUnitTemplates(world, content_dir, faults);
  RegisterPickupTemplates(world, content_dir, faults);
  RegisterBoatTemplates(world, content_dir, faults);
  std::string error;
  auto row = engine::data::read_text_file(content_dir / kRowLayout, engine::data::ParseLimits{}.max_bytes, error);
  if (!row) {
    faults.push_back(std::string(kRowLayout) + ": $: " + error);
    return;
  }
  world.register_template(kRowTemplate, [text = *row](engine::Object& root) { bind_row(root, text); });
}

void ValidateBattleLayouts(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  // Built on a scratch world so that a broken layout builds nothing in the battle.
  engine::World scratch;
  for (const char* file : {kHudLayout, kRowLayout}) build_layout(ui::make_canvas(scratch, "Canvas"), content_dir, file, faults);
}

void RegisterBattleScenes(engine::World& world) {
  for (const Mode& mode : kModes)
    world.register_scene(std::string(mode.scene), [&mode](engine::World& w) { build_battle_scene(w, mode); });
}
