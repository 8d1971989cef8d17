// Where the floating overlays stand: the arrows at the screen's edge towards threats out of
// view, and the health bars above units, through the camera projection the renderer uses.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"

namespace {

namespace render = engine::render;
using engine::Vec3;

constexpr float kPi = 3.14159265f;

// A camera 10 m above the sea looking along +Z, level.
class Overlays : public ::testing::Test {
 protected:
  engine::World world;
  engine::Object& eye = world.create("Camera");
  render::Camera& camera = eye.add_component<render::Camera>();

  void SetUp() override { eye.set_position({0, 10, 0}); }
  engine::Mat4 view_projection(engine::Vec2 canvas) const {
    return render::camera_view_projection(eye, camera, canvas.x / canvas.y);
  }
};

TEST_F(Overlays, an_arrow_shows_only_off_screen_on_the_edge_towards_the_threat) {
  const engine::Vec2 canvas{1280, 720};
  const engine::ui::ScreenRect frame{0, 0, 1280, 720};
  const float inset = 30;
  const auto vp = view_projection(canvas);
  for (Vec3 on_screen : {Vec3{0, 10, 100}, Vec3{-60, 0, 300}, Vec3{100, 5, 200}})
    EXPECT_FALSE(render::place_edge_arrow(vp, on_screen, canvas, frame, inset)) << on_screen.x;

  struct Case {
    const char* where;
    Vec3 target;
    float x, y;   // expected position; NAN: anywhere along that edge
    float angle;  // clockwise from up
  };
  const Case cases[] = {
      {"right", {500, 10, 100}, 1250, 360, kPi / 2},
      {"left", {-500, 10, 100}, 30, 360, -kPi / 2},
      {"above", {0, 900, 100}, 640, 30, 0},
      {"behind", {0, 10, -100}, 640, 690, kPi},
  };
  for (const Case& c : cases) {
    const auto arrow = render::place_edge_arrow(vp, c.target, canvas, frame, inset);
    ASSERT_TRUE(arrow) << c.where;
    EXPECT_NEAR(arrow->position.x, c.x, 2.0f) << c.where;
    EXPECT_NEAR(arrow->position.y, c.y, 2.0f) << c.where;
    EXPECT_NEAR(std::remainder(arrow->angle - c.angle, 2 * kPi), 0.0f, 0.05f) << c.where;
  }
  // Behind and to the right: the lower right, pointing down and right, never the top.
  const auto behind_right = render::place_edge_arrow(vp, {100, 10, -100}, canvas, frame, inset);
  ASSERT_TRUE(behind_right);
  EXPECT_GT(behind_right->position.x, 640);
  EXPECT_GT(behind_right->position.y, 360);
  EXPECT_GT(behind_right->angle, kPi / 2 - 0.01f);
  EXPECT_LT(behind_right->angle, kPi);
}

TEST_F(Overlays, an_arrow_keeps_inside_the_safe_area_of_a_wide_phone) {
  engine::ui::set_canvas_for_window(world, 2340, 1080);
  const engine::Vec2 canvas = engine::ui::canvas_size(world);
  const engine::ui::ScreenRect safe = engine::ui::safe_area(world);
  ASSERT_GT(safe.x, 0.0f);
  const auto arrow = render::place_edge_arrow(view_projection(canvas), {-800, 10, 50}, canvas, safe, 30);
  ASSERT_TRUE(arrow);
  EXPECT_NEAR(arrow->position.x, safe.x + 30, 1.0f);
}

TEST_F(Overlays, a_health_bar_keeps_one_readable_size_near_and_far_on_every_screen) {
  auto& unit = world.create("Unit");
  auto& bar = unit.add_component<render::HealthBar>();
  bar.max_value = 200;
  bar.value = 50;
  bar.height = 14;
  const int sizes[][2] = {{1280, 720}, {1560, 720}, {960, 720}, {1920, 1080}};
  for (auto [w, h] : sizes) {
    engine::ui::set_canvas_for_window(world, w, h);
    const engine::Vec2 canvas = engine::ui::canvas_size(world);
    const float to_window = float(h) / canvas.y;
    const auto vp = view_projection(canvas);
    for (float distance : {40.0f, 800.0f}) {
      unit.set_position({0, 0, distance});
      const auto placed = render::place_health_bar(bar, vp, eye.position(), canvas);
      ASSERT_TRUE(placed) << w << "x" << h << " at " << distance;
      // At least a ninth of the screen's height wide and a seventieth tall: about 80 by 10
      // pixels on a 720-line screen, whatever the distance.
      EXPECT_GE(placed->fill.width * 4 * to_window, float(h) / 9) << w << "x" << h;
      EXPECT_GE(placed->fill.height * to_window, float(h) / 72) << w << "x" << h;
      EXPECT_NEAR(placed->fill.width * 4, placed->frame.width - 2, 1e-3f);  // a quarter left
      EXPECT_NEAR(placed->frame.center().x, canvas.x / 2, 0.5f);            // above the unit
      EXPECT_LT(placed->frame.center().y, canvas.y / 2);
    }
  }
  unit.set_position({0, 0, -50});  // behind the camera
  EXPECT_FALSE(render::place_health_bar(bar, view_projection({1280, 720}), eye.position(), {1280, 720}));
  unit.set_position({0, 0, 1000});  // beyond the bar's distance
  EXPECT_FALSE(render::place_health_bar(bar, view_projection({1280, 720}), eye.position(), {1280, 720}));
}

}  // namespace

