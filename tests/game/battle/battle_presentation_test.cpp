// What a battle scene shows besides its units: minimap, touch controls, threat arrows, islands,
// music and the listener volume.
#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/nav/nav.hpp"
#include "engine/packages/boat/boat.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/game_play.hpp"
#include "game/battle/objective_text_manager.hpp"
#include "game/control/input_handler.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "game/state/pref_keys.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {
// Fixture for whole battle scenes: Load installs a sound service and opens the scene, StartBattle
// taps through the briefing, and Click drives the real buttons by their path. The tests set
// preferences, the selected level and the scripted input before Load, so that the scene is built
// with them in place.
class BattlePresentation : public BattleFixture {
 protected:
  void Load(const char* scene) {
    std::string error;
    auto audio = engine::audio::Audio::open({.driver = "dummy"}, error);
    ASSERT_TRUE(audio) << error;
    audio->set_clip_folder(std::filesystem::path(SEAWICK_TEST_CONTENT_DIR) / "audio");
    // The world takes ownership of the audio service here, before the scene is loaded, so sound
    // sources built by the scene already find it in the world.
    world->set_service(std::move(audio));
    LoadBattleScene(scene);
  }
  // Fails if the path leads to no object or if the button does not accept the click, so a test
  // cannot go on as though a press had worked.
  void Click(const std::string& path) {
    engine::Object* o = world->find_path(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get_component<engine::ui::Button>()->click()) << path;
  }
  // Taps until the panel hides itself, so the helper needs no count of briefing lines and works
  // for any level. The short run afterwards lets the battle's first frames pass before a test
  // looks at it.
  void StartBattle() {
    while (world->find_path("Canvas/briefingPanel")->active_self()) Click("Canvas/briefingPanel/btnNextObjective");
    Frames(0.1);
  }
  // Dereferences the service without a check, so it may be used only after Load has succeeded.
  engine::audio::Audio& audio() { return *world->service<engine::audio::Audio>(); }
};
}  // namespace

TEST_F(BattlePresentation, the_minimap_follows_the_player_and_it_and_the_touch_controls_wait_for_the_briefing) {
  prefs().set_int(pref_keys::Controls, 2);
  // 9.0 is stored as it is; the clamping shows up when the scene reads it, and the scheme test
  // below expects 2.0.
  prefs().set_float(pref_keys::ControlSensitivity, 9.0f);  // beyond the slider: held at its end
  prefs().set_float(pref_keys::StickDeadZone, 0.25f);
  Load("CareerMode");
  engine::Object* touch = world->find_path("TouchControls");
  ASSERT_NE(touch, nullptr);
  // The path lookup finds the inactive object too, which is why a test can hold this pointer
  // before the briefing ends and watch the same object being switched on.
  EXPECT_FALSE(touch->active_self());
  EXPECT_TRUE(world->find_components<engine::render::MinimapController>().empty());
  StartBattle();
  EXPECT_TRUE(touch->active_self());
  auto maps = world->find_components<engine::render::MinimapController>();
  ASSERT_EQ(maps.size(), 1u);
  ASSERT_TRUE(LevelHandler::Instance->currentPlayer);
  // Compares addresses, not positions: the map has to be centred on the player's own object to
  // keep following it.
  EXPECT_EQ(maps[0]->center.get(), LevelHandler::Instance->currentPlayer.get());
  EXPECT_EQ(touch->get_component<engine::TouchControls>()->scheme, engine::ControlScheme::Wheel);
  EXPECT_EQ(touch->get_component<engine::TouchControls>()->steer_sensitivity, 2.0f);
  EXPECT_EQ(touch->get_component<engine::TouchControls>()->stick_dead_zone, 0.25f);
  Click("Canvas/controlCanvas/btnPause");
  // The touch controls are checked only after one more frame, since the click alone need not have
  // hidden them yet.
  world->step(1.0 / 60);
  EXPECT_FALSE(touch->active_self());
}

