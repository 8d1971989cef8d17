/*
 * Checks the enter and exit messages of trigger volumes. The fixture puts a trigger box at the
 * origin and a boat without gravity at x = -10, and both log into one shared list, so the order of
 * messages across the two objects can be tested. Messages are produced while stepping: a test
 * moves or pushes the boat, steps, then reads the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.hpp"

using engine::Object;
using engine::Vec3;

namespace {

// Writes "<own name> enter <other name>" lines.
struct TriggerLog : engine::Component {
  // Must be set before a step can report an overlap, because both handlers write through it
  // without a null check.
  std::vector<std::string>* lines = nullptr;
  bool destroy_other_on_enter = false;
  bool spawn_on_enter = false;
  void on_trigger_enter(Object& other) override {
    // Logged before anything is destroyed, while the other object is sure to be there to give its
    // name.
    lines->push_back(object().name() + " enter " + other.name());
    if (destroy_other_on_enter) other.destroy();
    if (spawn_on_enter) world().create("spawned").add_component<engine::SphereCollider>();
  }
  void on_trigger_exit(Object& other) override { lines->push_back(object().name() + " exit " + other.name()); }
};

struct Triggers : ::testing::Test {
  PhysicsWorld p;
  std::vector<std::string> lines;
  Object* zone = nullptr;
  Object* boat = nullptr;
  void SetUp() override {
    zone = &p.world.create("zone");
    zone->add_component<engine::BoxCollider>().size = Vec3(4.0f);
    zone->add_component<engine::TriggerVolume>();
    zone->add_component<TriggerLog>().lines = &lines;
    boat = &p.box("boat", {-10, 0, 0}, Vec3(1.0f), 1.0f);
    // Without gravity the boat keeps to the x axis at constant speed, so its position after n
    // steps can be worked out by hand.
    boat->get_component<engine::RigidBody>()->use_gravity = false;
    boat->add_component<TriggerLog>().lines = &lines;
  }
};

}  // namespace

TEST_F(Triggers, enter_and_exit_reach_both_objects_once_each_and_the_body_passes_through) {
  boat->get_component<engine::RigidBody>()->set_velocity({10, 0, 0});
  p.steps(20);  // 0.2 m a step: x = -6, its face at -5.5, the zone's at -2
  EXPECT_TRUE(lines.empty());
  p.steps(20);  // x = -2
  ASSERT_EQ(lines, (std::vector<std::string>{"zone enter boat", "boat enter zone"}));
  EXPECT_EQ(p.physics.overlapping(*zone), std::vector<Object*>{boat});
  p.steps(50);  // x = 8, well past the zone
  EXPECT_EQ(lines,
            (std::vector<std::string>{"zone enter boat", "boat enter zone", "zone exit boat", "boat exit zone"}));
  // An unchanged speed shows that the trigger gave no collision response.
  EXPECT_NEAR(boat->get_component<engine::RigidBody>()->velocity().x, 10.0f, 1e-4f);
}

TEST_F(Triggers, overlap_is_reported_in_the_step_that_produced_it) {
  // The boat's face starts at -2.15, still 0.15 outside the zone, and one step carries it 0.2.
  boat->set_position({-2.65f, 0, 0});
  boat->get_component<engine::RigidBody>()->set_velocity({10, 0, 0});
  p.steps(1);  // x = -2.45: its face at -1.95 has just crossed the zone's at -2
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(Triggers, deactivating_an_overlapping_object_sends_exit_and_reactivating_enter) {
  boat->set_position({0, 0, 0});
  p.steps(1);
  ASSERT_EQ(lines.size(), 2u);
  boat->set_active(false);
  p.steps(1);
  // In an ordinary exit the boat's own line comes last. Here the zone's does: no line from the
  // deactivated boat follows it.
  EXPECT_EQ(lines.back(), "zone exit boat");
  boat->set_active(true);
  p.steps(1);
  EXPECT_EQ(lines.back(), "boat enter zone");
}

TEST_F(Triggers, handlers_may_destroy_and_spawn_and_a_destroyed_partner_ends_silently) {
  zone->get_component<TriggerLog>()->destroy_other_on_enter = true;
  zone->get_component<TriggerLog>()->spawn_on_enter = true;
  boat->set_position({0, 0, 0});
  p.steps(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"zone enter boat"}));  // the boat died before its turn
  p.steps(3);
  // The destroyed boat causes no exit line, even after further steps.
  EXPECT_EQ(lines.size(), 1u);
  // The spawned sphere sits inside the zone but has no body, so it sets off no second enter, which
  // would spawn another.
  EXPECT_EQ(p.world.find_active_named("spawned").size(), 1u);
}

TEST_F(Triggers, static_shapes_without_bodies_do_not_trigger_and_trigger_children_move_with_their_hull) {
  // The rock lies inside the zone, but neither of them has a body, so the pair is not reported.
  p.box("rock", {0, 0, 0}, Vec3(1.0f));
  p.steps(2);
  EXPECT_TRUE(lines.empty());
  // A sensor carried by a moving hull.
  auto& hull = p.box("hull", {-20, 5, 0}, Vec3(1.0f), 1.0f);
  hull.get_component<engine::RigidBody>()->use_gravity = false;
  hull.get_component<engine::RigidBody>()->set_velocity({10, 0, 0});
  auto& nose = p.world.create("nose", &hull);
  nose.set_local_position({0, 0, 0});
  // Wider than the hull's half size of 0.5, so the sensor reaches the buoy before the hull does.
  // Its front starts at -19 and gains 0.2 a step, touching the buoy's face at -0.5 in step 93 of
  // the 100.
  nose.add_component<engine::SphereCollider>().radius = 1.0f;
  nose.add_component<engine::TriggerVolume>();
  nose.add_component<TriggerLog>().lines = &lines;
  auto& buoy = p.box("buoy", {0, 5, 0}, Vec3(1.0f), 1.0f);
  buoy.get_component<engine::RigidBody>()->use_gravity = false;
  p.steps(100);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "nose enter buoy"), lines.end());
}
