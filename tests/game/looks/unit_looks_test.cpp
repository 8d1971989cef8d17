/*
 * Checks the meshes behind the unit looks: whole triangles, unit normals, shapes that differ,
 * player boats that grow in order, and a side tint on only part of the cruiser. The fixture loads
 * the looks from the content before each test and stops on a fault; the tests then fetch meshes by
 * name.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/looks/unit_looks.hpp"

namespace {

namespace render = engine::render;

class UnitLooks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> faults;
    LoadUnitLooks(SEAWICK_TEST_CONTENT_DIR, faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
  }
  static const render::MeshData& Mesh(const std::string& name) {
    const render::MeshData* mesh = render::find_mesh(name);
    EXPECT_NE(mesh, nullptr) << name;
    // Static, so the returned reference stays valid; a missing mesh is recorded as a failure and
    // the test goes on without a null dereference.
    static const render::MeshData empty;
    return mesh ? *mesh : empty;
  }
};

const char* const kUnitLooks[] = {"cruiser", "battleship", "bismark", "submarine", "transport", "small_boat",
                                  "protected_ship", "coastal_gun", "oil_platform", "tank", "aircraft", "mine",
                                  "island", "shell", "missile", "crate", "buoy"};

TEST_F(UnitLooks, every_look_is_a_closed_set_of_lit_triangles_with_its_own_silhouette) {
  std::vector<std::string> names(std::begin(kUnitLooks), std::end(kUnitLooks));
  for (int i = 0; i < 10; ++i) names.push_back("player_boat_" + std::to_string(i));
  // Size and make-up together tell the looks apart: no two share both.
  std::set<std::pair<size_t, int>> seen;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsLook(name));
    const render::MeshData& mesh = Mesh(name);
    EXPECT_GT(mesh.vertices.size(), 30u);
    EXPECT_EQ(mesh.vertices.size() % 3, 0u);
    for (auto& v : mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    // Radius is compared in whole tenths: with equal vertex counts, 4.23 and 4.28 both give 42 and
    // the second insertion fails.
    EXPECT_TRUE(seen.emplace(mesh.vertices.size(), int(mesh.radius * 10)).second);
  }
  EXPECT_FALSE(IsLook("player_boat_10"));
  EXPECT_FALSE(IsLook("spaceship"));
}

TEST_F(UnitLooks, the_player_boats_grow_from_the_first_to_the_last) {
  float previous = 0.0f;
  for (int i = 0; i < 10; ++i) {
    const float radius = Mesh("player_boat_" + std::to_string(i)).radius;
    EXPECT_GT(radius, previous) << i;
    previous = radius;
  }
}

TEST_F(UnitLooks, hull_parts_take_the_side_tint_and_fittings_keep_their_colour) {
  size_t tinted = 0;
  const render::MeshData& mesh = Mesh("cruiser");
  // Alpha above one half marks a tinted vertex; the checks below need some of these, but not all.
  for (auto& v : mesh.vertices) tinted += v.color.a > 0.5f ? 1 : 0;
  EXPECT_GT(tinted, 0u);
  EXPECT_LT(tinted, mesh.vertices.size());
}

}  // namespace
