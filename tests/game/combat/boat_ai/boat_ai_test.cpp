/*
 * Checks how enemy boats choose goals, patrol, wander and are spawned, and how turrets aim, along
 * with range markers and waypoint riders. BoatAI builds a small sea with an island, a player, an
 * escort and a level record, through which the boats get their goals; Traffic adds a spawner to
 * it. Turret works in a plain combat world with guns and tagged targets. The tests place objects,
 * run simulated time and then compare positions, targets and launch counts. Distances and waits
 * are chosen against the agents' speeds and the game's timers, so changing one usually means
 * changing the others.
 */
#include "engine/nav/nav.hpp"
#include "engine/render/render.hpp"
#include "game/battle/level_handler.hpp"
#include "game/combat/boat_ai/ai_controller.hpp"
#include "game/combat/boat_ai/ai_look.hpp"
#include "game/combat/boat_ai/create_ai_traffic.hpp"
#include "game/combat/boat_ai/patrol_route.hpp"
#include "game/combat/boat_ai/range_controller.hpp"
#include "game/combat/boat_ai/waypoints.hpp"
#include "game/combat/weapons/weapon_controller.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using engine::Vec3;
using Type = AIController::BoatType;

// Open sea 400 x 400 with an island in the middle; a level record with the player's boat
// and a protected ship.
class BoatAI : public CombatWorld {
 protected:
  // Order matters: the sea is built first so the agents have a mesh, and the player and escort
  // exist before the level record points at them.
  void SetUp() override {
    CombatWorld::SetUp();
    nav = &world.emplace_service<engine::nav::Navigation>();
    engine::nav::NavInput sea;
    sea.sea_min = {-200, -200};
    sea.sea_max = {200, 200};
    // The island reaches 40 units from the origin along each axis, the figure the patrol test
    // measures against.
    sea.islands.push_back(engine::nav::Footprint::box({0, 0}, {40, 40}));
    ASSERT_TRUE(nav->build(sea).ok);
    player = &world.create("Player");
    player->set_tag("Player");
    player->set_position({100, 0, 100});
    escort = &world.create("Escort");
    escort->set_position({-100, 0, 100});
    engine::Object& level = world.create("Level");
    level.set_active(false);  // its set-up is not under test
    handler = &level.add_component<LevelHandler>();
    handler->levels.resize(1);
    // Four different goals are laid out, this point, the player, the escort and ship_Target, each
    // in its own corner of the sea, so a boat's target position tells which one it took.
    handler->levels[0].EnemyTransportTargetPoint = {-150, 0, -150};
    handler->currentPlayer = player;
    handler->ship_Protected = escort;
    handler->ship_Target.position = {150, 0, -150};
    // The level object is inactive, so the shared instance is assigned here by hand.
    LevelHandler::Instance = handler;
  }
  // Makes a boat with a fixed speed of 10 and gives it its agent directly. Some roles replace that
  // speed on their first frame, so a test that depends on speed sets it again after a step.
  AIController& Boat(Type type, Vec3 at, float stopping = 0.0f) {
    engine::Object& boat = world.create("AIBoat");
    boat.set_position(at);
    auto& agent = boat.add_component<engine::nav::NavAgent>();
    agent.speed = 10.0f;
    agent.acceleration = 50.0f;
    agent.stopping_distance = stopping;
    auto& ai = boat.add_component<AIController>();
    ai.boatType = type;
    ai.agent = &agent;
    return ai;
  }
  engine::nav::Navigation* nav = nullptr;
  engine::Object* player = nullptr;
  engine::Object* escort = nullptr;
  LevelHandler* handler = nullptr;
};

