#include "engine/ui/ui.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "tests/game/battle/battle_fixture.hpp"

using BattleScene = BattleFixture;

namespace {
bool Click(engine::World& world, const std::string& path) {
  engine::Object* o = world.find_path(path);
  auto* button = o ? o->get_component<engine::ui::Button>() : nullptr;
  return button && button->click();
}
}  // namespace

TEST_F(BattleScene, career_level_runs_from_briefing_to_paid_victory) {
  RegisterBattleScenes(*world);
  world->register_scene("Menu", [](engine::World&) {});
  ASSERT_TRUE(world->load_scene("CareerMode"));
  Frames(0.1);
  auto* line = world->find_path("Canvas/briefingPanel/objectiveText")->get_component<engine::ui::Text>();
  EXPECT_EQ(line->text, "Enemy guns guard the bay.");
  EXPECT_FALSE(world->find_path("LevelContent0")->active_self());
  ASSERT_TRUE(Click(*world, "Canvas/briefingPanel/btnNextObjective"));
  ASSERT_TRUE(Click(*world, "Canvas/briefingPanel/btnNextObjective"));
  Frames(0.1);
  EXPECT_TRUE(world->find_path("LevelContent0")->active_self());
  auto* icon = world->find_path("Canvas/controlCanvas/objectiveRows/ObjectiveRow/row/targetImage");
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(icon->get_component<engine::ui::Image>()->sprite);
  EXPECT_EQ(icon->get_component<engine::ui::Image>()->sprite->image->width, 64);
  EXPECT_GE(world->find_with_tag("Enemy").size(), 4u);  // two fixed boats, two coastal guns, traffic
  std::vector<engine::Object*> guns;
  for (engine::Object* o : world->find_with_tag("Enemy"))
    if (o->name() == "CoastalGun") guns.push_back(o);
  ASSERT_EQ(guns.size(), 2u);
  for (engine::Object* gun : guns) Hit(*gun, 1000);
  EXPECT_TRUE(GlobalConstant::isGameSuccess);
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
  std::ofstream(copy / "levels/time_attack.json") << "[]";
  world->service<engine::AppPaths>()->content_dir = copy;
  RegisterBattleScenes(*world);
  engine::LogCapture log;
  ASSERT_TRUE(world->load_scene("TimeAttack"));
  Frames(0.1);
  EXPECT_TRUE(log.contains("levels/time_attack.json: $: expected an object"));
  EXPECT_EQ(world->find_path("LevelHandler"), nullptr);
  auto* text = world->find_path("Canvas/contentErrorPanel/contentErrorText")->get_component<engine::ui::Text>();
  EXPECT_NE(text->text.find("levels/time_attack.json"), std::string::npos);
}
