// What a battle scene shows besides its units: minimap, touch controls, islands, music and
// the listener volume.
#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "game/battle/game_play.hpp"
#include "game/battle/objective_text_manager.hpp"
#include "game/control/input_handler.hpp"
#include "engine/packages/boat/boat.hpp"
#include "game/state/pref_keys.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {
class BattlePresentation : public BattleFixture {
 protected:
  void Load(const char* scene) {
    std::string error;
    auto audio = engine::audio::Audio::open({.driver = "dummy"}, error);
    ASSERT_TRUE(audio) << error;
    audio->set_clip_folder(std::filesystem::path(SEAWICK_TEST_CONTENT_DIR) / "audio");
    world->set_service(std::move(audio));
    RegisterBattleScenes(*world);
    world->register_scene("Menu", [](engine::World&) {});
    ASSERT_TRUE(world->load_scene(scene));
    Frames(0.1);
  }
  void Click(const std::string& path) {
    engine::Object* o = world->find_path(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get_component<engine::ui::Button>()->click()) << path;
  }
  void StartBattle() {
    while (world->find_path("Canvas/briefingPanel")->active_self()) Click("Canvas/briefingPanel/btnNextObjective");
    Frames(0.1);
  }
  engine::audio::Audio& audio() { return *world->service<engine::audio::Audio>(); }
};
}  // namespace

TEST_F(BattlePresentation, the_minimap_follows_the_player_and_touch_controls_wait_for_the_briefing) {
  prefs().set_int(pref_keys::Controls, 2);
  prefs().set_float(pref_keys::ControlSensitivity, 9.0f);  // beyond the slider: held at its end
  prefs().set_float(pref_keys::StickDeadZone, 0.25f);
  Load("CareerMode");
  auto maps = world->find_components<engine::render::MinimapController>();
  ASSERT_EQ(maps.size(), 1u);
  ASSERT_TRUE(LevelHandler::Instance->currentPlayer);
  EXPECT_EQ(maps[0]->center.get(), LevelHandler::Instance->currentPlayer.get());

  engine::Object* touch = world->find_path("TouchControls");
  ASSERT_NE(touch, nullptr);
  EXPECT_FALSE(touch->active_self());
  StartBattle();
  EXPECT_TRUE(touch->active_self());
  EXPECT_EQ(touch->get_component<engine::TouchControls>()->scheme, engine::ControlScheme::Wheel);
  EXPECT_EQ(touch->get_component<engine::TouchControls>()->steer_sensitivity, 2.0f);
  EXPECT_EQ(touch->get_component<engine::TouchControls>()->stick_dead_zone, 0.25f);
  Click("Canvas/controlCanvas/btnPause");
  world->step(1.0 / 60);
  EXPECT_FALSE(touch->active_self());
}

TEST_F(BattlePresentation, islands_stand_on_the_navigation_footprints) {
  Load("CareerMode");
  std::vector<engine::Vec3> islands;
  for (auto* mesh : world->find_components<engine::render::MeshRenderer>())
    if (mesh->mesh == "island") islands.push_back(mesh->object().position());
  ASSERT_EQ(islands.size(), 2u);
  EXPECT_EQ(islands[0], (engine::Vec3{-600, 0, 1000}));
  EXPECT_EQ(islands[1], (engine::Vec3{625, 0, 1600}));
}

TEST_F(BattlePresentation, music_starts_with_the_battle_and_pause_mutes_the_listener) {
  prefs().set_float(pref_keys::SoundVolume, 0.5f);
  Load("FreeMode");
  EXPECT_FLOAT_EQ(audio().listener_volume(), 0.5f);
  auto* music = world->find_path("bgSound")->get_component<engine::audio::AudioSource>();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->clip);
  EXPECT_FALSE(music->isPlaying());
  StartBattle();
  EXPECT_TRUE(music->isPlaying());
  Click("Canvas/controlCanvas/btnPause");
  EXPECT_FLOAT_EQ(audio().listener_volume(), 0.0f);
  EXPECT_FLOAT_EQ(GamePlay::Instance->audioVolume, 0.0f);
  Click("Canvas/pausePanel/btnResume");
  EXPECT_FLOAT_EQ(audio().listener_volume(), 0.5f);
}

TEST_F(BattlePresentation, every_tap_of_the_briefings_next_button_clicks_also_the_one_that_hides_it) {
  Load("CareerMode");
  auto* briefing = world->find_path("Canvas/briefingPanel")->get_component<ObjectiveTextManager>();
  ASSERT_TRUE(briefing->clickSound);
  ASSERT_TRUE(briefing->clickSound->clip);
  for (int tap = 0; world->find_path("Canvas/briefingPanel")->active_self(); ++tap) {
    Frames(0.5);  // the click is over
    ASSERT_FALSE(briefing->clickSound->isPlaying());
    Click("Canvas/briefingPanel/btnNextObjective");
    EXPECT_TRUE(briefing->clickSound->isPlaying()) << "tap " << tap;
  }
  world->step(1.0 / 60);
  EXPECT_TRUE(briefing->clickSound->isPlaying()) << "the last tap's click outlives the panel";
}

TEST_F(BattlePresentation, a_script_steers_the_boat_while_the_steering_wheel_is_on_screen) {
  prefs().set_int(pref_keys::Controls, 2);
  auto& input = world->emplace_service<engine::Input>();
  Load("FreeMode");
  StartBattle();
  input.set_axis("Vertical", 1.0f);
  input.set_axis("Horizontal", 1.0f);
  Frames(0.5);
  auto* ship = LevelHandler::Instance->currentPlayer->get_component<engine::ShipController>();
  ASSERT_NE(ship, nullptr);
  const auto* record = ship->input_as<InputHandler>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->rudder, 1.0f);
  EXPECT_EQ(record->throttle, 1.0f);
}
