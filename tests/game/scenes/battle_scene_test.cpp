/*
 * Drives battles through the engine, from scene load and briefing to victory, defeat or a content
 * fault, and checks both what the canvas shows and what is stored. A test first sets the globals,
 * preferences or content folder its battle depends on, then loads the scene, runs frames and looks
 * objects up by path, tag or name. Damage is dealt directly or the outcome flags are raised by
 * hand, and the panels are looked for only after a wait in game time. GlobalConstant's static
 * values and the stored preferences carry the results from the battle to the checks.
 */
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/nav/nav.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/level_handler.hpp"
#include "game/battle/level_objective_manager.hpp"
#include "game/combat/boat_ai/ai_controller.hpp"
#include "game/combat/boat_ai/ai_look.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {
// A path that leads nowhere, an object without a Button and a click the button refuses all give
// false, so one ASSERT_TRUE around the call covers the three cases.
bool Click(engine::World& world, const std::string& path) {
  engine::Object* o = world.find_path(path);
  auto* button = o ? o->get_component<engine::ui::Button>() : nullptr;
  return button && button->click();
}

// Clicks the one active button of that name.
bool ClickNamed(engine::World& world, std::string_view name) {
  // With no match or with two, the pointer stays null and the result is false: an ambiguous name
  // counts as a failure instead of clicking whichever object comes first.
  auto named = world.find_active_named(name);
  auto* button = named.size() == 1 ? named.front()->get_component<engine::ui::Button>() : nullptr;
  return button && button->click();
}

// Adds to the battle fixture the two steps these tests share: getting past the briefing and
// picking out enemies by name.
class BattleScene : public BattleFixture {
 protected:
  // Loads the mode's battle scene as the menu would and reads its briefing to the end.
  void StartBattle(const char* scene, int mode) {
    LoadBattleScene(scene, mode);
    ReadBriefing();
    // A fatal assertion leaves only this helper, not the test that called it, so a test goes on
    // after a failure here with the briefing still open.
    ASSERT_FALSE(world->find_path("Canvas/briefingPanel")->active_self());
  }

  // Filters on the tag first and the name second, so an object of the right name under another tag
  // is left out. The list is a snapshot; call again after frames have run.
  std::vector<engine::Object*> Enemies(std::string_view name) const {
    std::vector<engine::Object*> out;
    for (engine::Object* o : world->find_with_tag("Enemy"))
      if (o->name() == name) out.push_back(o);
    return out;
  }
};
}  // namespace