TEST_F(BoatAI, each_role_takes_its_target_and_only_some_draw_a_speed) {
  handler->levels[0].isProtectedLevel = true;
  struct Case {
    Type type;
    Vec3 goal;
    bool draws;
  };
  // On a level with a ship to protect, None goes for the player, Protected for ship_Target,
  // Destroyer and Small for the escort, and Transport for its own point.
  for (auto [type, goal, draws] : {Case{Type::None, {100, 0, 100}, false}, Case{Type::Protected, {150, 0, -150}, false},
                                   Case{Type::Destroyer, {-100, 0, 100}, true}, Case{Type::Small, {-100, 0, 100}, true},
                                   Case{Type::Transport, {-150, 0, -150}, true}}) {
    AIController& ai = Boat(type, {-150, 0, 0});
    // 99 is none of the values a boat can draw (3, 5 or 6), so any other speed after the step
    // proves that a draw took place.
    ai.agent->speed = 99.0f;
    world.step(1.0 / 60);
    ASSERT_TRUE(ai.target) << int(type);
    EXPECT_EQ(ai.target->position(), goal) << int(type);
    EXPECT_EQ(ai.agent->speed != 99.0f, draws) << int(type);
    if (draws) {
      EXPECT_TRUE(ai.agent->speed == 3 || ai.agent->speed == 5 || ai.agent->speed == 6);
    }
  }
  // Without a ship to protect, a small boat turns on the player and keeps the speed it was given.
  handler->levels[0].isProtectedLevel = false;
  AIController& small = Boat(Type::Small, {-150, 0, 0});
  small.agent->speed = 99.0f;
  world.step(1.0 / 60);
  EXPECT_EQ(small.target.get(), player);
  EXPECT_EQ(small.agent->speed, 99.0f);
}

TEST_F(BoatAI, a_chasing_boat_follows_its_moving_target) {
  AIController& ai = Boat(Type::None, {100, 0, -100}, 5.0f);
  Seconds(1.0f);
  player->set_position({150, 0, -50});
  Seconds(12.0f);
  // The boat halts 5 units short by its stopping distance; the bound of 8 leaves a little room for
  // that.
  EXPECT_LT(glm::distance(ai.object().position(), player->position()), 8.0f);
}

// Won, the battle leaves nothing to chase: a boat after the player and one after the escort
// each come to a stop near where they were and stay there, whatever their targets do.
TEST_F(BoatAI, once_the_battle_is_won_the_boats_stop_where_they_are_and_stay) {
  AIController& chaser = Boat(Type::None, {100, 0, -150}, 5.0f);
  AIController& hunter = Boat(Type::Destroyer, {-150, 0, -150});
  Seconds(2.0f);
  const Vec3 chasing_from = chaser.object().position();
  ASSERT_GT(glm::distance(chasing_from, Vec3(100, 0, -150)), 5.0f);  // under way
  GlobalConstant::isGameSuccess = true;
  // Time to slow down and halt. At 10 units a second a boat that sailed on would cover 30 units in
  // it, twice the 15 allowed.
  Seconds(3.0f);
  const Vec3 chaser_stop = chaser.object().position(), hunter_stop = hunter.object().position();
  EXPECT_LT(glm::distance(chaser_stop, chasing_from), 15.0f);
  player->set_position({-150, 0, 150});
  escort->set_position({150, 0, 150});
  Seconds(10.0f);
  // Exact equality is meant: a halted boat must not drift at all, even though both targets have
  // moved to the far side of the sea.
  EXPECT_EQ(chaser.object().position(), chaser_stop);
  EXPECT_EQ(hunter.object().position(), hunter_stop);
}