// Career level 1 has an island dead ahead of the start, with tanks ashore: the navigation mesh
// holds no water inside it, and the player's boat at full throttle stops at its beach.
TEST_F(BattlePresentation, a_level_s_islands_keep_the_mesh_off_the_land_and_stop_the_players_boat) {
  std::ifstream file(std::filesystem::path(SEAWICK_TEST_CONTENT_DIR) / "levels/career_mode.json");
  // Copies the record out of the parsed document, which is a temporary and is gone at the end of
  // this statement.
  const nlohmann::json level = nlohmann::json::parse(file)["levels"][1];
  ASSERT_FALSE(level["islands"].empty());
  // The record gives the centre as two numbers, x and z; the height is set to 0, the level of the
  // sea.
  const engine::Vec3 centre{level["islands"][0]["center"][0].get<float>(), 0.0f,
                            level["islands"][0]["center"][1].get<float>()};
  const float radius = level["islands"][0]["radius"];

  // The input service is in the world before the scene loads, and the axis set on it later is what
  // drives the player's boat.
  auto& input = world->emplace_service<engine::Input>();
  GlobalConstant::selectedLevel = 1;
  GlobalConstant::seletedPlayer = 5;  // the fastest boat, so it reaches the island soon
  Load("CareerMode");
  std::vector<engine::Vec3> models;
  for (auto* mesh : world->find_components<engine::render::MeshRenderer>())
    if (mesh->mesh == "island") models.push_back(mesh->object().position());
  ASSERT_EQ(models.size(), level["islands"].size());
  EXPECT_EQ(models[0], centre);
  const auto& nav = *world->service<engine::nav::Navigation>();
  // The search stops 5 units short of the rim, so the mesh may reach slightly under the beach but
  // not further in.
  EXPECT_FALSE(nav.nearest_point(centre, radius - 5.0f)) << "water inside the island";
  // Looks from a point 10 units outside the rim and no more than 5 units around it, so water found
  // here is truly off the beach and the check above cannot pass merely because the mesh is empty.
  EXPECT_TRUE(nav.nearest_point(centre + engine::Vec3{0, 0, -radius - 10.0f}, 5.0f)) << "no water off its beach";

  // Its tanks stand on the island's slope, not buried in it.
  int ashore = 0;
  for (const engine::Object* unit : world->find_path("LevelContent1")->children())
    if (unit->name() == "Tank") {
      EXPECT_GT(unit->position().y, 1.0f) << "a tank inside the island";
      ++ashore;
    }
  EXPECT_EQ(ashore, 3);

  StartBattle();
  engine::Object& boat = *LevelHandler::Instance->currentPlayer;
  // The boat gets throttle and no rudder, so it must start within half a radius of the island's
  // middle line. Further out it could slip past the side, and the stopping check would prove
  // nothing.
  ASSERT_LT(std::abs(boat.position().x - centre.x), radius / 2) << "the island is not ahead of the start";
  input.set_axis("Vertical", 1.0f);
  float closest = 1e9f;
  // The distance is sampled once a second for half a minute and the smallest is kept, so a boat
  // that reaches the beach and is pushed back still counts as having arrived. Height is left out,
  // so bobbing does not matter.
  for (int second = 0; second < 30; ++second) {
    Frames(1.0);
    closest = std::min(closest, glm::distance(engine::Vec3{boat.position().x, 0, boat.position().z}, centre));
  }
  // The two bounds work together: closer than the radius less 3 means it climbed the land, while
  // more than the radius plus 15 means it never got there.
  EXPECT_GT(closest, radius - 3.0f) << "the boat ran onto the island";
  EXPECT_LT(closest, radius + 15.0f) << "the boat never reached the beach";
}

