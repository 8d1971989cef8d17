/*
 * Steps a world at 60 frames a second with boats on a 400 by 400 sea around one box island, and
 * checks how NavAgent components move them: detours, stopping, disabling, pausing and avoidance.
 * The fixture builds the mesh before any boat is created. A test then sets a destination, runs
 * some simulated seconds and compares position, velocity or remaining distance with what the
 * boat's speed allows.
 */
#include <gtest/gtest.h>

#include "engine/nav/nav.hpp"

namespace {

using namespace engine;
using namespace engine::nav;

class NavAgentTest : public ::testing::Test {
 protected:
  NavAgentTest() {
    NavInput input;
    input.sea_min = {-200, -200};
    input.sea_max = {200, 200};
    input.islands.push_back(Footprint::box({0, 0}, {30, 30}));
    nav = &world.emplace_service<Navigation>();
    // EXPECT rather than ASSERT, since a gtest ASSERT returns from its function and does not
    // compile in a constructor.
    EXPECT_TRUE(nav->build(input).ok);
  }
  NavAgent& boat(Vec3 at, float speed) {
    Object& o = world.create("Boat");
    o.set_position(at);
    NavAgent& a = o.add_component<NavAgent>();
    a.speed = speed;
    a.acceleration = 50.0f;
    return a;
  }
  void seconds(float s) {
    for (int i = 0; i < int(s * 60); ++i) world.step(1.0 / 60.0);
  }
  World world;
  Navigation* nav = nullptr;
};

TEST_F(NavAgentTest, an_agent_sails_around_the_island_to_its_destination_at_its_speed) {
  NavAgent& a = boat({-100, 0, 0}, 10.0f);
  a.set_destination({100, 0, 0});
  EXPECT_GT(a.remaining_distance(), 150.0f);
  seconds(5);
  // Five seconds at 10 units a second make 50; the tolerance of 6 covers speeding up and the bend
  // of the course.
  EXPECT_NEAR(glm::distance(a.object().position(), Vec3(-100, 0, 0)), 50.0f, 6.0f);
  float mid = a.remaining_distance();
  EXPECT_GT(mid, 150.0f);
  bool entered_island = false;
  // The way round the island's corners is about 212 units, some 21 seconds, so 40 seconds leave
  // ample time.
  for (int i = 0; i < 40 * 60; ++i) {
    world.step(1.0 / 60.0);
    Vec3 p = a.object().position();
    // The island reaches 30 units from its centre; 29 leaves one unit of slack.
    entered_island |= std::abs(p.x) < 29 && std::abs(p.z) < 29;
  }
  EXPECT_FALSE(entered_island);
  EXPECT_LT(glm::distance(a.object().position(), Vec3(100, 0, 0)), 1.0f);
  EXPECT_LE(a.remaining_distance(), 0.1f);
}

TEST_F(NavAgentTest, it_stops_at_its_stopping_distance_and_reports_having_arrived) {
  NavAgent& a = boat({-100, 0, -100}, 10.0f);
  a.stopping_distance = 20.0f;
  a.set_destination({-100, 0, 0});
  seconds(15);
  float left = glm::distance(a.object().position(), Vec3(-100, 0, 0));
  EXPECT_GT(left, 15.0f);
  EXPECT_LT(left, 22.0f);
  EXPECT_LE(a.remaining_distance(), a.stopping_distance);
}

TEST_F(NavAgentTest, a_disabled_agent_stands_still_and_a_speed_change_takes_effect) {
  NavAgent& a = boat({-100, 0, -100}, 5.0f);
  a.set_destination({100, 0, -100});
  seconds(2);
  Vec3 before = a.object().position();
  a.set_enabled(false);
  seconds(2);
  EXPECT_EQ(a.object().position(), before);
  a.set_enabled(true);
  a.speed = 20.0f;
  seconds(2);
  // Two seconds at 20 give about 40 units, where the old speed of 5 would give 10.
  EXPECT_GT(glm::distance(a.object().position(), before), 30.0f);
}

TEST_F(NavAgentTest, no_agent_moves_while_the_game_is_paused) {
  NavAgent& a = boat({-100, 0, -100}, 5.0f);
  a.set_destination({100, 0, -100});
  world.set_time_scale(0.0f);
  seconds(2);
  EXPECT_EQ(a.object().position(), Vec3(-100, 0, -100));
}

TEST_F(NavAgentTest, agents_that_join_a_full_crowd_sail_too_and_those_under_way_keep_their_speed) {
  std::vector<NavAgent*> fleet;
  auto launch = [&](int count) {
    for (int i = 0; i < count; ++i) {
      // The fleet grows only after both uses of its size, so a boat's start and destination share
      // one lane, ten units from the next.
      NavAgent& a = boat({-150, 0, -120 + float(fleet.size()) * 10}, 10.0f);
      a.set_destination({150, 0, -120 + float(fleet.size()) * 10});
      fleet.push_back(&a);
    }
  };
  launch(16);
  seconds(2);
  NavAgent& first = *fleet.front();
  ASSERT_GT(glm::length(first.velocity()), 9.0f);
  launch(8);  // more than the first crowd holds
  world.step(1.0 / 60.0);
  world.step(1.0 / 60.0);
  EXPECT_GT(glm::length(first.velocity()), 9.0f);
  // The 300 units across take 30 seconds; the other ten are for detours and for giving way.
  seconds(40);
  for (NavAgent* a : fleet) EXPECT_LT(a->remaining_distance(), 1.0f) << a->object().position().z;
}

TEST_F(NavAgentTest, boats_on_a_collision_course_steer_clear_of_each_other_and_then_lie_still) {
  // Head on along one line south of the island, then one rests where the other passes.
  NavAgent& a = boat({-150, 0, -100}, 10.0f);
  NavAgent& b = boat({150, 0, -100}, 10.0f);
  // Two radii of 5 touch at 10 units between centres, so the limit of 9 below allows a slight
  // overlap.
  a.radius = b.radius = 5.0f;
  a.set_destination({150, 0, -100});
  b.set_destination({-150, 0, -100});
  float closest = 1e9f;
  auto watch = [&](float s) {
    for (int i = 0; i < int(s * 60); ++i) {
      world.step(1.0 / 60.0);
      closest = std::min(closest, glm::distance(a.object().position(), b.object().position()));
    }
  };
  watch(40);
  EXPECT_GT(closest, 9.0f);
  EXPECT_LT(a.remaining_distance(), 1.0f);
  EXPECT_LT(b.remaining_distance(), 1.0f);
  const Vec3 a_rests = a.object().position(), b_rests = b.object().position();
  watch(2);
  EXPECT_EQ(a.object().position(), a_rests);
  EXPECT_EQ(b.object().position(), b_rests);

  closest = 1e9f;
  a.set_destination({-175, 0, -100});  // back past b, who lies in the way
  watch(40);
  EXPECT_GT(closest, 9.0f);
  EXPECT_LT(glm::distance(a.object().position(), Vec3(-175, 0, -100)), 3.0f);
}

}  // namespace