namespace {

// Enemies in a line ahead: their bars would sit on one another; stacked, each reads, and
// the nearest stays right above its unit.
TEST_F(Overlays, health_bars_of_units_in_a_line_stack_instead_of_overlapping) {
  const engine::Vec2 canvas{1280, 720};
  const auto vp = view_projection(canvas);
  std::vector<render::HealthBarPlacement> bars;
  for (float distance : {300.0f, 120.0f, 200.0f, 240.0f}) {
    auto& unit = world.create("Unit");
    unit.set_position({0, 0, distance});
    auto& bar = unit.add_component<render::HealthBar>();
    auto placed = render::place_health_bar(bar, vp, eye.position(), canvas);
    ASSERT_TRUE(placed);
    bars.push_back(*placed);
  }
  const auto nearest_alone = bars[1];
  render::stack_health_bars(bars);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_FLOAT_EQ(bars[0].distance, nearest_alone.distance);
  EXPECT_FLOAT_EQ(bars[0].frame.y, nearest_alone.frame.y);
  for (size_t i = 0; i < bars.size(); ++i)
    for (size_t j = i + 1; j < bars.size(); ++j) {
      const auto& a = bars[i].frame;
      const auto& b = bars[j].frame;
      EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
          << "bars " << i << " and " << j;
      EXPECT_FLOAT_EQ(bars[i].fill.y - bars[i].frame.y, 1.0f) << "the fill moves with its frame";
    }
}

}  // namespace

namespace {

// A far enemy gets a chevron over it; a near one (big on screen) and a hidden overlay none.
TEST_F(Overlays, far_units_get_a_chevron_that_points_at_them) {
  const engine::Vec2 canvas{1280, 720};
  const auto vp = view_projection(canvas);
  auto& far = world.create("Far");
  far.set_position({0, 0, 600});
  far.add_component<render::RangeMarker>();
  auto& near = world.create("Near");
  near.set_position({20, 0, 80});
  near.add_component<render::RangeMarker>();
  auto chevrons = render::range_chevrons_in_view(world, vp, eye.position(), canvas);
  ASSERT_EQ(chevrons.size(), 1u);
  EXPECT_NEAR(chevrons[0].tip.x, canvas.x / 2, 0.5f);
  EXPECT_LT(chevrons[0].tip.y, canvas.y / 2 + 20.0f);
  world.create("Panel").add_component<render::UnitOverlaysHidden>();
  EXPECT_TRUE(render::range_chevrons_in_view(world, vp, eye.position(), canvas).empty());
}

}  // namespace