// An enemy is carried round the camera on the sea, so its arrow walks the edge of the screen
// along the sides and the bottom row of touch buttons, on a 16:9, a wide and a 4:3 screen.
TEST_F(BattlePresentation, threat_arrows_keep_clear_of_the_touch_buttons_and_their_counts_and_point_the_way) {
  Load("CareerMode");
  StartBattle();
  const auto cameras = world->find_components<engine::render::Camera>();
  ASSERT_EQ(cameras.size(), 1u);
  const engine::Object& eye = cameras[0]->object();
  engine::Object* enemy = nullptr;
  // Only a unit with a ThreatMarker will do. The sweep below compares the arrows it gets with this
  // one enemy's position, so it relies on no other unit giving an arrow.
  for (engine::Object* unit : world->find_with_tag("Enemy"))
    if (unit->get_component<engine::render::ThreatMarker>()) enemy = unit;
  ASSERT_NE(enemy, nullptr);
  const char* controls[] = {"TouchControls/Stick",
                            "TouchControls/Fire1",
                            "TouchControls/Fire2",
                            "TouchControls/HelpCraft",
                            "TouchControls/HealthKit",
                            "Canvas/controlCanvas/missileCount",
                            "Canvas/controlCanvas/helpCount",
                            "Canvas/controlCanvas/healthKitCount",
                            "Canvas/controlCanvas/btnPause"};
  constexpr float kDrawnHalf = 26.0f;  // the arrow with its dark rim, reference pixels
  constexpr float kEdgeInset = 34.0f;  // how far inside the safe area the arrows run
  for (auto [w, h] : {std::pair{1280, 720}, {1560, 720}, {960, 720}}) {
    engine::ui::set_canvas_for_window(*world, w, h);
    const engine::Vec2 canvas = engine::ui::canvas_size(*world);
    const engine::Vec2 centre = engine::ui::safe_area(*world).center();
    const engine::Mat4 view = engine::render::camera_view_projection(eye, *cameras[0], canvas.x / canvas.y);
    int arrows = 0, below_the_buttons_top = 0;
    for (int degrees = 0; degrees < 360; degrees += 5) {
      const float a = glm::radians(float(degrees));
      // Zero degrees is straight ahead of the camera and 90 is to its right: at 90 the sine is 1
      // and the cosine 0, which gives 120 units along right().
      const engine::Vec3 offset = eye.right() * (120.0f * std::sin(a)) + eye.forward() * (120.0f * std::cos(a));
      // The height is fixed at 0 so the enemy stays on the sea even when the camera is tilted and
      // its forward vector points downwards.
      enemy->set_position({eye.position().x + offset.x, 0.0f, eye.position().z + offset.z});
      for (const auto& threat : engine::render::threat_arrows_in_view(*world, view, eye.position(), canvas)) {
        const engine::Vec2 at = threat.arrow.position;
        ++arrows;
        // Screen y grows downwards, so a larger y than the top of this button means the arrow is
        // level with the button rows or lower.
        if (at.y > engine::ui::compute_rect(*world->find_path("TouchControls/HealthKit")).y) ++below_the_buttons_top;
        for (const char* control : controls) {
          const engine::ui::ScreenRect r = engine::ui::compute_rect(*world->find_path(control));
          // Gap from the arrow's centre to the rectangle along one axis, 0 when it lies within the
          // span. For a control from x 100 to 150 and an arrow at 160 the three values are -60, 0
          // and 10, so the gap is 10.
          const float dx = std::max({r.x - at.x, 0.0f, at.x - r.x - r.width});
          const float dy = std::max({r.y - at.y, 0.0f, at.y - r.y - r.height});
          EXPECT_GT(std::hypot(dx, dy), kDrawnHalf)
              << control << " under the arrow at " << degrees << " degrees, " << w;
        }
        // Still on the edge, turned as it would be with no controls there, on the target's side.
        const engine::ui::ScreenRect safe = engine::ui::safe_area(*world);
        // The nearest of the four sides must be the inset away. An arrow that dodged a button by
        // moving inwards would give a larger figure and fail.
        EXPECT_NEAR(std::min({at.x - safe.x, safe.x + safe.width - at.x, at.y - safe.y, safe.y + safe.height - at.y}),
                    kEdgeInset, 0.5f)
            << degrees << " degrees, " << w;
        // The same target placed with no controls in the way. Avoiding a button may shift the
        // arrow along the edge, but must not change the direction it points in.
        const auto unmoved = engine::render::place_edge_arrow(view, enemy->position(), canvas, safe, kEdgeInset);
        ASSERT_TRUE(unmoved);
        EXPECT_FLOAT_EQ(threat.arrow.angle, unmoved->angle);
        // Folds both halves of the circle together and leaves out headings within 20 degrees of
        // straight ahead or behind, where the side is not clear-cut. Heading 270 folds to 90 and
        // is checked: 270 is not below 180, so the arrow must not be right of the centre.
        if (const int side = degrees % 180; side > 20 && side < 160) {
          EXPECT_EQ(at.x > centre.x, degrees < 180) << degrees << " degrees, " << w;
        }
      }
    }
    // The checks above run only for arrows that exist, so a sweep that produced none would pass
    // unnoticed. Of the 72 headings, more than 50 have to give one.
    EXPECT_GT(arrows, 50) << w;
    EXPECT_GT(below_the_buttons_top, 10) << "the sweep never reached the button rows, " << w;
  }
  engine::ui::set_canvas_for_window(*world, 1280, 720);
}