TEST_F(BattleScene, career_level_runs_from_briefing_to_paid_victory) {
  RegisterBattleScenes(*world);
  // An empty builder is enough here: the test only needs a scene of this name to arrive in when
  // the victory panel's button is clicked.
  world->register_scene("Menu", [](engine::World&) {});
  ASSERT_TRUE(world->load_scene("CareerMode"));
  Frames(0.1);
  auto* line = world->find_path("Canvas/briefingPanel/objectiveText")->get_component<engine::ui::Text>();
  EXPECT_EQ(line->text, "Enemy guns guard the bay.");
  {
    // The briefing's text and button leave the player's boat in view, at any screen shape.
    const auto cameras = world->find_components<engine::render::Camera>();
    ASSERT_EQ(cameras.size(), 1u);
    const engine::Object* boat = world->find_first_with_tag("Player");
    ASSERT_NE(boat, nullptr);
    // Three window shapes at the same height: 16:9 (1.78), a wide one (about 2.17) and 4:3 (1.33).
    // A layout that clears the boat in one may cover it in another.
    for (auto [w, h] : {std::pair{1280, 720}, {1560, 720}, {960, 720}}) {
      engine::ui::set_canvas_for_window(*world, w, h);
      const engine::Vec2 canvas = engine::ui::canvas_size(*world);
      // The aspect ratio comes from the canvas just resized, so the projected point and the
      // rectangles compared below belong to the same shape.
      const engine::Mat4 view = engine::render::camera_view_projection(cameras[0]->object(), *cameras[0],
                                                                       canvas.x / canvas.y);
      for (float up : {0.0f, 2.0f, 4.0f}) {  // the hull up to the cabin roof
        const engine::Vec4 clip = view * engine::Vec4(boat->position() + engine::Vec3(0.0f, up, 0.0f), 1.0f);
        // A point with w of zero or less is not in front of the camera, and dividing by it below
        // would give a meaningless place on the canvas.
        ASSERT_GT(clip.w, 0.0f);
        // Maps the range -1 to 1 onto the canvas. Canvas y grows downward, hence the flipped sign:
        // a clip y/w of 1 lands at 0, the top edge, and -1 at the full height.
        const engine::Vec2 at{(clip.x / clip.w + 1.0f) * 0.5f * canvas.x, (1.0f - clip.y / clip.w) * 0.5f * canvas.y};
        for (const char* part : {"Canvas/briefingPanel/objectiveText", "Canvas/briefingPanel/btnNextObjective"})
          EXPECT_FALSE(engine::ui::compute_rect(*world->find_path(part)).contains(at))
              << part << " over the boat, " << w;
      }
    }
    // The loop ends on the 960 shape, so the canvas goes back to 1280 by 720 before the buttons
    // are used.
    engine::ui::set_canvas_for_window(*world, 1280, 720);
  }
  // The level's content stays hidden while the briefing is open, and is checked again once the
  // last line has been read.
  EXPECT_FALSE(world->find_path("LevelContent0")->active_self());
  // The number of clicks follows the number of briefing lines. The bound of 10 turns a panel that
  // never closes into a failed check below instead of an endless loop.
  for (int i = 0; i < 10 && world->find_path("Canvas/briefingPanel")->active_self(); ++i)
    ASSERT_TRUE(Click(*world, "Canvas/briefingPanel/btnNextObjective"));
  Frames(0.1);
  EXPECT_TRUE(world->find_path("LevelContent0")->active_self());
  auto* icon = world->find_path("Canvas/controlCanvas/objectiveRows/ObjectiveRow/row/targetImage");
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(icon->get_component<engine::ui::Image>()->sprite);
  // A sprite alone does not prove that the picture was read; its width does.
  EXPECT_EQ(icon->get_component<engine::ui::Image>()->sprite->image->width, 64);
  EXPECT_GE(world->find_with_tag("Enemy").size(), 3u);  // two coastal guns and the first traffic boat
  std::vector<engine::Object*> guns;
  for (engine::Object* o : world->find_with_tag("Enemy"))
    if (o->name() == "CoastalGun") guns.push_back(o);
  ASSERT_EQ(guns.size(), 2u);
  // No frame runs between the last hit and the next check, so success has to be raised by the hit
  // itself, not by a later update.
  for (engine::Object* gun : guns) Hit(*gun, 1000);
  EXPECT_TRUE(GlobalConstant::isGameSuccess);
  // The panel and the pay come some time after success, so both are looked for only after 6.2
  // seconds of frames.
  Frames(6.2);
  EXPECT_TRUE(world->find_path("Canvas/gameSuccessPanel")->active_self());
  EXPECT_GT(prefs().get_int("Coins"), 900);
  ASSERT_TRUE(Click(*world, "Canvas/gameSuccessPanel/btnNextLevel"));
  Frames(0.05);
  EXPECT_EQ(world->scene_name(), "Menu");
  EXPECT_TRUE(GlobalConstant::isNextLevelCome);
}

