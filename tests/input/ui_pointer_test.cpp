/*
 * Checks how fingers, the mouse wheel and keyboard focus drive the UI widgets. The fixture builds
 * a canvas with two buttons, a slider and a scroll view holding a third button, and counts clicks
 * through listeners. Finger tests step a frame between press, move and release so that the UI sees
 * them one after another. The focus and pause helpers act at once, without a frame.
 */
#include "tests/input/input_fixture.hpp"

namespace {

using engine::Vec2;
namespace ui = engine::ui;

class UiPointer : public InputWorld {
 protected:
  // Anchors are fractions of a 1280 by 720 reference screen and offsets are in its pixels. btnPlay
  // is therefore centred at (640, 360), btnLocked at (940, 360), the slider at (640, 576) and the
  // scroll view at (640, 144).
  UiPointer() {
    auto& canvas = ui::make_canvas(world, "Menu");
    play = &ui::make_button(canvas, "btnPlay", {{0.5f, 0.5f}, {0, 0}, {200, 60}}, "PLAY");
    play->add_listener([this] { ++clicks; });
    locked = &ui::make_button(canvas, "btnLocked", {{0.5f, 0.5f}, {300, 0}, {200, 60}}, "LOCKED");
    locked->interactable = false;
    // The disabled button raises the same counter as PLAY, so a count of 0 shows that neither was
    // clicked.
    locked->add_listener([this] { ++clicks; });
    volume = &ui::make_slider(canvas, "volume", {{0.5f, 0.8f}, {0, 0}, {400, 30}}, 0, 1);
    scroll = &ui::make_scroll_view(canvas, "boats", {{0.5f, 0.2f}, {0, 0}, {400, 100}}, 1200);
    // Anchored and pivoted at the left edge of the content, the item covers x 440 to 590 until the
    // view scrolls.
    item = &ui::make_button(*scroll->content, "boat0", {{0, 0.5f}, {0, 0}, {150, 90}, {0, 0.5f}}, "BOAT");
    item->add_listener([this] { ++item_clicks; });
    frame();
  }
  // The frame between press and lift lets the UI register the press first. The two points may
  // differ, to test a release elsewhere.
  void tap(Vec2 at, Vec2 lift_at) {
    pointers.down(7, at);
    frame();
    pointers.up(7, lift_at);
    frame();
  }

  ui::Button* play;
  ui::Button* locked;
  ui::Slider* volume;
  ui::ScrollView* scroll;
  ui::Button* item;
  int clicks = 0, item_clicks = 0;
};

TEST_F(UiPointer, a_press_and_release_on_a_button_clicks_it_once) {
  pointers.down(7, {640, 360});
  frame();
  EXPECT_TRUE(play->pressed);
  EXPECT_EQ(clicks, 0);
  pointers.up(7, {650, 365});
  frame(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(play->pressed);
}

TEST_F(UiPointer, releasing_off_the_button_or_on_a_disabled_one_does_not_click) {
  tap({640, 360}, {100, 100});
  tap({940, 360}, {940, 360});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointer, dragging_a_slider_sets_its_value) {
  pointers.down(7, {440, 576});  // left end
  frame();
  EXPECT_NEAR(volume->value(), 0.0f, 1e-3);
  // The slider is 400 pixels wide and starts at x 440, so x 740 gives 300 / 400 = 0.75.
  pointers.move(7, {740, 576});
  frame();
  EXPECT_NEAR(volume->value(), 0.75f, 1e-3);
  pointers.up(7, {740, 576});
  frame();
}

TEST_F(UiPointer, dragging_in_a_scroll_view_scrolls_it_instead_of_clicking) {
  pointers.down(7, {500, 144});  // on the first boat
  frame();
  // Dragging 200 pixels left moves the item to about x 240 to 390, so the later tap at x 500 no
  // longer meets it.
  pointers.move(7, {300, 144});
  frame();
  pointers.up(7, {300, 144});
  frame();
  EXPECT_GT(scroll->normalized_position(), 0.2f);
  EXPECT_EQ(item_clicks, 0);
  tap({500, 144}, {500, 144});
  EXPECT_EQ(item_clicks, 0);  // the item has scrolled away from under that point
}

// The wheel scrolls the view under the mouse in the next frame (overflow 800 pixels), and
// nothing elsewhere.
TEST_F(UiPointer, the_mouse_wheel_scrolls_the_scroll_view_under_it) {
  pointers.wheel({640, 144}, 200.0f);
  EXPECT_EQ(scroll->normalized_position(), 0.0f);
  frame();
  EXPECT_NEAR(scroll->normalized_position(), 0.25f, 1e-4);
  pointers.wheel({640, 360}, 200.0f);  // over the play button
  // 100 pixels back out of 800 takes 0.25 to 0.125. The movement over the play button, sent in the
  // same frame, must add nothing.
  pointers.wheel({640, 144}, -100.0f);
  frame();
  EXPECT_NEAR(scroll->normalized_position(), 0.125f, 1e-4);
}

TEST_F(UiPointer, over_the_interface_follows_the_ui_model) {
  pointers.down(1, {640, 360});
  pointers.down(2, {100, 650});
  frame();
  EXPECT_TRUE(pointers.is_over_interface(world, *pointers.finger(1)));
  EXPECT_FALSE(pointers.is_over_interface(world, *pointers.finger(2)));
  // Hiding the button counts at once: no frame is stepped before the next check.
  play->object().set_active(false);
  EXPECT_FALSE(pointers.is_over_interface(world, *pointers.finger(1)));
}

TEST_F(UiPointer, keyboard_focus_moves_between_buttons_and_enter_clicks) {
  engine::move_focus(world, {1, 0});  // nothing focused yet: the top-left button
  auto* focus = world.service<engine::UiFocus>();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->focused.get(), &item->object());
  engine::move_focus(world, {0, 1});  // down to PLAY
  EXPECT_EQ(focus->focused.get(), &play->object());
  // The locked button is the one to the right of PLAY, so with nothing else to move to the focus
  // stays where it is.
  engine::move_focus(world, {1, 0});  // the locked button cannot take focus
  EXPECT_EQ(focus->focused.get(), &play->object());
  EXPECT_TRUE(engine::activate_focus(world));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, pause_clicks_the_first_visible_of_the_named_buttons) {
  int paused = 0;
  auto& canvas = *world.find_path("Menu");
  ui::make_button(canvas, "btnPause", {}, "II").add_listener([&] { ++paused; });
  EXPECT_TRUE(engine::click_first_visible(world, {"btnPause", "btnResume"}));
  EXPECT_EQ(paused, 1);
  // With btnPause hidden and no btnResume on this canvas, nothing can be clicked and the call
  // returns false.
  world.find_path("Menu/btnPause")->set_active(false);
  EXPECT_FALSE(engine::click_first_visible(world, {"btnPause", "btnResume"}));
}

}  // namespace