TEST_F(BattlePresentation, music_starts_with_the_battle_and_pause_mutes_the_listener) {
  prefs().set_float(pref_keys::SoundVolume, 0.5f);
  Load("FreeMode");
  // The stored volume already applies during the briefing, although the music is still silent
  // then.
  EXPECT_FLOAT_EQ(audio().listener_volume(), 0.5f);
  auto* music = world->find_path("bgSound")->get_component<engine::audio::AudioSource>();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->clip);
  EXPECT_FALSE(music->is_playing());
  StartBattle();
  EXPECT_TRUE(music->is_playing());
  Click("Canvas/controlCanvas/btnPause");
  EXPECT_FLOAT_EQ(audio().listener_volume(), 0.0f);
  // GamePlay keeps its own copy of the volume, which has to fall to 0 together with the
  // listener's.
  EXPECT_FLOAT_EQ(GamePlay::Instance->audioVolume, 0.0f);
  Click("Canvas/pausePanel/btnResume");
  EXPECT_FLOAT_EQ(audio().listener_volume(), 0.5f);
}

TEST_F(BattlePresentation, every_tap_of_the_briefings_next_button_clicks_also_the_one_that_hides_it) {
  Load("CareerMode");
  auto* briefing = world->find_path("Canvas/briefingPanel")->get_component<ObjectiveTextManager>();
  ASSERT_TRUE(briefing->clickSound);
  ASSERT_TRUE(briefing->clickSound->clip);
  // Each round waits for the earlier click to die away and checks the silence, so the sound heard
  // after the tap can only come from that tap.
  for (int tap = 0; world->find_path("Canvas/briefingPanel")->active_self(); ++tap) {
    Frames(0.5);  // the click is over
    ASSERT_FALSE(briefing->clickSound->is_playing());
    Click("Canvas/briefingPanel/btnNextObjective");
    EXPECT_TRUE(briefing->clickSound->is_playing()) << "tap " << tap;
  }
  // The last tap has hidden the panel by now. One more frame shows that the sound is not cut off
  // along with it.
  world->step(1.0 / 60);
  EXPECT_TRUE(briefing->clickSound->is_playing()) << "the last tap's click outlives the panel";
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
  // The record the ship is steered from is read directly, so the test does not depend on how fast
  // the boat turns. Both axes must arrive at full strength, not overwritten by an untouched wheel.
  const auto* record = ship->input_as<InputHandler>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->rudder, 1.0f);
  EXPECT_EQ(record->throttle, 1.0f);
}