TEST_F(BattleScene, a_faulty_level_shows_its_fault_and_builds_no_battle) {
  const auto copy = dir / "content";
  std::filesystem::copy(SEAWICK_TEST_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
  // Valid JSON of the wrong shape: an array where the level file must hold an object. Parsing
  // succeeds, so the fault has to come from the reading of the fields.
  std::ofstream(copy / "levels/time_attack.json") << "[]";
  world->service<engine::AppPaths>()->content_dir = copy;
  RegisterBattleScenes(*world);
  engine::LogCapture log;
  // The load itself still succeeds. The fault shows inside the loaded scene, as a panel and a log
  // line, and as the absence of a LevelHandler.
  ASSERT_TRUE(world->load_scene("TimeAttack"));
  Frames(0.1);
  EXPECT_TRUE(log.contains("levels/time_attack.json: $: expected an object"));
  EXPECT_EQ(world->find_path("LevelHandler"), nullptr);
  auto* text = world->find_path("Canvas/contentErrorPanel/contentErrorText")->get_component<engine::ui::Text>();
  EXPECT_NE(text->text.find("levels/time_attack.json"), std::string::npos);
}

// An objective icon the file system cannot resolve stops the battle with the content panel.
TEST_F(BattleScene, an_icon_name_too_long_or_looping_shows_the_content_fault) {
  const auto copy = dir / "content";
  std::filesystem::copy(SEAWICK_TEST_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
  // The target is relative to the link's own folder, so the link points at itself and can never be
  // resolved.
  std::filesystem::create_symlink("loop.png", copy / "ui/icons/loop.png");
  RegisterBattleScenes(*world);
  world->service<engine::AppPaths>()->content_dir = copy;
  // Parsed once, before any edit, so that each pass changes a fresh copy and not the file the pass
  // before has written.
  const nlohmann::json shipped = nlohmann::json::parse(std::ifstream(copy / "levels/career_mode.json"));
  for (const std::string& icon : {std::string(300, 'a'), std::string("loop")}) {
    nlohmann::json levels = shipped;
    levels["levels"][0]["targetKillData"][0]["targetImage"] = icon;
    std::ofstream(copy / "levels/career_mode.json") << levels.dump();
    engine::LogCapture log;
    ASSERT_TRUE(world->load_scene("CareerMode"));
    Frames(0.1);
    EXPECT_EQ(world->find_path("LevelHandler"), nullptr);
    auto* text = world->find_path("Canvas/contentErrorPanel/contentErrorText")->get_component<engine::ui::Text>();
    // A long name is shown cut: "ui/icons/" is 9 characters, and 31 more make 40. "loop" is
    // shorter than 31, so substr returns it whole and one check serves both names.
    EXPECT_NE(text->text.find("targetImage: the icon ui/icons/" + icon.substr(0, 31)), std::string::npos) << text->text;
    EXPECT_NE(
        text->text.find("cannot be read: " + std::string(icon == "loop" ? "a symlink loop" : "the name is too long")),
        std::string::npos)
        << text->text;
  }
}

TEST_F(BattleScene, a_sunk_traffic_boat_stops_steering_and_firing_at_once_and_the_spawner_refills_its_place) {
  StartBattle("FreeMode", 2);
  const size_t most = size_t(LevelHandler::Current()->maxEnemy);
  // With a limit of 0 the wait below would pass at once and front() would be called on an empty
  // list.
  ASSERT_GT(most, 0u);
  // Gives the spawner up to 600 steps of 1/60 s, ten seconds, to fill the sea, and stops as soon
  // as it is full.
  for (int i = 0; i < 600 && Enemies("SmallShip").size() < most; ++i) world->step(1.0 / 60);
  ASSERT_EQ(Enemies("SmallShip").size(), most);
  // The list is a temporary, but it holds only pointers; the reference is to the boat itself and
  // stays usable after the list is gone.
  engine::Object& wreck = *Enemies("SmallShip").front();
  auto* gun = wreck.get_component_in_children<AILook>();
  auto* agent = wreck.get_component<engine::nav::NavAgent>();
  auto* ai = wreck.get_component<AIController>();
  ASSERT_TRUE(gun && agent && ai);
  Hit(wreck, 1000);
  // One step is all the boat gets: its gun, its steering and its AI must be off by the next frame,
  // not after some delay.
  world->step(1.0 / 60);
  EXPECT_FALSE(gun->enabled());
  EXPECT_TRUE(gun->object().compare_tag("Dead"));
  EXPECT_FALSE(agent->enabled());
  EXPECT_FALSE(ai->enabled());
  const engine::Vec3 sunk_at = wreck.position();
  Frames(3);
  // Only x and z are compared, so that going down does not count as drifting. Within three seconds
  // the wreck may move less than half a metre across the water.
  EXPECT_LT(glm::distance(glm::vec2(wreck.position().x, wreck.position().z), glm::vec2(sunk_at.x, sunk_at.z)), 0.5f);
  EXPECT_EQ(Enemies("SmallShip").size(), most) << "a new boat takes the sunk one's place";
}

TEST_F(BattleScene, a_victory_pay_on_a_total_near_the_limit_stops_at_the_limit) {
  // 2147483647 - 100 = 2147483547, which leaves room for 100 coins. The pay for this level is
  // larger, so a plain addition would overflow a 32-bit number.
  prefs().set_int("Coins", std::numeric_limits<int32_t>::max() - 100);
  StartBattle("CareerMode", 0);
  for (engine::Object* gun : Enemies("CoastalGun")) Hit(*gun, 1000);
  ASSERT_TRUE(GlobalConstant::isGameSuccess);
  Frames(6.2);
  ASSERT_TRUE(world->find_path("Canvas/gameSuccessPanel")->active_self());
  EXPECT_EQ(prefs().get_int("Coins"), std::numeric_limits<int32_t>::max());
}

TEST_F(BattleScene, enemies_sink_the_protected_ship_of_an_idle_player_and_its_bars_show_the_damage) {
  // Chosen before the scene is loaded, because the level is picked from this value when the battle
  // is built.
  GlobalConstant::selectedLevel = 2;
  StartBattle("CareerMode", 0);
  engine::Object* ship = LevelHandler::Instance->ship_Protected.get();
  ASSERT_NE(ship, nullptr);
  auto* hull = ship->get_component<DamageManager>();
  auto* floating_bar = ship->get_component<engine::render::HealthBar>();
  engine::ui::Slider* row_bar = nullptr;
  // Only one kind of objective row follows the protected ship. If there is none, row_bar stays
  // null and the assertion below stops the test.
  for (auto* row : world->find_components<LevelObjectiveManager>())
    if (row->killObjectType == Kind::ProtectedShip) row_bar = row->sliderBar.get();
  ASSERT_TRUE(hull && floating_bar && row_bar);
  const int32_t full = hull->HP;
  bool bars_followed = false;
  // Up to 7200 steps, two minutes of game time, in which the player does nothing. The loop ends
  // early once the battle is lost.
  for (int frame = 0; frame < 120 * 60 && !GlobalConstant::isGameOver; ++frame) {
    world->step(1.0 / 60);
    // Both bars must stand below full in the same frame, while the ship is damaged but still
    // afloat. This has to be caught inside the loop, as afterwards the ship is gone.
    if (hull->HP > 0 && hull->HP < full && floating_bar->value < floating_bar->max_value &&
        row_bar->value() < float(full))
      bars_followed = true;
  }
  EXPECT_TRUE(GlobalConstant::isGameOver);
  EXPECT_EQ(TargetKillManager::Instance->Protected_TotalKill, 1);
  // Together with the kill count this tells the two ways to lose apart.
  EXPECT_GT(GlobalConstant::currentHealth, 0.0f) << "the ship was lost, not the player's boat";
  EXPECT_TRUE(bars_followed);
}

TEST_F(BattleScene, a_pause_freezes_the_level_timer_and_the_objective_rows_refresh_after_it) {
  GlobalConstant::selectedLevel = 4;  // a 30 s timer and raiders to sink, counted on the row
  StartBattle("CareerMode", 0);
  const auto* timer = world->find_path("Canvas/controlCanvas/TimerText/timer")->get_component<engine::ui::Text>();
  const auto* kills = world->find_path("Canvas/controlCanvas/objectiveRows/ObjectiveRow/row/totalKill")
                          ->get_component<engine::ui::Text>();
  Frames(10);
  EXPECT_EQ(timer->text, "00:20");
  // Pauses twice, so that a resume which works only the first time would be noticed.
  for (int pause = 0; pause < 2; ++pause) {
    ASSERT_TRUE(ClickNamed(*world, "btnPause"));
    Frames(5);
    ASSERT_TRUE(ClickNamed(*world, "btnResume"));
    // One step after the resume lets the text change if it is going to. Had the five paused
    // seconds counted, it would read 00:15.
    world->step(1.0 / 60);
    EXPECT_EQ(timer->text, "00:20") << "pause " << pause;
  }
  Frames(1);
  EXPECT_EQ(timer->text, "00:19");
  EXPECT_EQ(kills->text, "0");
  Hit(*Enemies("SmallShip").front(), 1000);
  // The row does not have to follow the kill in the same frame; it gets 0.6 seconds to refresh.
  Frames(0.6);
  EXPECT_EQ(kills->text, "1");
}

TEST_F(BattleScene, the_last_authored_level_unlocks_nothing_and_a_stored_level_outside_the_list_plays_the_nearest) {
  // A copy whose career list is shorter than the mode's unlock cap.
  const auto shorter = dir / "content";
  std::filesystem::copy(SEAWICK_TEST_CONTENT_DIR, shorter, std::filesystem::copy_options::recursive);
  nlohmann::json career = nlohmann::json::parse(std::ifstream(shorter / "levels/career_mode.json"));
  // Both arrays are cut to their first two entries, since entry i of levelPrefeb holds the
  // placements of level i. The last level is then number 1.
  career["levels"].erase(career["levels"].begin() + 2, career["levels"].end());
  career["levelPrefeb"].erase(career["levelPrefeb"].begin() + 2, career["levelPrefeb"].end());
  std::ofstream(shorter / "levels/career_mode.json") << career.dump(1);

  struct Case {
    const char* scene;
    int mode;
    const char* key;
    std::filesystem::path content;
  };
  for (const Case& c : {Case{"CareerMode", 0, "LevelsUnlockedCareer", SEAWICK_TEST_CONTENT_DIR},
                        Case{"TimeAttack", 1, "LevelsUnlockedTime", SEAWICK_TEST_CONTENT_DIR},
                        Case{"CareerMode", 0, "LevelsUnlockedCareer", shorter}}) {
    SCOPED_TRACE(std::string(c.scene) + " from " + c.content.string());
    // The world is reused for all three cases, so the folder is switched before each load.
    world->service<engine::AppPaths>()->content_dir = c.content;
    // Progress saved past the list (a longer list, a damaged store) starts the last level.
    GlobalConstant::selectedLevel = 1000;
    engine::LogCapture log;
    StartBattle(c.scene, c.mode);
    const int32_t last = int32_t(LevelHandler::Instance->levels.size()) - 1;
    if (c.content == shorter) {
      EXPECT_EQ(last, 1);
    }
    EXPECT_EQ(GlobalConstant::selectedLevel, last);
    EXPECT_TRUE(log.contains("LevelHandler: level 1000 is not authored in this scene (levels 0 to " +
                             std::to_string(last) + "); playing level " + std::to_string(last)));
    ASSERT_TRUE(LevelHandler::Instance->currentPlayer);

    // Winning it pays but opens no level beyond the list.
    prefs().set_int(c.key, last);
    GlobalConstant::isGameSuccess = true;
    Frames(6.2);
    ASSERT_TRUE(world->find_path("Canvas/gameSuccessPanel")->active_self());
    EXPECT_EQ(prefs().get_int(c.key), last);

    // A negative stored level starts the first; winning it repairs the progress.
    prefs().set_int(c.key, -3);
    GlobalConstant::selectedLevel = -3;
    StartBattle(c.scene, c.mode);
    EXPECT_EQ(GlobalConstant::selectedLevel, 0);
    GlobalConstant::isGameSuccess = true;
    Frames(6.2);
    EXPECT_EQ(prefs().get_int(c.key), 1);
  }
}

TEST_F(BattleScene, the_defeat_panel_names_a_cash_battles_pay_and_its_ok_leaves_for_the_menu) {
  struct Case {
    const char* scene;
    int mode;
    bool cash;
  };
  for (const Case& c : {Case{"CareerMode", 0, false}, Case{"CashMode", 3, true}}) {
    SCOPED_TRACE(c.scene);
    // The globals are static and outlive a pass, isGameOver among them. The coins are stored after
    // the reset, so the 100 is what the battle starts with.
    ResetProcessState();
    prefs().set_int("Coins", 100);
    StartBattle(c.scene, c.mode);
    // Sinks just the first enemy found, which gives the cash battle something to pay for.
    for (engine::Object* enemy : world->find_with_tag("Enemy")) {
      Hit(*enemy, 100000);
      break;
    }
    GlobalConstant::isGameOver = true;  // as the level timer raises it
    Frames(5.2);
    ASSERT_TRUE(world->find_path("Canvas/gameOverPanel")->active_self());
    const auto* title = world->find_path("Canvas/gameOverPanel/gameOverTitle")->get_component<engine::ui::Text>();
    const engine::Object* earned = world->find_path("Canvas/gameOverPanel/cashEarned");
    ASSERT_NE(earned, nullptr);
    EXPECT_EQ(title->text, c.cash ? "BATTLE OVER" : "MISSION FAILED");
    EXPECT_EQ(earned->active_self(), c.cash);
    if (c.cash) {
      EXPECT_GT(prefs().get_int("Coins"), 100);
      // The figure on the panel must equal the rise in the stored coins above the starting 100, so
      // text and store cannot disagree.
      EXPECT_EQ(earned->get_component<engine::ui::Text>()->text,
                "Coins earned: " + std::to_string(prefs().get_int("Coins") - 100));
    }
    ASSERT_TRUE(Click(*world, "Canvas/gameOverPanel/btnGameOver"));
    Frames(0.05);
    EXPECT_EQ(world->scene_name(), "Menu");
  }
}