// A beat round the island, corner to corner: the boat sails it in a loop while the player
// keeps away, then chases the player for good once they come near.
TEST_F(BoatAI, a_patrol_sails_its_beat_round_the_island_until_the_player_comes_near) {
  // The player waits in a corner about 99 units from the nearest point of the beat, outside the
  // engage distance of 60.
  player->set_position({190, 0, 190});
  AIController& ai = Boat(Type::None, {-120, 0, -120}, 5.0f);
  auto& patrol = ai.object().add_component<PatrolRoute>();
  patrol.points = {{-120, 0, -120}, {120, 0, -120}, {120, 0, 120}, {-120, 0, 120}};
  patrol.engageDistance = 60.0f;
  std::vector<bool> visited(patrol.points.size(), false);
  float nearest_island = 1e9f;
  // Two minutes of frames. One lap is 4 x 240 = 960 units, about 96 seconds at speed 10, so there
  // is time for a full round.
  for (int frame = 0; frame < 60 * 120; ++frame) {
    world.step(1.0 / 60);
    const Vec3 at = ai.object().position();
    // The larger of |x| and |z| is above 40 exactly when the boat is outside the square island. At
    // (120, 0, 30) it is 120; at (30, 0, 20) it would be 30, on land.
    nearest_island = std::min(nearest_island, std::max(std::abs(at.x), std::abs(at.z)));
    for (size_t k = 0; k < patrol.points.size(); ++k)
      visited[k] = visited[k] || glm::distance(at, patrol.points[k]) < 30.0f;
  }
  EXPECT_EQ(visited, std::vector<bool>(patrol.points.size(), true)) << "not every point of the beat was reached";
  EXPECT_GT(nearest_island, 40.0f) << "the patrol crossed the island";
  // While the patrol is in charge the chasing controller is switched off; coming near swaps the
  // two, as checked below.
  EXPECT_FALSE(ai.enabled()) << "the boat chased a player far away";

  player->set_position(ai.object().position() + Vec3{30, 0, 0});
  world.step(1.0 / 60);
  EXPECT_TRUE(ai.enabled());
  EXPECT_FALSE(patrol.enabled());
  // The player leaves again, beyond the engage distance. The boat must still follow, since the
  // change from patrol to chase is not undone.
  player->set_position({190, 0, 190});
  Seconds(20.0f);
  EXPECT_LT(glm::distance(ai.object().position(), player->position()), 15.0f) << "the boat went back to its beat";
}

TEST_F(BoatAI, a_static_boat_never_moves_although_it_draws_a_speed) {
  AIController& ai = Boat(Type::Static, {-150, 0, -150});
  ai.agent->speed = 99.0f;
  Seconds(3.0f);
  // The draw happens for this type too, but without a target it has no effect on the position.
  EXPECT_NE(ai.agent->speed, 99.0f);
  EXPECT_FALSE(ai.target);
  EXPECT_EQ(ai.object().position(), Vec3(-150, 0, -150));
}

TEST_F(BoatAI, when_its_target_is_gone_the_boat_ends_its_path_then_wanders_near_where_it_is) {
  AIController& ai = Boat(Type::Destroyer, {-150, 0, 150});
  ai.radius = 20.0f;
  world.step(1.0 / 60);
  // A drawn speed could be as low as 3, too slow for the 70 units left. At 20 the boat covers them
  // in about 3.5 seconds and has time to begin wandering.
  ai.agent->speed = 20.0f;  // in place of the drawn one
  escort->destroy();
  Seconds(8.0f);  // the last destination, 70 units away
  Vec3 goal = ai.agent->destination();
  EXPECT_NE(goal, Vec3(-100, 0, 100));
  EXPECT_LT(glm::distance(goal, ai.randomDirection), 20.0f + 0.01f);
  // The drawn point lies up to 20 units from the boat and the mesh point up to 20 from that, so 40
  // at most, plus 5 to spare.
  EXPECT_LT(glm::distance(goal, ai.object().position()), 45.0f);
  Seconds(20.0f);  // arrives, picks the next one
  EXPECT_NE(ai.agent->destination(), goal);
}

