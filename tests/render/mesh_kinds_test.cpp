/*
 * Builds meshes by kind name and checks their geometry: whole triangles, unit normals, a distinct
 * shape per kind, and a vertex alpha that separates tinted parts from the rest. The last test
 * leaves geometry aside and checks how two renderers share one material.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/mesh_builder.hpp"
#include "engine/render/render.hpp"

namespace {

namespace render = engine::render;

TEST(MeshKinds, every_documented_kind_builds_a_closed_set_of_triangles) {
  const char* documented[] = {"cruiser", "battleship", "bismark", "submarine", "transport", "small_boat",
                              "protected_ship", "coastal_gun", "oil_platform", "tank", "aircraft", "mine",
                              "island", "shell", "missile", "crate", "buoy"};
  for (const char* kind : documented) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(render::is_mesh_kind(kind));
    render::MeshData mesh;
    // ASSERT ends the whole test at the first kind that fails to build, since the checks below
    // would read an unfilled mesh.
    ASSERT_TRUE(render::build_mesh_kind(kind, mesh));
    EXPECT_GT(mesh.vertices.size(), 30u);
    EXPECT_EQ(mesh.vertices.size() % 3, 0u);
    for (auto& v : mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
  }
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(render::is_mesh_kind("player_boat_" + std::to_string(i)));
  EXPECT_FALSE(render::is_mesh_kind("player_boat_10"));
  EXPECT_FALSE(render::is_mesh_kind("spaceship"));
  // The 17 documented names plus the 10 player boats; a new kind must be added to the count here
  // as well.
  EXPECT_EQ(render::mesh_kinds().size(), 27u);
}

TEST(MeshKinds, every_kind_has_its_own_silhouette) {
  // Size and make-up together tell the kinds apart: no two share both.
  std::set<std::pair<size_t, int>> seen;
  for (std::string_view kind : render::mesh_kinds()) {
    render::MeshData mesh;
    render::build_mesh_kind(kind, mesh);
    // The radius is cut to tenths, so 4.23 and 4.28 both become 42 and such kinds must then differ
    // in vertex count.
    EXPECT_TRUE(seen.emplace(mesh.vertices.size(), int(mesh.radius * 10)).second) << kind;
  }
}

TEST(MeshKinds, the_player_boats_grow_from_the_first_to_the_last) {
  float previous = 0.0f;
  for (int i = 0; i < 10; ++i) {
    render::MeshData mesh;
    render::build_mesh_kind("player_boat_" + std::to_string(i), mesh);
    // Starting from zero also demands a positive radius of the first boat.
    EXPECT_GT(mesh.radius, previous) << i;
    previous = mesh.radius;
  }
}

TEST(MeshKinds, hull_parts_take_the_side_tint_and_fittings_keep_their_colour) {
  render::MeshData mesh;
  render::build_mesh_kind("cruiser", mesh);
  size_t tinted = 0;
  for (auto& v : mesh.vertices) tinted += v.color.a > 0.5f ? 1 : 0;
  EXPECT_GT(tinted, 0u);
  EXPECT_LT(tinted, mesh.vertices.size());
}

TEST(MeshRenderer, the_material_colour_is_shared_and_settable) {
  render::MeshRenderer hull("cruiser", render::kEnemyTint);
  render::MeshRenderer turret("cruiser");
  turret.material = hull.material;
  hull.set_color({0, 0, 0, 1});
  EXPECT_EQ(turret.color(), (engine::Vec4{0, 0, 0, 1}));
  EXPECT_EQ(hull.tint, render::kEnemyTint);
}

}  // namespace
