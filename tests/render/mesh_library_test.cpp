/*
 * Checks the store of named meshes kept by each world, and the material that mesh renderers can
 * share. Meshes are built, finished and registered under a name, then looked up by that name. A
 * version number tells a renderer when its uploaded copy is out of date: it rises for new data and
 * stays put when the same shared pointer is registered again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/mesh_builder.hpp"
#include "engine/render/render.hpp"

namespace {

namespace render = engine::render;

TEST(MeshLibrary, a_registered_mesh_is_found_by_name_and_a_new_registration_replaces_it) {
  engine::World world;
  EXPECT_FALSE(render::has_mesh(world, "crate_test"));
  EXPECT_EQ(render::find_mesh(world, "crate_test"), nullptr);
  // Version 0 stands for a name that was never registered.
  EXPECT_EQ(render::mesh_version(world, "crate_test"), 0u);

  render::MeshBuilder small;
  small.box({0, 0, 0}, {1, 1, 1}, render::kSteel);
  render::register_mesh(world, "crate_test", small.finish());
  ASSERT_TRUE(render::has_mesh(world, "crate_test"));
  // A box has 6 faces of 2 triangles with 3 vertices each, 36 in all; corners are not shared, so
  // the two boxes below give 72.
  EXPECT_EQ(render::find_mesh(world, "crate_test")->vertices.size(), 36u);
  const uint64_t first = render::mesh_version(world, "crate_test");

  render::MeshBuilder large;
  large.box({0, 0, 0}, {5, 1, 5}, render::kSteel);
  large.box({0, 2, 0}, {1, 1, 1}, render::kSteel);
  render::register_mesh(world, "crate_test", large.finish());
  EXPECT_EQ(render::find_mesh(world, "crate_test")->vertices.size(), 72u);
  EXPECT_GT(render::mesh_version(world, "crate_test"), first) << "a renderer must upload it again";
  EXPECT_EQ(render::mesh_names(world), std::vector<std::string>{"crate_test"});
}

TEST(MeshLibrary, each_world_has_its_own_meshes_and_the_same_shared_mesh_keeps_its_version) {
  render::MeshBuilder box;
  box.box({0, 0, 0}, {1, 1, 1}, render::kSteel);
  const auto shared = std::make_shared<const render::MeshData>(box.finish());
  engine::World first, second;
  render::register_mesh(first, "crate_test", shared);
  EXPECT_FALSE(render::has_mesh(second, "crate_test")) << "a fresh world starts with no meshes";
  const uint64_t version = render::mesh_version(first, "crate_test");
  render::register_mesh(first, "crate_test", shared);
  EXPECT_EQ(render::mesh_version(first, "crate_test"), version) << "a scene load registering it again keeps the upload";
  EXPECT_EQ(render::find_mesh(first, "crate_test"), shared.get());
}

TEST(MeshRenderer, the_material_colour_is_shared_and_settable) {
  const render::Color tint{0.6f, 0.3f, 0.2f, 1.0f};
  render::MeshRenderer hull("cruiser", tint);
  render::MeshRenderer turret("cruiser");
  // Both renderers now point at one material, so a colour set through the hull shows on the
  // turret. The hull's tint keeps the value given at construction.
  turret.material = hull.material;
  hull.set_color({0, 0, 0, 1});
  EXPECT_EQ(turret.color(), (engine::Vec4{0, 0, 0, 1}));
  EXPECT_EQ(hull.tint, tint);
}

}  // namespace
