// Headless parts of rendering: the loading screen, toasts, the follow camera, effects.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"

namespace {

namespace render = engine::render;

// Each test starts in Menu, so loading FreeMode is a real change of scene. The FreeMode builder
// captures the fixture and counts its own runs in builds, which lets a test tell one load from
// two.
class Loading : public ::testing::Test {
 protected:
  Loading() {
    world.emplace_service<render::LoadingScreen>(world);
    world.register_scene("Menu", [](engine::World& w) { w.create("MenuRoot"); });
    world.register_scene("FreeMode", [this](engine::World& w) {
      ++builds;
      w.create("Boat").add_component<render::MeshRenderer>("player_boat_0");
    });
    world.load_scene("Menu");
  }
  void frame() { world.step(1.0 / 60.0); }
  engine::World world;
  int builds = 0;
};

TEST_F(Loading, shows_a_filling_bar_then_the_scene_and_hides_itself) {
  auto& loading = render::LoadingScreen::of(world);
  ASSERT_TRUE(loading.load("FreeMode"));
  ASSERT_NE(loading.panel(), nullptr);
  EXPECT_TRUE(loading.panel()->active_in_hierarchy());
  EXPECT_EQ(loading.progress(), 0.0f);
  std::vector<float> seen;
  // The cap of six frames makes a load that never finishes fail the checks below instead of
  // hanging the test. Progress is sampled after each step, so the last sample belongs to the frame
  // that ended the load.
  for (int i = 0; i < 6 && loading.loading(); ++i) {
    frame();
    seen.push_back(loading.progress());
  }
  EXPECT_FALSE(loading.loading());
  EXPECT_EQ(world.scene_name(), "FreeMode");
  EXPECT_EQ(builds, 1);
  EXPECT_FALSE(loading.panel()->active_self());
  // Equal neighbours still count as sorted: the bar may stand still for a frame but must not move
  // back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 1.0f);
  auto* fill = world.find_path("LoadingScreen/Panel/Fill")->get_component<engine::ui::Image>();
  EXPECT_EQ(fill->fill_amount, 1.0f);
}

TEST_F(Loading, the_panel_survives_the_load_and_is_reused) {
  auto& loading = render::LoadingScreen::of(world);
  loading.load("FreeMode");
  for (int i = 0; i < 6; ++i) frame();
  // Taken after the first load has replaced Menu, then compared after a second change of scene, so
  // a panel rebuilt for each load would fail.
  engine::Object* panel = loading.panel();
  loading.load("Menu");
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(loading.panel(), panel);
  EXPECT_EQ(world.scene_name(), "Menu");
}

TEST_F(Loading, an_unknown_scene_is_refused_with_an_error_line) {
  // The capture must exist before the load call to catch the line it logs.
  engine::LogCapture log;
  EXPECT_FALSE(render::LoadingScreen::of(world).load("Atlantis"));
  EXPECT_TRUE(log.contains("Atlantis"));
  EXPECT_FALSE(render::LoadingScreen::of(world).loading());
}

TEST(Toasts, show_for_their_time_from_when_first_drawn) {
  engine::World world;
  auto& toasts = world.emplace_service<engine::ui::Toasts>();
  toasts.show("Reward hase added");
  toasts.show("try again to get reward", 0.5f);
  // The first call to visible starts both clocks at 10.0, not the calls to show. The 0.5 second
  // toast ends at 10.5 and is gone at 10.6, while the one with the default time is still up then
  // and gone by 12.1.
  EXPECT_EQ(toasts.visible(10.0).size(), 2u);
  EXPECT_EQ(toasts.visible(10.6).size(), 1u);
  EXPECT_TRUE(toasts.visible(12.1).empty());
}

TEST(NullRenderer, keeps_the_quality_setting_and_refuses_screenshots) {
  render::NullRenderer renderer;
  // Quality is clamped to 0 through 2, so 7 becomes 2 and -1 becomes 0.
  renderer.set_quality(7);
  EXPECT_EQ(renderer.quality(), 2);
  renderer.set_quality(-1);
  EXPECT_EQ(renderer.quality(), 0);
  std::string error;
  EXPECT_FALSE(renderer.save_screenshot("/tmp/x.png", error));
  EXPECT_FALSE(error.empty());
}

TEST(Orbit, turns_about_the_pivot_keeping_the_distance) {
  engine::World world;
  auto& camera = world.create("StageCamera");
  camera.set_position({0, 3, -10});
  // The turn is about the vertical axis: the offset of -10 along z becomes -10 along x, and the
  // height of 3 stays.
  render::orbit_about(camera, {0, 0, 0}, 90);
  EXPECT_NEAR(camera.position().x, -10.0f, 1e-3f);
  EXPECT_NEAR(camera.position().y, 3.0f, 1e-3f);
  EXPECT_NEAR(camera.position().z, 0.0f, 1e-3f);
}

TEST(ParticleEffect, every_activation_replays_it_for_pooled_reuse) {
  engine::World world;
  auto& fx = world.create("Blast");
  auto& effect = fx.add_component<render::ParticleEffect>("explosion");
  // Adding the component to an active object counts as the first play. Switching off adds nothing
  // and switching on again adds one, giving 2.
  EXPECT_EQ(effect.play_count(), 1u);
  fx.set_active(false);
  fx.set_active(true);
  EXPECT_EQ(effect.play_count(), 2u);
  const auto kinds = render::particle_kinds();
  for (const char* kind : {"muzzle_flash", "explosion", "fire", "smoke", "wake", "money"})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
}

}  // namespace