// A wander radius inside the stopping distance: every point drawn there would count as
// reached at once. The boat still gets points beyond it, sails to each and draws seldom.
TEST_F(BoatAI, a_wander_radius_inside_the_stopping_distance_still_gives_points_to_sail_to) {
  AIController& ai = Boat(Type::Destroyer, {-150, 0, -150}, 30.0f);
  ai.radius = 10.0f;
  world.step(1.0 / 60);
  ai.agent->speed = 20.0f;
  // Dropping the handle leaves the boat with no target, while the escort itself stays in the
  // world.
  ai.target.reset();  // nothing to chase: it wanders
  int draws = 0;
  Vec3 last = ai.agent->destination();
  for (int frame = 0; frame < 60 * 20; ++frame) {
    world.step(1.0 / 60);
    const Vec3 goal = ai.agent->destination();
    // A changed destination is counted as a new draw; frames that keep the old one are skipped.
    if (goal == last) continue;
    ++draws;
    last = goal;
    const Vec3 from = ai.object().position();
    // Measured on the frame the goal changes and without height, because a goal within 30 units
    // would count as reached on the spot.
    EXPECT_GT(glm::distance(Vec3(goal.x, 0, goal.z), Vec3(from.x, 0, from.z)), 30.0f) << "frame " << frame;
  }
  EXPECT_GE(draws, 2);
  // Drawing afresh in every frame would give about 1200 in these 20 seconds. Fewer than 20 shows
  // that the boat sails to its points.
  EXPECT_LT(draws, 20);
}

TEST_F(BoatAI, with_no_mesh_point_within_the_radius_the_wander_point_is_the_origin) {
  AIController& ai = Boat(Type::Static, {0, 0, 0});  // the island's middle
  // All water is at least 40 units away, so a search of 5 finds nothing. The drawn point is still
  // kept in randomDirection, as the next check shows.
  EXPECT_EQ(ai.RandomNavmeshLocation(5.0f), Vec3(0.0f));
  EXPECT_LT(glm::distance(ai.randomDirection, Vec3(0.0f)), 5.0f + 1e-4f);
}

class Traffic : public BoatAI {
 protected:
  void SetUp() override {
    BoatAI::SetUp();
    // The template stands in for a full boat: the spawner needs only the name, and the tests count
    // the living boats by it.
    world.register_template("SmallBoat", [](engine::Object& o) {
      o.set_name("SmallBoat");
      o.set_tag("Enemy");
    });
  }
  CreateAITraffic& Spawner(Vec3 at) {
    engine::Object& o = world.create("createAIObject");
    o.set_position(at);
    auto& spawner = o.add_component<CreateAITraffic>();
    spawner.aIBoat = "SmallBoat";
    return spawner;
  }
  std::vector<engine::Object*> Boats() const { return world.find_active_named("SmallBoat"); }
};

TEST_F(Traffic, at_most_max_boats_live_at_once_and_no_more_than_total_ever) {
  CreateAITraffic& spawner = Spawner({-120, 0, -120});
  // Six alive at once and eight over the spawner's whole life.
  spawner.SetTrafficLimits(6, 8);
  spawner.radius = 30.0f;
  Seconds(1.0f);
  EXPECT_EQ(Boats().size(), 6u);
  EXPECT_EQ(CreateAITraffic::currentBoat, 6);
  // Boats() returns its own list, so destroying boats inside the loop does not upset the walk over
  // it.
  for (engine::Object* boat : Boats()) {
    EXPECT_LT(glm::distance(boat->position(), Vec3(-120, 0, -120)), 30.0f + 0.01f);
    boat->destroy();
    CreateAITraffic::currentBoat -= 1;  // what a small boat's sinking does
  }
  Seconds(1.0f);
  // Six of the eight were spent in the first wave, so two are left to replace them even though six
  // places are free.
  EXPECT_EQ(Boats().size(), 2u);
  EXPECT_EQ(spawner.totalGenratedBoat, 8);
}

TEST_F(Traffic, an_attempt_that_finds_no_mesh_point_spends_nothing) {
  CreateAITraffic& spawner = Spawner({0, 0, 0});  // inside the island
  spawner.radius = 10.0f;
  // The island stretches 40 units from the spawner and the search only 10. Neither counter may
  // move, or failed tries would use up the allowance.
  Seconds(1.0f);
  EXPECT_TRUE(Boats().empty());
  EXPECT_EQ(spawner.totalGenratedBoat, 0);
  EXPECT_EQ(CreateAITraffic::currentBoat, 0);
}

