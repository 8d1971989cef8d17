#include "game/menu/menu_scenes.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/core.hpp"
#include "engine/packages/daily_prize/daily_prize.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/cross_promotion_panels.hpp"
#include "game/menu/daily_rewards.hpp"
#include "game/menu/store.hpp"
#include "game/menu/scene_switch.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"
#include "game/state/pref_keys.hpp"

namespace {

using engine::ui::Placement;

int32_t ReadStartDelay(const engine::World& world) {
  auto* paths = world.service<engine::AppPaths>();
  if (!paths) return 0;
  std::filesystem::path file = paths->content_dir / "settings" / "start_scene.json";
  std::ifstream in(file);
  nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  if (settings.is_discarded() || !settings.contains("time") || !settings["time"].is_number_integer()) {
    engine::log_error(file.string() + ": $.time: expected whole seconds; starting at once");
    return 0;
  }
  return settings["time"].get<int32_t>();
}

// Holds GameData for the whole run: the first scene creates it, later ones find it alive.
void EnsureGameData(engine::World& world) {
  if (GameData::Instance) return;
  world.create("GameData").add_component<GameData>();
}

void BuildStart(engine::World& world) {
  EnsureGameData(world);
  world.create("SceneSwitch").add_component<SceneSwitch_Seawick>().time = ReadStartDelay(world);
  engine::Object& canvas = engine::ui::make_canvas(world, "Canvas");
  engine::ui::make_panel(canvas, "splashPanel", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {0.05f, 0.12f, 0.25f, 1.0f});
  engine::ui::make_text(*canvas.find_child("splashPanel"), "title", {{0.5f, 0.5f}, {0, 0}, {800, 120}}, "Seawick", 72);
}

// A mode button: writes "Mode" and loads the mode's scene at its highest unlocked level,
// behind the loading screen.
void AddModeButton(engine::Object& panel, const char* name, const char* label, GameMode id, float y) {
  auto& button = engine::ui::make_button(panel, name, {{0.5f, 0.5f}, {0, y}, {360, 64}}, label);
  engine::World& world = panel.world();
  button.add_listener([&world, &mode = ModeOf(id)] {
    auto* prefs = world.service<engine::Prefs>();
    prefs->set_int(pref_keys::Mode, mode.number());
    if (mode.has_levels) GlobalConstant::selectedLevel = prefs->get_int(mode.unlock_key, 0);
    engine::render::LoadingScreen::of(world).load(mode.scene);
  });
}

void BuildMenu(engine::World& world) {
  EnsureGameData(world);
  engine::Object& canvas = engine::ui::make_canvas(world, "Canvas");
  engine::Object& main = engine::ui::make_panel(canvas, "mainPanel", {{0.5f, 0.5f}, {0, 0}, {1280, 720}},
                                                {0.05f, 0.12f, 0.25f, 1.0f});
  engine::ui::make_text(main, "title", {{0.5f, 0.0f}, {0, 90}, {800, 100}}, "Seawick", 64);
  auto* prefs = world.service<engine::Prefs>();
  engine::ui::make_text(main, "coinsText", {{1.0f, 0.0f}, {-140, 40}, {240, 48}},
                        std::to_string(prefs ? prefs->get_int(pref_keys::Coins, 0) : 0), 32);
  AddModeButton(main, "btnCareer", "Career", GameMode::Career, -120);
  AddModeButton(main, "btnTimeAttack", "Time attack", GameMode::TimeAttack, -40);
  AddModeButton(main, "btnFreeMode", "Free mode", GameMode::Free, 40);
  AddModeButton(main, "btnCashMode", "Cash mode", GameMode::Cash, 120);
  auto& quit = engine::ui::make_button(main, "btnQuit", {{0.5f, 0.5f}, {0, 220}, {200, 56}}, "Quit");
  quit.add_listener([&world] {
    if (auto* control = world.service<engine::AppControl>()) control->quit();
  });
  BuildCrossPromotionPanels(world, canvas);

  Store& store = BuildStorePanel(canvas);
  engine::Handle<Store> storeHandle(&store);
  engine::ui::make_button(main, "btnOpenStore", {{0.0f, 0.0f}, {140, 100}, {240, 48}}, "Store").add_listener([storeHandle] {
    if (storeHandle) storeHandle->OpenStore();
  });

  auto& prize = BuildDailyPrizePanel(canvas);
  engine::Handle<engine::ui::Text> coinsText(main.find_child("coinsText")->get_component<engine::ui::Text>());
  prize.subscribe([&world, coinsText](int day) {
    GrantDailyPrize(world, day);
    if (coinsText) coinsText->text = std::to_string(world.service<engine::Prefs>()->get_int(pref_keys::Coins, 0));
  });
  engine::Handle<engine::daily_prize::DailyPrize> prizeHandle(&prize);
  engine::ui::make_button(main, "btnOpenDailyPrize", {{0.0f, 0.0f}, {140, 40}, {240, 48}}, "Daily prize")
      .add_listener([prizeHandle] {
        if (prizeHandle) prizeHandle->Open();
      });
}

}  // namespace

void RegisterMenuScenes(engine::World& world) {
  world.register_scene("Start", BuildStart);
  world.register_scene("Menu", BuildMenu);
}
