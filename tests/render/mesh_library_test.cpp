/*
 * Registers meshes under one name in a registry reached through free functions, then reads them
 * back by name, version and listing. The second test needs no registration: it checks that a
 * material is shared between renderers while a tint is not.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/mesh_builder.hpp"
#include "engine/render/render.hpp"

namespace {

namespace render = engine::render;

TEST(MeshLibrary, a_registered_mesh_is_found_by_name_and_a_new_registration_replaces_it) {
  // Holds only while nothing in this process has registered the name; an unknown name has version
  // 0.
  EXPECT_FALSE(render::has_mesh("crate_test"));
  EXPECT_EQ(render::find_mesh("crate_test"), nullptr);
  EXPECT_EQ(render::mesh_version("crate_test"), 0u);

  render::MeshBuilder small;
  small.box({0, 0, 0}, {1, 1, 1}, render::kSteel);
  render::register_mesh("crate_test", small.finish());
  ASSERT_TRUE(render::has_mesh("crate_test"));
  // One box is 6 faces of 2 triangles with 3 vertices each, 36 in all, so two boxes give 72.
  EXPECT_EQ(render::find_mesh("crate_test")->vertices.size(), 36u);
  const uint64_t first = render::mesh_version("crate_test");

  render::MeshBuilder large;
  large.box({0, 0, 0}, {5, 1, 5}, render::kSteel);
  large.box({0, 2, 0}, {1, 1, 1}, render::kSteel);
  render::register_mesh("crate_test", large.finish());
  EXPECT_EQ(render::find_mesh("crate_test")->vertices.size(), 72u);
  EXPECT_GT(render::mesh_version("crate_test"), first) << "a renderer must upload it again";
  const std::vector<std::string> names = render::mesh_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "crate_test"), names.end());
}

TEST(MeshRenderer, the_material_colour_is_shared_and_settable) {
  const render::Color tint{0.6f, 0.3f, 0.2f, 1.0f};
  render::MeshRenderer hull("cruiser", tint);
  render::MeshRenderer turret("cruiser");
  turret.material = hull.material;
  hull.set_color({0, 0, 0, 1});
  EXPECT_EQ(turret.color(), (engine::Vec4{0, 0, 0, 1}));
  EXPECT_EQ(hull.tint, tint);
}

}  // namespace
