/*
 * Checks the lookup of tagged objects by point, sphere and path against answers worked out by hand
 * or by a plain scan. Changes of tag, active state and existence must show in the next query
 * without a step, while objects that have moved are looked up after a world step has refreshed the
 * grid. Nearest and path queries give a tie to the oldest object, so the scans go through the
 * boats in the order they were made.
 */
#include <algorithm>

#include "tests/packages/weapons/weapons_fixture.hpp"

namespace weapons_test {
namespace {

using FinderTest = WeaponsWorld;

TEST_F(FinderTest, nearest_is_strictly_within_the_limit_and_prefers_the_oldest_on_a_tie) {
  Object& far = unit("Enemy", {0, 0, 50});
  // Ties at distance 10 with the unit made next, on the other side of the origin; being older, it
  // wins.
  Object& tie_old = unit("Enemy", {10, 0, 0});
  unit("Enemy", {-10, 0, 0});
  unit("Player", {1, 0, 0});
  EXPECT_EQ(finder().nearest("Enemy", {0, 0, 0}, 100.0f), &tie_old);
  // Both tied units are exactly 10 away, and a distance equal to the limit does not count here.
  EXPECT_EQ(finder().nearest("Enemy", {0, 0, 0}, 10.0f), nullptr);  // exactly at the limit
  EXPECT_EQ(finder().nearest("Enemy", {0, 0, 45}, 100.0f), &far);
  EXPECT_EQ(finder().nearest("Nobody", {0, 0, 0}, 100.0f), nullptr);
}

TEST_F(FinderTest, follows_tag_changes_spawns_deactivation_and_removal_at_once) {
  Object& a = unit("Enemy", {5, 0, 0});
  Object& b = unit("Enemy", {8, 0, 0});
  world.step(1.0 / 60.0);
  a.set_tag(std::string(kUntagged));  // a wreck
  // No step has run since the tag changed, so the finder cannot wait for the frame's refresh to
  // drop the wreck.
  EXPECT_EQ(finder().nearest("Enemy", {0, 0, 0}, 100.0f), &b);
  b.set_active(false);
  EXPECT_EQ(finder().nearest("Enemy", {0, 0, 0}, 100.0f), nullptr);
  b.set_active(true);
  // At distance 2 it is closer than the unit at 8, so the next query must return it straight away.
  Object& spawned = world.spawn([](Object& o) { o.set_tag("Enemy"); }, {2, 0, 0}, kIdentityRotation);
  EXPECT_EQ(finder().nearest("Enemy", {0, 0, 0}, 100.0f), &spawned);
  spawned.destroy();
  EXPECT_EQ(finder().nearest("Enemy", {0, 0, 0}, 100.0f), &b);
  EXPECT_EQ(finder().objects("Enemy"), (std::vector<Object*>{&b}));
}

TEST_F(FinderTest, moving_objects_are_found_where_they_stand_each_frame_like_a_full_scan) {
  // Many objects wandering over many cells; the grid must answer point, sphere and segment
  // queries as a scan of all would.
  Random rng(7);
  std::vector<Object*> boats;
  std::vector<Vec3> velocity;
  for (int i = 0; i < 400; ++i) {
    // Spread over 1000 by 1000 units and moving at most 5 units a frame along an axis, so boats
    // keep crossing from cell to cell.
    boats.push_back(&unit("Enemy", {rng.range(-500.0f, 500.0f), 0, rng.range(-500.0f, 500.0f)}));
    velocity.push_back({rng.range(-300.0f, 300.0f), 0, rng.range(-300.0f, 300.0f)});
  }
  for (int frame = 0; frame < 30; ++frame) {
    for (size_t i = 0; i < boats.size(); ++i) boats[i]->set_position(boats[i]->position() + velocity[i] / 60.0f);
    // Happens in frames 3, 10, 17 and 24, so four boats leave the tag while the rest keep moving.
    if (frame % 7 == 3) boats[size_t(frame)]->set_tag("Dead");
    world.step(1.0 / 60.0);
    for (int probe = 0; probe < 20; ++probe) {
      Vec3 p{rng.range(-600.0f, 600.0f), 0, rng.range(-600.0f, 600.0f)};
      float limit = rng.range(5.0f, 400.0f);
      Object* expected = nullptr;
      float best = limit;
      // The strict comparison keeps the first boat found at equal distance, which is the oldest,
      // and leaves out one exactly at the limit. Both match the rule of nearest().
      for (Object* b : boats)
        if (b->compare_tag("Enemy") && glm::distance(b->position(), p) < best) {
          best = glm::distance(b->position(), p);
          expected = b;
        }
      ASSERT_EQ(finder().nearest("Enemy", p, limit), expected) << "frame " << frame << " probe " << probe;
      std::vector<Object*> near;
      finder().within(finder().tag_id("Enemy"), p, limit, near);
      auto count = std::count_if(boats.begin(), boats.end(), [&](Object* b) {
        // Here the limit itself counts, unlike in nearest().
        return b->compare_tag("Enemy") && glm::distance(b->position(), p) <= limit;
      });
      ASSERT_EQ(near.size(), size_t(count));
      // A shell's path: the first boat it passes within 4 units of (the oldest of a tie).
      Vec3 end = p + Vec3{rng.range(-1.0f, 1.0f), 0, rng.range(-1.0f, 1.0f)} * rng.range(20.0f, 200.0f);
      Object* first = nullptr;
      // Above the largest possible t of 1, so the first boat that qualifies is accepted.
      float first_t = 2.0f;
      for (Object* b : boats) {
        if (!b->compare_tag("Enemy")) continue;
        // How far along the path the boat is passed closest, as a fraction: a boat beside the
        // point 30 units into a 100-unit path gives 0.3. The clamp measures boats behind the start
        // from the start and those beyond the end from the end.
        float t = std::clamp(glm::dot(b->position() - p, end - p) / glm::dot(end - p, end - p), 0.0f, 1.0f);
        if (glm::distance(p + (end - p) * t, b->position()) <= 4.0f && t < first_t) {
          first = b;
          first_t = t;
        }
      }
      ASSERT_EQ(finder().first_along(finder().tag_id("Enemy"), p, end, 4.0f), first) << "frame " << frame;
    }
  }
}

// Objects moved onto the edges of cells (both sides of zero, just short of an edge, far
// beyond the grid) are found by a query around them: the frame's refresh files them in the
// cells a query looks in.
TEST_F(FinderTest, objects_on_cell_edges_are_found_where_they_moved) {
  const float cell = finder().cell_size();
  // Multiples of the cell size fall exactly on a border, and the small offsets lie just beside
  // one. 3e9 does not even fit a signed 32-bit int.
  const float edges[] = {0.0f,         -0.0f,         cell,   -cell, 3.0f * cell, -3.0f * cell,
                         cell - 1e-3f, -cell + 1e-3f, -1e-4f, 1e-4f, 7.5f * cell, -7.5f * cell,
                         5e8f,         -5e8f,         3e9f,   -3e9f};
  std::vector<Object*> boats;
  for (size_t i = 0; i < std::size(edges); ++i) boats.push_back(&unit("Enemy", {0, 0, 0}));
  // Files the boats together at the origin first, so the next step has to move them to other cells
  // rather than enter them for the first time.
  world.step(1.0 / 60.0);
  // Takes z from five entries further on, wrapping round, so different kinds of edge meet: boat 0
  // gets x = 0 and z = -3 cells.
  for (size_t i = 0; i < boats.size(); ++i) boats[i]->set_position({edges[i], 0, edges[(i + 5) % boats.size()]});
  world.step(1.0 / 60.0);
  for (size_t i = 0; i < boats.size(); ++i) {
    std::vector<Object*> near;
    // The query is centred on the boat, so its distance is 0 and only a search in the wrong cell
    // can miss it.
    finder().within(finder().tag_id("Enemy"), boats[i]->position(), 1e-3f, near);
    EXPECT_NE(std::find(near.begin(), near.end(), boats[i]), near.end()) << "boat " << i;
  }
}

TEST_F(FinderTest, hit_volumes_widen_the_reach_of_segment_and_sphere_queries) {
  Object& ship = unit("Enemy", {0, 0, 100});
  ship.add_component<HitVolume>().radius = 12.0f;
  Object& boat = unit("Enemy", {0, 0, 200});
  world.step(1.0 / 60.0);
  TagId enemy = finder().tag_id("Enemy");
  // Outside the range 0 to 1 of a real result, so an answer that was never written would show.
  float t = -1.0f;
  // Passes 10 units beside the ship's centre: inside its 12-unit hull, not near the boat.
  EXPECT_EQ(finder().first_along(enemy, {10, 0, 0}, {10, 0, 300}, 1.0f, &t), &ship);
  // 100 of 300 units: t marks the closest approach to the centre. Entering the widened hull would
  // come earlier, near 0.306.
  EXPECT_NEAR(t, 0.333f, 0.01f);
  // 14 units to the side is more than the hull's 12 plus the path's 1.
  EXPECT_EQ(finder().first_along(enemy, {14, 0, 0}, {14, 0, 300}, 1.0f), nullptr);
  // Starts 50 units past the ship's centre, so only the boat is left to be found.
  EXPECT_EQ(finder().first_along(enemy, {0, 0, 150}, {0, 0, 300}, 1.0f), &boat);
  std::vector<Object*> near;
  // The ship's centre is 15 away, within the query's 4 plus the hull's 12.
  finder().within(enemy, {0, 0, 85}, 4.0f, near);
  EXPECT_EQ(near, std::vector<Object*>{&ship});
}

}  // namespace
}  // namespace weapons_test