class Turret : public CombatWorld {
 protected:
  // An enemy turret at the origin facing +Z with one launcher.
  AILook& Gun(float interval = 0.5f) {
    engine::Object& gun = world.create("Turret");
    gun.set_tag("Enemy");
    // The launcher and its controller are added before AILook, which works through them as its
    // weapon.
    gun.add_component<engine::weapons::Launcher>().fire_interval = interval;
    gun.add_component<WeaponController>().isAIWeapon = true;
    auto& look = gun.add_component<AILook>();
    look.TargetTag = {"Player"};
    return look;
  }
  engine::Object& Target(Vec3 at, const std::string& tag = "Player") {
    engine::Object& o = world.create("Target");
    o.set_tag(tag);
    o.set_position(at);
    return o;
  }
};

TEST_F(Turret, it_takes_the_nearest_target_of_the_later_tag_turns_and_fires_when_aimed) {
  AILook& look = Gun();
  look.TargetTag = {"Player", "Escort"};
  // The player is six times nearer than the escort, so choosing the escort can only come from the
  // order of the tags.
  Target({0, 0, 50});
  engine::Object& escort = Target({300, 0, 0}, "Escort");
  Target({0, 0, 2000});  // beyond Distance
  world.step(1.0 / 60);
  world.step(1.0 / 60);
  EXPECT_EQ(look.target.get(), &escort);  // a later tag's find replaces an earlier one's
  EXPECT_EQ(Launched(), 0u);              // facing away
  Seconds(1.5f);
  // A product of 0.9 means within about 26 degrees of the target, after a turn of 90 degrees.
  EXPECT_GT(glm::dot(look.object().forward(), Vec3(1, 0, 0)), 0.9f);
  EXPECT_GE(Launched(), 1u);
}

TEST_F(Turret, it_drops_its_target_three_seconds_after_taking_it_even_without_firing) {
  AILook& look = Gun();
  // Without a weapon no shot can be fired, so the target is given up by the clock alone.
  look.weapon.reset();
  engine::Object& first = Target({0, 0, -50});
  Seconds(0.5f);
  ASSERT_EQ(look.target.get(), &first);
  double taken = look.timeAIattack;
  engine::Object& nearer = Target({0, 0, 20});
  // Together with the first half second this makes 2.9 seconds, just under the three, so the
  // nearer target must still be ignored. The next 0.3 carries it past.
  Seconds(2.4f);
  EXPECT_EQ(look.target.get(), &first);
  Seconds(0.3f);
  EXPECT_EQ(look.target.get(), &nearer);
  EXPECT_GT(look.timeAIattack, taken + 3.0);
}

TEST_F(Turret, after_defeat_it_keeps_turning_but_asks_for_no_shot) {
  AILook& look = Gun();
  Target({50, 0, 0});
  // The defeat flag is set before the first frame, so the turret never has a chance to fire; it
  // should still turn to its target.
  GlobalConstant::isGameOver = true;
  Seconds(2.0f);
  EXPECT_GT(glm::dot(look.object().forward(), Vec3(1, 0, 0)), 0.95f);
  EXPECT_EQ(Launched(), 0u);
}

TEST_F(Turret, fire_intervals_are_drawn_from_firarte_and_kept_when_it_is_empty) {
  AILook& look = Gun(0.7f);
  // A short wait between draws, so that one second is enough for several of them. With firarte
  // still empty, the launcher must keep its own 0.7.
  look.waitTime = 0.2f;
  Target({0, 0, 50});
  Seconds(1.0f);
  auto* launcher = look.weapon->WeaponLists[0].get();
  EXPECT_FLOAT_EQ(launcher->fire_interval, 0.7f);
  look.firarte = {1.5f, 2.5f};
  Seconds(1.0f);
  EXPECT_TRUE(launcher->fire_interval == 1.5f || launcher->fire_interval == 2.5f);
}

