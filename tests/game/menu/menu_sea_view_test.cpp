// The live sea behind the menus: its camera draws while the boat selection is closed, circles
// slowly, and keeps the boat at anchor on screen, left of the menu's buttons, at every shape.
#include "game/menu/menu_sea_view.hpp"
#include "tests/game/menu/menu_fixture.hpp"

namespace {

struct Screen {
  int width, height;
};

class MenuSeaViewTest : public MenuFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    engine::ui::set_canvas_for_window(*world, GetParam().width, GetParam().height);
  }
  int Depth(const char* camera) { return world->find_path(camera)->get_component<engine::render::Camera>()->depth; }
  // Where a world point lands across the screen, -1 (left edge) to 1, through the menu's camera.
  engine::Vec3 OnScreen(engine::Vec3 point) {
    engine::Object& eye = *world->find_path("MenuSeaCamera");
    const float aspect = float(GetParam().width) / float(GetParam().height);
    const engine::Vec4 clip = engine::render::camera_view_projection(eye, *eye.get_component<engine::render::Camera>(),
                                                                     aspect) *
                              engine::Vec4(point, 1.0f);
    EXPECT_GT(clip.w, 0.0f) << "in front of the camera";
    return engine::Vec3(clip) / clip.w;
  }
};

TEST_P(MenuSeaViewTest,
       the_menus_circle_the_boat_at_anchor_left_of_the_buttons_and_the_boat_selection_shows_the_stage) {
  LoadMenu();
  engine::Object& boat = *world->find_path("AnchoredBoat");
  const float radius = world->find_path("MenuSeaCamera")->get_component<MenuSeaView>()->boatRadius;
  const engine::Vec3 start = world->find_path("MenuSeaCamera")->position();
  for (int second = 0; second < 120; second += 15) {  // a whole circle, in steps
    EXPECT_GT(Depth("MenuSeaCamera"), Depth("StageCamera")) << "the menus draw over the sea, not the stage";
    const engine::Vec3 forward = boat.rotation() * engine::Vec3(0, 0, 1);
    for (engine::Vec3 end : {boat.position() + forward * radius, boat.position() - forward * radius}) {
      const engine::Vec3 p = OnScreen(end);
      // The main panel's buttons take the middle fifth of the width at the widest shape.
      EXPECT_GT(p.x, -1.0f) << second << " s";
      EXPECT_LT(p.x, -0.25f) << second << " s";
      EXPECT_LT(std::abs(p.y), 0.6f) << second << " s";
    }
    Frames(15 * 60);
  }
  EXPECT_GT(glm::length(world->find_path("MenuSeaCamera")->position() - start), 0.0f) << "moving, slowly";

  ASSERT_TRUE(Click("mainPanel/btnPlay"));
  Frames(1);
  EXPECT_LT(Depth("MenuSeaCamera"), Depth("StageCamera")) << "the boat selection shows its stage";
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnContinue"));
  Frames(1);
  EXPECT_GT(Depth("MenuSeaCamera"), Depth("StageCamera")) << "the mode cards over the open sea";
  EXPECT_FALSE(boat.active_self()) << "no boat cut by the cards";
  ASSERT_TRUE(Click("modePanel/btnBackFromModeSelection"));
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnBack"));
  Frames(1);
  EXPECT_TRUE(Shown("mainPanel"));
  EXPECT_TRUE(boat.active_self());
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuSeaViewTest,
                         ::testing::Values(Screen{1024, 768}, Screen{1280, 720}, Screen{1560, 720}, Screen{2340, 1080}),
                         [](const auto& test) {
                           return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
                         });

}  // namespace
