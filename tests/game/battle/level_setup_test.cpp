/*
 * Checks what LevelHandler prepares when a battle scene wakes and what the end of the briefing
 * sets off. Set-up chooses the player's boat, fills the objective list and copies the ammunition
 * counts, and ObjectiveTextManager later starts the battle by activating the traffic object.
 * Components that read the handler on waking depend on its set-up having run before them.
 */
#include "game/battle/objective_text_manager.hpp"
#include "tests/game/battle/battle_fixture.hpp"

using LevelSetup = BattleFixture;
using Kind = LevelHandler::KillObjectType;

// Reads the handler while it wakes, as units and HUD parts do.
struct EarlyReader : engine::Component {
  bool saw_level = false;
  void awake() override { saw_level = LevelHandler::Instance && !LevelHandler::Instance->startObjectiveList.empty(); }
};

TEST_F(LevelSetup, set_up_runs_before_components_built_earlier_in_the_same_scene) {
  world->register_template("TestBoat", [](engine::Object& o) { o.set_tag("Player"); });
  // Between begin_build and end_build the scene is assembled with the reader ahead of the handler.
  // The handler's fields can be filled in meanwhile, and its set-up must still come before the
  // reader's awake.
  world->begin_build();
  auto& reader = world->create("reader").add_component<EarlyReader>();
  auto& handler = world->create("LevelHandler").add_component<LevelHandler>();
  handler.player = {"TestBoat"};
  handler.levels = {Level(Type::KillBase, {{Kind::Tank, 1, "t"}})};
  world->end_build();
  EXPECT_TRUE(reader.saw_level);
}

TEST_F(LevelSetup, battle_begins_on_the_last_briefing_line_and_places_traffic_ahead_of_the_boat) {
  LevelData level = Level(Type::KillBase, {{Kind::Tank, 1, "t"}});
  level.StartObjective = {"one", "two"};
  level.playerPosition.position = {10, 0, 0};
  level.missile = 7;
  level.help = 2;
  MakeLevel(level);
  auto& handler = *LevelHandler::Instance;
  engine::Object& traffic = world->create("traffic");
  traffic.set_active(false);
  handler.createAIObject = traffic;
  EXPECT_EQ(GlobalConstant::missileAmmo, 7);
  EXPECT_EQ(GlobalConstant::helpCount, 2);

  auto& brief = world->create("brief").add_component<ObjectiveTextManager>();
  world->step(1.0 / 60);
  // The briefing has two lines: the first call moves on to "two", and the second finds no further
  // line, hides the briefing and starts the battle.
  brief.NextObjective();
  EXPECT_FALSE(traffic.active_self());
  brief.NextObjective();
  EXPECT_TRUE(traffic.active_self());
  // Traffic becomes a child of the player's boat, 150 units ahead along z, so it travels with the
  // boat.
  EXPECT_EQ(traffic.parent(), handler.currentPlayer.get());
  EXPECT_NEAR(traffic.position().z, 150.0f, 1e-4);
  EXPECT_FALSE(brief.object().active_self());
}

TEST_F(LevelSetup, open_arenas_never_draw_the_last_boat) {
  prefs().set_int("Mode", 2);
  world->register_template("A", [](engine::Object& o) { o.set_name("A"); });
  world->register_template("Last", [](engine::Object& o) { o.set_name("Last"); });
  // The boat is drawn at random, so the draw is repeated twenty times. With two boats listed and
  // the last excluded, only "A" can come out.
  for (int i = 0; i < 20; ++i) {
    engine::Object& o = world->create("h");
    // The object stays inactive until the boats and levels are filled in, because activating it
    // runs the set-up that reads them.
    o.set_active(false);
    auto& handler = o.add_component<LevelHandler>();
    handler.player = {"A", "Last"};
    handler.levels = {Level(Type::FreeMode, {{Kind::SmallShip, 5, "s"}})};
    o.set_active(true);
    EXPECT_EQ(handler.currentPlayer->name(), "A");
    o.destroy();
    world->step(1.0 / 60);
  }
}