// The turret asks its launcher again only when the reload it last heard of is over, so a
// shorter interval drawn mid-reload must count at once.
TEST_F(Turret, shots_keep_to_the_launchers_interval_even_when_it_shortens_mid_reload) {
  AILook& look = Gun(2.0f);
  Target({0, 0, 50});  // dead ahead: aimed from the first frame
  Seconds(1.0f);
  // The first shot starts a two-second reload, so at this moment about a second of it is still to
  // run.
  EXPECT_EQ(Launched(), 1u);
  look.firarte = {0.25f};
  look.waitTime = 0.1f;
  look.tempWait = 0.0f;
  Seconds(1.0f);
  // An interval of 0.25 leaves room for at least three more shots in this second. Waiting out the
  // old reload would allow one at most.
  EXPECT_GE(Launched(), 4u);
}

TEST_F(Turret, range_markers_light_for_an_enemy_and_return_when_anything_leaves) {
  engine::Object& ring = world.create("Range");
  auto& range = ring.add_component<RangeController>();
  for (int i = 0; i < 3; ++i) {
    engine::Object& m = world.create("Marker", &ring);
    range.detecting_Sprite.emplace_back(&m.add_component<engine::render::MeshRenderer>("buoy"));
  }
  engine::Object& enemy = Target({0, 0, 0}, "Enemy");
  engine::Object& rock = Target({0, 0, 0}, "Untagged");
  engine::LogCapture log;
  range.on_trigger_enter(rock);
  EXPECT_EQ(range.detecting_Sprite[0]->color(), range.normal_Color);
  range.on_trigger_enter(enemy);
  // One line in the log for the enemy, although three markers change colour.
  EXPECT_EQ(log.count("Enemy"), 1);
  for (auto& m : range.detecting_Sprite) EXPECT_EQ(m->color(), range.detected_color);
  // The enemy has not left and the rock never lit the markers, yet its leaving is enough to put
  // the normal colour back.
  range.on_trigger_exit(rock);
  for (auto& m : range.detecting_Sprite) EXPECT_EQ(m->color(), range.normal_Color);
}

TEST_F(Turret, a_rider_follows_the_waypoints_in_order_and_is_removed_after_the_last) {
  engine::Object& points = world.create("Waypoints");
  // Three legs of 2 units each from the origin: at speed 4 each takes half a second, 1.5 seconds
  // in all.
  for (Vec3 p : {Vec3(0, 0, 2), Vec3(2, 0, 2), Vec3(2, 0, 0)}) {
    engine::Object& w = world.create("Point", &points);
    w.set_position(p);
    w.add_component<engine::render::MeshRenderer>("buoy");
    w.add_component<Waypoint>();
  }
  auto& list = world.create("Manager").add_component<WaypointManager>();
  engine::Object& rider = world.create("Rider");
  rider.add_component<WaypointRider>().movementSpeed = 4.0f;
  // The handle tells whether the rider still exists. It is taken now because the plain reference
  // must not be used once the rider has been removed.
  auto rider_handle = engine::Handle<engine::Object>(rider);
  world.step(1.0 / 60);
  EXPECT_EQ(list.Waypoints.size(), 3u);
  // The buoys only mark the route for whoever lays it out, so they are hidden once the world runs.
  EXPECT_FALSE(points.children()[0]->get_component<engine::render::MeshRenderer>()->enabled());
  Seconds(0.6f);
  // Just over half a second in, the first point is behind and the rider is already turning towards
  // +X for the second.
  EXPECT_EQ(rider.get_component<WaypointRider>()->_targetWaypoint, 1);
  EXPECT_GT(glm::dot(rider.forward(), Vec3(1, 0, 0)), 0.7f);
  Seconds(2.0f);
  EXPECT_FALSE(rider_handle);
}

}  // namespace
