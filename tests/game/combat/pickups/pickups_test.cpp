/*
 * Checks the reach point, the money pickup and the spinning coins one component at a time, on
 * plain objects without colliders. Triggers are called by hand with the object that would have
 * entered, so only the component's own reaction is tested. The world is then stepped to let
 * movement, removal and the burst play out.
 */
#include "game/combat/pickups/coins_rotator.hpp"
#include "game/combat/pickups/dollar_move.hpp"
#include "game/combat/pickups/reach_point.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using engine::Vec3;

class Pickups : public CombatWorld {
 protected:
  engine::Object& Tagged(std::string name, const std::string& tag, Vec3 at) {
    engine::Object& o = world.create(std::move(name));
    o.set_tag(tag);
    o.set_position(at);
    return o;
  }
};

TEST_F(Pickups, a_reach_point_wins_once_for_the_players_boat_and_ignores_everything_else) {
  engine::Object& goal = world.create("Goal");
  auto& reach = goal.add_component<ReachPoint>();
  engine::Object& boat = Tagged("Boat", "Player", {});
  engine::Object& hull = world.create("Hull", &boat);
  engine::Object& enemy = Tagged("Enemy", "Enemy", {});
  engine::Object& shell = Tagged("Shell", "Untagged", {});
  world.step(1.0 / 60);
  reach.on_trigger_enter(enemy);
  reach.on_trigger_enter(shell);
  EXPECT_FALSE(GlobalConstant::isGameSuccess);
  reach.on_trigger_enter(hull);  // a part of the boat: its root is tagged
  EXPECT_TRUE(GlobalConstant::isGameSuccess);
  // The goal leaves the active objects within the next frame, so it is no longer there to be won
  // again.
  world.step(1.0 / 60);
  EXPECT_TRUE(world.find_active_named("Goal").empty());
}

class Money : public Pickups {
 protected:
  void SetUp() override {
    Pickups::SetUp();
    // The template names its object so that the test can find the burst by name once it has
    // spawned.
    world.register_template("Burst", [](engine::Object& o) { o.set_name("Burst"); });
    engine::Object& o = world.create("Dollar");
    o.set_position({0, 0, 10});
    pickup = &o.add_component<Dollar_Move>();
    pickup->particle = "Burst";
    // The handle can still be asked after the object is gone; the raw pickup pointer must not be
    // used after arrival.
    handle = o;
  }
  Dollar_Move* pickup = nullptr;
  engine::Handle<engine::Object> handle;
};

TEST_F(Money, a_pickup_touched_by_an_enemy_never_moves) {
  pickup->on_trigger_enter(Tagged("Enemy", "Enemy", {}));
  Seconds(2.0f);
  EXPECT_FALSE(pickup->isMove);
  EXPECT_EQ(pickup->object().position(), Vec3(0, 0, 10));
}

TEST_F(Money, a_pickup_follows_the_boat_as_it_shrinks_and_bursts_on_arrival_after_about_24_seconds) {
  engine::Object& boat = Tagged("Boat", "Player", {0, 0, 0});
  pickup->on_trigger_enter(boat);
  Seconds(2.0f);
  boat.set_position({40, 0, 0});
  Seconds(2.0f);
  EXPECT_GT(pickup->object().position().x, 0.5f);  // it turned after the boat
  engine::LogCapture log;
  Seconds(19.0f);
  // The clock stands at 23 s here and the pickup is still under way; 2.5 s more makes 25.5 s, so
  // arrival falls between the two.
  EXPECT_TRUE(handle);
  EXPECT_FALSE(log.contains("ObjectArrived"));
  Seconds(2.5f);
  EXPECT_FALSE(handle);
  EXPECT_EQ(log.count("ObjectArrived"), 1);
  ASSERT_EQ(world.find_active_named("Burst").size(), 1u);
}

TEST_F(Pickups, coins_spin_about_their_own_vertical_at_a_hundred_degrees_a_second) {
  engine::Object& group = world.create("Coins");
  engine::Object& a = world.create("A", &group);
  engine::Object& b = world.create("B", &group);
  b.set_local_rotation(engine::euler_degrees(90, 0, 0));  // standing on its edge
  group.add_component<CoinsRotator>();
  world.step(1.0 / 60);
  // 0.9 s is 54 frames, or 90 degrees at this speed; the frame stepped above adds at most 1.7,
  // within the tolerance.
  Seconds(0.9f);
  EXPECT_NEAR(glm::degrees(glm::angle(a.local_rotation())), 90.0f, 2.0f);
  // Multiplying by the inverse of the starting pose leaves only the turn made since.
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(engine::euler_degrees(90, 0, 0)) * b.local_rotation())), 90.0f,
              2.0f);
}

}  // namespace
