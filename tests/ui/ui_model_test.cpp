/*
 * Checks the interface layer through its public calls: where rectangles land, what takes a click
 * or touch, how sliders and scroll views hold their values, and what the JSON layout loader builds
 * and reports. The tests that need objects share a fixture that makes a new world and canvas each
 * time, build elements under that canvas, and read results back by path or component. Figures are
 * in canvas units with y growing downward, on a 1280 x 720 canvas unless a test sets another
 * window size.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// The world is declared first because the canvas is made inside it and members are built in order.
// The name "Canvas" is the first step of every path looked up below.
struct UiFixture : ::testing::Test {
  World world;
  Object& canvas = make_canvas(world, "Canvas");
};

}  // namespace

TEST_F(UiFixture, RectsAnchorInTheirParentAtTheReferenceSize) {
  // With no pivot given the panel is centred on its anchor: 1280 / 2 - 400 / 2 = 440 and 720 / 2 -
  // 200 / 2 = 260.
  Object& panel = make_panel(canvas, "panel", {{0.5f, 0.5f}, {0, 0}, {400, 200}}, {0, 0, 0, 1});
  // The fourth pair is the pivot. Here it is the element's own top right corner, so that corner
  // sits 10 left of and 10 below the panel's: the right edge is at 830, the left at 780, the top
  // at 270.
  Object& corner = make_element(panel, "corner", {{1.0f, 0.0f}, {-10, 10}, {50, 20}, {1.0f, 0.0f}});
  ScreenRect p = compute_rect(panel);
  EXPECT_FLOAT_EQ(p.x, 440);
  EXPECT_FLOAT_EQ(p.y, 260);
  ScreenRect c = compute_rect(corner);
  EXPECT_FLOAT_EQ(c.x, 440 + 400 - 10 - 50);
  EXPECT_FLOAT_EQ(c.y, 270);
  auto* rect = panel.get_component<Rect>();
  // Stretching drops the 400 x 200 size and fills the parent, here the whole canvas.
  rect->stretch();
  ScreenRect full = compute_rect(panel);
  EXPECT_FLOAT_EQ(full.width, 1280);
  EXPECT_FLOAT_EQ(full.height, 720);
}

TEST_F(UiFixture, ButtonsRunTheirActionsOnlyWhenClickable) {
  Button& button = make_button(canvas, "btnPlay", {{0.5f, 0.5f}, {0, 0}, {200, 80}}, "Play");
  int clicks = 0;
  // The id is the only handle for taking this listener off again.
  int id = button.add_listener([&] { ++clicks; });
  EXPECT_TRUE(button.click());
  button.interactable = false;
  EXPECT_FALSE(button.click());
  button.interactable = true;
  // The button stays interactable itself; an inactive ancestor is enough to refuse the click.
  canvas.set_active(false);
  EXPECT_FALSE(button.click());
  canvas.set_active(true);
  button.remove_listener(id);
  // The click is accepted with no listener left, so the result tells whether the button could be
  // clicked, not whether something ran. The count therefore stays at 1.
  EXPECT_TRUE(button.click());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(world.find_path("Canvas/btnPlay/Text")->get_component<Text>()->text, "Play");
}

TEST_F(UiFixture, HitTestingFindsTheTopmostTouchTargetAndIgnoresHiddenOnes) {
  Button& under = make_button(canvas, "under", {{0.5f, 0.5f}, {0, 0}, {400, 400}});
  // Made after the button under the same parent, so it lies on top. It spans x 540 to 740 and y
  // 260 to 460, inside the button's 440 to 840 and 160 to 560.
  Object& overlay = make_panel(canvas, "overlay", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, {0, 0, 0, 0.5f});
  Vec2 centre{640, 360};
  EXPECT_EQ(hit_test(world, centre), &overlay);
  EXPECT_EQ(button_at(world, centre), nullptr);  // the overlay swallows the touch
  overlay.set_active(false);
  EXPECT_EQ(button_at(world, centre), &under);
  // With the overlay hidden only the button is left: x = 790 is inside its right edge at 840,
  // while (10, 10) is outside.
  EXPECT_TRUE(is_over_interface(world, {640 + 150, 360}));
  EXPECT_FALSE(is_over_interface(world, {10, 10}));
  // A transparent panel is only a container: it takes no touches.
  make_panel(canvas, "container", {{0.5f, 0.5f}, {0, 0}, {1280, 720}});
  EXPECT_FALSE(is_over_interface(world, {10, 10}));
}

TEST_F(UiFixture, SlidersClampRoundAndReportChanges) {
  Slider& slider = make_slider(canvas, "volume", {}, 0.0f, 10.0f);
  std::vector<float> heard;
  slider.add_listener([&](float v) { heard.push_back(v); });
  slider.whole_numbers = true;
  // Listeners hear the stored value, not the one passed in: 3.4 arrives as 3, and 42 is clamped to
  // the maximum of 10.
  slider.set_value(3.4f);
  slider.set_value(3.2f);  // rounds to the same value: no change reported
  slider.set_value(42.0f);
  EXPECT_EQ(heard, (std::vector<float>{3.0f, 10.0f}));
  EXPECT_FLOAT_EQ(slider.normalized_value(), 1.0f);
}

TEST_F(UiFixture, HorizontalScrollViewsMoveTheirContentByNormalizedPosition) {
  // The content is 1600 wide in a 600 wide view, so it can travel 1000. At position 1 its right
  // edge meets the view's: 340 - 1000 + 1600 = 940 = 340 + 600.
  ScrollView& view = make_scroll_view(canvas, "apps", {{0.5f, 0.5f}, {0, 0}, {600, 200}}, 1600);
  Object& content = *view.content;
  // All eight ask for the same place; the content sets them side by side, so "item1" starts 200
  // in.
  for (int i = 0; i < 8; ++i) make_element(content, "item" + std::to_string(i), {{0, 0}, {0, 0}, {200, 200}});
  view.set_normalized_position(1.0f);
  world.step(1.0 / 60);
  EXPECT_FLOAT_EQ(compute_rect(content).x + 1600, compute_rect(view.object()).x + 600);
  EXPECT_FLOAT_EQ(compute_rect(*content.find_child("item1")).x, compute_rect(content).x + 200);
  view.set_normalized_position(7.0f);
  EXPECT_FLOAT_EQ(view.normalized_position(), 1.0f);
  // Scrolling is in canvas units: -500 of the 1000 of travel takes the position from 1 to 0.5.
  view.scroll_by(-500);
  EXPECT_FLOAT_EQ(view.normalized_position(), 0.5f);
}

TEST_F(UiFixture, LayoutsLoadFromJsonAndReportFaultsWithTheirPath) {
  const char* layout = R"([
    {"name": "pausePanel", "type": "panel", "color": [0, 0, 0, 0.6], "active": false,
     "children": [
       {"name": "btnResume", "type": "button", "text": "Resume", "pos": [0, -40], "size": [240, 60]},
       {"name": "title", "type": "text", "text": "Paused", "font_size": 40, "anchor": [0.5, 0.1]}
     ]}
  ])";
  ASSERT_TRUE(load_layout(canvas, layout, "hud.json"));
  Object* panel = world.find_path("Canvas/pausePanel");
  ASSERT_NE(panel, nullptr);
  // The path lookup above found the panel although it is inactive.
  EXPECT_FALSE(panel->active_self());
  ASSERT_NE(world.find_path("Canvas/pausePanel/btnResume")->get_component<Button>(), nullptr);
  EXPECT_EQ(world.find_path("Canvas/pausePanel/title")->get_component<Text>()->font_size, 40);

  // Must exist before the failing loads, since without a fault list the loader reports to the log.
  LogCapture log;
  // One bad node does not end the load: the second node's missing name is reported too.
  EXPECT_FALSE(load_layout(canvas, R"([{"name": "x", "type": "gizmo"}, {"type": "text"}])", "bad.json"));
  EXPECT_TRUE(
      log.contains("bad.json: $[0].type: unknown name \"gizmo\" (one of element, layout, panel, text, image, button, "
                   "slider, scroll)"));
  EXPECT_TRUE(log.contains("bad.json: $[1].name: missing field"));
  EXPECT_FALSE(load_layout(canvas, "{ nope", "broken.json"));
  EXPECT_TRUE(log.contains("broken.json: $: not valid JSON"));
}

// Wrong-typed fields once aborted the game from inside the JSON library.
TEST_F(UiFixture, WrongTypedLayoutFieldsAreFaultsAndTheRestIsBuilt) {
  const char* layout = R"({"name": "hud", "children": [
    {"name": "score", "type": "text", "font_size": "18", "text": 2, "align": "middle", "active": "no"},
    {"name": "kind", "type": 1},
    {"name": "tint", "type": "panel", "color": [2, 0, 0], "pos": [1e30, 0], "size": "big"},
    {"name": "ok", "type": "button", "interactable": 0, "text": "Go"}
  ]})";
  std::vector<std::string> faults;
  EXPECT_FALSE(load_layout(canvas, layout, "hud.json", faults));
  // The comparison fixes the order as well. Faults come in the order the loader reads fields, not
  // as the JSON lists them: "text" precedes "font_size", and "size" precedes "color".
  const std::vector<std::string> expected = {
      "hud.json: $.children[0].text: expected a string",
      "hud.json: $.children[0].font_size: expected a number",
      "hud.json: $.children[0].align: unknown name \"middle\" (one of left, center, right)",
      "hud.json: $.children[0].active: expected true or false",
      "hud.json: $.children[1].type: expected a string",
      "hud.json: $.children[2].pos[0]: expected a number from -100000 to 100000, not 1e+30",
      "hud.json: $.children[2].size: expected [x, y] numbers",
      "hud.json: $.children[2].color[0]: expected a number from 0 to 1, not 2",
      "hud.json: $.children[3].interactable: expected true or false",
  };
  EXPECT_EQ(faults, expected);
  // Faulty fields keep their defaults; the faulty node alone is left out.
  EXPECT_EQ(world.find_path("Canvas/hud/score")->get_component<Text>()->font_size, 24);
  EXPECT_TRUE(world.find_path("Canvas/hud/score")->active_self());
  EXPECT_EQ(world.find_path("Canvas/hud/kind"), nullptr);
  EXPECT_NE(world.find_path("Canvas/hud/tint"), nullptr);
  EXPECT_TRUE(world.find_path("Canvas/hud/ok")->get_component<Button>()->interactable);
}

// A layout names its pictures; the world's SpriteSource finds them, and a name it does not
// know is a fault that leaves the image (or the button's face) its plain colour.
TEST_F(UiFixture, LayoutSpritesComeFromTheWorldsSourceAndAnUnknownOneIsAFault) {
  auto logo = std::make_shared<const Sprite>(
      Sprite{"logo", std::make_shared<const engine::Image>(), {0.5f, 0.5f}, 100.0f});
  // The service has to be in place before the layout is loaded. It captures the sprite by
  // reference, so it may be called only while this test body runs.
  world.emplace_service<SpriteSource>(
      SpriteSource{[&](std::string_view name) { return name == "logo" ? logo : std::shared_ptr<const Sprite>(); }});
  const char* layout = R"([
    {"name": "logo", "type": "image", "sprite": "logo", "fit": "cover"},
    {"name": "card", "type": "button", "sprite": "logo"},
    {"name": "lost", "type": "image", "sprite": "nothing", "color": [0.2, 0.3, 0.4, 1]},
    {"name": "odd", "type": "image", "fit": "squash"}
  ])";
  std::vector<std::string> faults;
  EXPECT_FALSE(load_layout(canvas, layout, "art.json", faults));
  const std::vector<std::string> expected = {
      "art.json: $[2].sprite: no picture named \"nothing\"",
      "art.json: $[3].fit: unknown name \"squash\" (one of stretch, cover)",
  };
  EXPECT_EQ(faults, expected);
  // Both namespaces in use have an Image, so the component's name is written in full.
  auto* image = world.find_path("Canvas/logo")->get_component<engine::ui::Image>();
  EXPECT_EQ(image->sprite, logo);
  EXPECT_EQ(image->fit, ImageFit::Cover);
  EXPECT_EQ(world.find_path("Canvas/card")->get_component<engine::ui::Image>()->sprite, logo);
  auto* lost = world.find_path("Canvas/lost")->get_component<engine::ui::Image>();
  EXPECT_EQ(lost->sprite, nullptr);
  EXPECT_FLOAT_EQ(lost->color.b, 0.4f);
  EXPECT_EQ(world.find_path("Canvas/odd")->get_component<engine::ui::Image>()->fit, ImageFit::Stretch);
}

// A backdrop covers a screen of any shape with its picture's own shape, cut evenly.
TEST(CoverUv, CutsTheOverflowEvenlyAndNeverStretches) {
  struct Case {
    Vec2 picture, rect, uv_min, uv_max;
  };
  // For 1280 x 960 the picture is scaled by 960 / 720 to 1706.7 wide; 1280 / 1706.7 = 0.75 of it
  // shows, leaving 0.125 cut from each side. For 1560 x 720 it becomes 877.5 high, 0.8205 shows,
  // and 0.0897 goes from top and bottom.
  const Case cases[] = {
      {{1280, 720}, {1280, 720}, {0, 0}, {1, 1}},              // the same shape: all of it
      {{1280, 720}, {1280, 960}, {0.125f, 0}, {0.875f, 1}},    // 4:3: the sides cut
      {{1280, 720}, {1560, 720}, {0, 0.0897f}, {1, 0.9103f}},  // 19.5:9: the top and bottom cut
      {{100, 100}, {0, 50}, {0, 0}, {1, 1}},                   // an empty rectangle: no cut
  };
  for (const Case& c : cases) {
    auto [uv_min, uv_max] = cover_uv(c.picture, c.rect);
    EXPECT_NEAR(uv_min.x, c.uv_min.x, 1e-3f) << c.rect.x << "x" << c.rect.y;
    EXPECT_NEAR(uv_min.y, c.uv_min.y, 1e-3f) << c.rect.x << "x" << c.rect.y;
    EXPECT_NEAR(uv_max.x, c.uv_max.x, 1e-3f) << c.rect.x << "x" << c.rect.y;
    EXPECT_NEAR(uv_max.y, c.uv_max.y, 1e-3f) << c.rect.x << "x" << c.rect.y;
  }
}

// The canvas holds the 1280 x 720 layout at any shape; a menu panel keeps its buttons out
// of a wide phone's notch while its dim and backdrops reach the whole screen.
TEST_F(UiFixture, TheCanvasHoldsTheReferenceLayoutAndPanelsKeepTheirContentInTheSafeArea) {
  struct Shape {
    int width, height;
    Vec2 canvas;
  };
  // The smaller of width / 1280 and height / 720 sets the scale, and the other side gains room:
  // 1024 x 768 scales by 0.8, giving 1280 x 960. 2560 x 1080 scales by 1.5, and 1706.7 is rounded
  // to 1707.
  for (const Shape& shape :
       {Shape{1280, 720, {1280, 720}}, Shape{1024, 768, {1280, 960}}, Shape{1560, 720, {1560, 720}},
        Shape{2340, 1080, {1560, 720}}, Shape{2560, 1080, {1707, 720}}}) {
    set_canvas_for_window(world, shape.width, shape.height);
    EXPECT_EQ(canvas_size(world).x, shape.canvas.x) << shape.width << "x" << shape.height;
    EXPECT_EQ(canvas_size(world).y, shape.canvas.y) << shape.width << "x" << shape.height;
    // The whole canvas must map to exactly the whole window despite that rounding: 1707 x 1.5
    // would be 2560.5, not 2560.
    const ScreenRect pixels = to_window_pixels(world, {0, 0, canvas_size(world).x, canvas_size(world).y});
    EXPECT_FLOAT_EQ(pixels.width, float(shape.width));
    EXPECT_FLOAT_EQ(pixels.height, float(shape.height));
  }
  set_canvas_for_window(world, 2560, 1080);
  Object& panel = make_panel(canvas, "menu", {});
  panel.get_component<Rect>()->stretch();
  panel.get_component<Rect>()->safe_content = true;
  // Centred 60 left of the anchor and 100 wide, its right edge lies 10 inside the safe area's.
  Object& corner = make_button(panel, "btnStore", {{1, 0}, {-60, 30}, {100, 40}}).object();
  Object& dim = make_panel(panel, "dim", {});
  dim.get_component<Rect>()->stretch();
  dim.get_component<Rect>()->full_screen = true;
  const ScreenRect safe = safe_area(world);
  // Without an inset the safe area and the screen would coincide, and the checks below could not
  // tell them apart.
  ASSERT_GT(safe.x, 0.0f);
  // The panel's own rectangle still spans the canvas; only its children are placed within the safe
  // area, except those marked full screen.
  EXPECT_FLOAT_EQ(compute_rect(panel).width, canvas_size(world).x);
  EXPECT_FLOAT_EQ(compute_rect(corner).x + compute_rect(corner).width, safe.x + safe.width - 10.0f);
  EXPECT_FLOAT_EQ(compute_rect(dim).x, 0.0f);
  EXPECT_FLOAT_EQ(compute_rect(dim).width, canvas_size(world).x);
  set_canvas_for_window(world, 1280, 720);
}
