/*
 * Checks ray casts and sphere overlaps. The shared fixture lines up three objects along +z: a
 * trigger sphere at 2, a plain box at 5 and an enemy box on layer 3 at 10; the tests then vary the
 * filter, the range or the scene and look at which object comes back. No test here steps the
 * world, so the queries themselves must pick up shapes that were just created or changed.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"

using engine::QueryFilter;
using engine::Vec3;

struct Queries : ::testing::Test {
  PhysicsWorld p;
  engine::Object* near_box = nullptr;
  engine::Object* far_enemy = nullptr;
  engine::Object* sensor = nullptr;
  void SetUp() override {
    near_box = &p.box("near", {0, 0, 5}, Vec3(2.0f));
    far_enemy = &p.box("far", {0, 0, 10}, Vec3(2.0f));
    far_enemy->set_tag("Enemy");
    far_enemy->get_component<engine::BoxCollider>()->layer = 3;
    sensor = &p.world.create("sensor");
    sensor->set_position({0, 0, 2});
    sensor->add_component<engine::SphereCollider>().radius = 0.5f;
    // The sensor's surface starts at z = 1.5, in front of both boxes, so a query that wrongly
    // counted triggers would return it first.
    sensor->add_component<engine::TriggerVolume>();
  }
};

TEST_F(Queries, ray_hits_the_nearest_shape_with_distance_point_and_normal) {
  // The direction has length 3, yet distances come back in world units: the box's face is at 5 - 1
  // = 4.
  auto hit = p.physics.raycast({0, 0, 0}, {0, 0, 3}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, near_box);
  EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  // The face at 4 lies beyond a range of 3.
  EXPECT_FALSE(p.physics.raycast({0, 0, 0}, {0, 0, 1}, 3.0f));
}

TEST_F(Queries, ray_filters_by_tag_layer_ignore_and_trigger_flag) {
  QueryFilter enemies;
  enemies.tags = {"Enemy"};
  EXPECT_EQ(p.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, enemies)->object, far_enemy);
  QueryFilter layer3;
  // A collider's layer is an index while the filter takes a bit mask: layer 3 is matched by 1 << 3
  // = 8.
  layer3.layers = 1u << 3;
  EXPECT_EQ(p.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, layer3)->object, far_enemy);
  QueryFilter not_near;
  not_near.ignore = near_box;
  EXPECT_EQ(p.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, not_near)->object, far_enemy);
  QueryFilter with_triggers;
  with_triggers.include_triggers = true;
  EXPECT_EQ(p.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, with_triggers)->object, sensor);
}

TEST_F(Queries, sphere_finds_each_touching_object_once_in_creation_order) {
  // The sphere spans z from 5.5 to 9.5 and reaches half a unit into each box (4 to 6 and 9 to 11).
  // The sensor ends at 2.5 and is not touched.
  auto found = p.physics.overlap_sphere({0, 0, 7.5f}, 2.0f);
  EXPECT_EQ(found, (std::vector<engine::Object*>{near_box, far_enemy}));
  QueryFilter enemies;
  enemies.tags = {"Enemy"};
  EXPECT_EQ(p.physics.overlap_sphere({0, 0, 7.5f}, 2.0f, enemies), std::vector<engine::Object*>{far_enemy});
  EXPECT_TRUE(p.physics.overlap_sphere({0, 50, 0}, 2.0f).empty());
}

TEST_F(Queries, queries_between_steps_see_shapes_moved_added_and_removed_by_hand) {
  // Now behind the far box, whose face at 9 becomes the nearest.
  near_box->set_position({0, 0, 20});
  EXPECT_EQ(p.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f)->object, far_enemy);
  auto& added = p.box("added", {0, 0, 1}, Vec3(0.5f));
  EXPECT_EQ(p.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f)->object, &added);
  // An inactive object drops out of queries at once, though it still exists.
  added.set_active(false);
  EXPECT_EQ(p.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f)->object, far_enemy);
}

TEST(Shapes, sphere_capsule_and_convex_hull_are_hit_where_their_surfaces_are) {
  PhysicsWorld p;
  auto& ball = p.world.create("ball");
  ball.add_component<engine::SphereCollider>().radius = 1.5f;
  auto& pill = p.world.create("pill");
  pill.set_position({10, 0, 0});
  auto& capsule = pill.add_component<engine::CapsuleCollider>();
  capsule.radius = 0.5f;
  // The height includes the round caps: the top is at 2, not 2.5, so the ray from 10 travels 8.
  capsule.height = 4.0f;
  auto& wedge = p.world.create("wedge");
  wedge.set_position({20, 0, 0});
  wedge.add_component<engine::ConvexHullCollider>().points = {
      {-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 2, 0}};
  auto& offset = p.world.create("offset");
  offset.set_position({30, 0, 0});
  // The scale applies to the collider's centre offset as well as to its size.
  offset.set_local_scale(Vec3(2.0f));
  auto& scaled = offset.add_component<engine::BoxCollider>();
  scaled.center = {0, 1, 0};

  EXPECT_NEAR(p.physics.raycast({0, 10, 0}, {0, -1, 0}, 20.0f)->distance, 8.5f, 1e-3f);
  EXPECT_NEAR(p.physics.raycast({10, 10, 0}, {0, -1, 0}, 20.0f)->distance, 8.0f, 1e-3f);
  EXPECT_NEAR(p.physics.raycast({20, 10, 0}, {0, -1, 0}, 20.0f)->distance, 8.0f, 0.05f);
  EXPECT_NEAR(p.physics.raycast({30, 10, 0}, {0, -1, 0}, 20.0f)->distance, 7.0f, 1e-3f);  // top at 2*(1+0.5)
}

TEST(QueryArguments, bad_ones_find_nothing) {
  PhysicsWorld p;
  p.box("b", {0, 0, 0}, Vec3(1.0f));
  // A zero direction, a negative range and a zero radius each give an empty result, even though
  // valid arguments at these places would find the box.
  EXPECT_FALSE(p.physics.raycast({0, 5, 0}, {0, 0, 0}, 10.0f));
  EXPECT_FALSE(p.physics.raycast({0, 5, 0}, {0, -1, 0}, -1.0f));
  EXPECT_TRUE(p.physics.overlap_sphere({0, 0, 0}, 0.0f).empty());
}
