/*
 * Checks the on-screen controls by placing fingers on the Pointers service and reading axes and
 * buttons back from Input. install sets up a scheme, and a test then moves fingers and steps
 * frames before it reads anything. The Buttons scheme steers with a stick, Wheel with a wheel and
 * a throttle lever, and Tilt with the device's tilt beside the lever. Tilt falls back to Buttons
 * when there is no accelerometer.
 */
#include "tests/input/input_fixture.hpp"

namespace {

using engine::Vec2;

// Centres in reference pixels of the parts the controls lay out.
constexpr Vec2 kStick{170, 550};
// This and the positions around it repeat the numbers of the controls' layout. They must change
// together with it, or the fingers in these tests miss their targets.
constexpr float kStickRadius = 115;
constexpr Vec2 kWheel{170, 550};
constexpr Vec2 kFire1{1130, 570};
constexpr float kLeverTop = 400, kLeverBottom = 680, kLeverX = 360;

class Touch : public InputWorld {
 protected:
  // Steps one frame so that the new controls have run once before a test touches them.
  engine::TouchControls& install(engine::ControlScheme scheme) {
    auto& controls = engine::install_touch_controls(world, scheme);
    frame();
    return controls;
  }
};

TEST_F(Touch, the_stick_gives_its_deflection_and_zero_when_let_go) {
  install(engine::ControlScheme::Buttons);
  // 115 * 0.5 is 57.5 pixels to the right of the centre, half the radius, so the axis reads 0.5.
  pointers.down(1, kStick + Vec2{kStickRadius * 0.5f, 0});
  frame();
  EXPECT_NEAR(input.axis("Horizontal"), 0.5f, 1e-4);
  EXPECT_NEAR(input.axis("Vertical"), 0.0f, 1e-4);
  pointers.move(1, kStick + Vec2{0, -kStickRadius});
  frame();
  EXPECT_NEAR(input.axis("Vertical"), 1.0f, 1e-4);  // up the screen is forward
  EXPECT_NEAR(input.axis("Horizontal"), 0.0f, 1e-4);
  pointers.move(1, kStick + Vec2{0, 300});  // far past the rim: clamped
  frame();
  EXPECT_NEAR(input.axis("Vertical"), -1.0f, 1e-4);
  pointers.up(1, kStick + Vec2{0, 300});
  frame();
  EXPECT_EQ(input.axis("Vertical"), 0.0f);
  EXPECT_EQ(input.axis("Horizontal"), 0.0f);
}

TEST_F(Touch, a_finger_that_lands_outside_the_stick_does_not_move_it) {
  install(engine::ControlScheme::Buttons);
  pointers.down(1, {640, 300});
  frame();
  pointers.move(1, kStick);
  frame();
  EXPECT_EQ(input.axis("Horizontal"), 0.0f);
  EXPECT_EQ(input.axis("Vertical"), 0.0f);
}

TEST_F(Touch, the_wheel_turns_with_the_finger_up_to_its_lock_and_springs_back) {
  auto& controls = install(engine::ControlScheme::Wheel);
  EXPECT_EQ(controls.part("Stick"), nullptr);
  pointers.down(1, kWheel + Vec2{0, -100});  // at the top: straight ahead
  frame();
  EXPECT_NEAR(input.axis("Horizontal"), 0.0f, 1e-4);
  pointers.move(1, kWheel + Vec2{100, 0});  // a quarter turn clockwise
  frame();
  // Full lock is at 135 degrees, so a quarter turn gives 90 / 135, about 0.667. The half turn that
  // follows would be 180 degrees and is held at 1.
  EXPECT_NEAR(input.axis("Horizontal"), 90.0f / 135.0f, 1e-3);
  pointers.move(1, kWheel + Vec2{0, 100});  // half a turn: past the lock
  frame();
  EXPECT_NEAR(input.axis("Horizontal"), 1.0f, 1e-4);
  pointers.up(1, kWheel + Vec2{0, 100});
  // The wheel returns gradually: two frames after the release it is still more than halfway out.
  // Sixty more frames, one second of game time, must bring it to exactly 0, not just close to it.
  frame(2);
  const float after_release = input.axis("Horizontal");
  EXPECT_LT(after_release, 1.0f);
  EXPECT_GT(after_release, 0.5f);
  frame(60);
  EXPECT_EQ(input.axis("Horizontal"), 0.0f);
  EXPECT_EQ(controls.wheel_degrees(), 0.0f);
}

TEST_F(Touch, the_lever_sets_the_throttle_and_holds_it) {
  install(engine::ControlScheme::Wheel);
  // Half a pixel inside the end keeps the finger on the lever, which spans y 400 to 680 with full
  // throttle at the top.
  pointers.down(2, {kLeverX, kLeverTop + 0.5f});
  frame();
  EXPECT_NEAR(input.axis("Vertical"), 1.0f, 0.01);
  EXPECT_LT(input.axis("Vertical"), 1.0f);  // a hair under full, so the helm still follows it
  pointers.move(2, {kLeverX, kLeverBottom - 0.5f});
  frame();
  EXPECT_GT(input.axis("Vertical"), 0.0f);  // the stop strip: the smallest forward value
  EXPECT_LT(input.axis("Vertical"), 1e-6f);
  // The midpoint is y 540. It reads 0.375 rather than 0.5, so the 280 pixels of travel are not
  // spread evenly over 0 to 1. Unlike the stick and the wheel, the lever keeps its value after the
  // finger lifts.
  pointers.move(2, {kLeverX, (kLeverTop + kLeverBottom) * 0.5f});
  pointers.up(2, {kLeverX, (kLeverTop + kLeverBottom) * 0.5f});
  frame(10);
  EXPECT_NEAR(input.axis("Vertical"), 0.375f, 0.01);  // left where it was let go
}

TEST_F(Touch, a_button_goes_down_once_per_touch_and_is_held_while_touched) {
  install(engine::ControlScheme::Buttons);
  pointers.down(3, kFire1);
  EXPECT_EQ(down_frames("Fire1", 6), 1);
  EXPECT_TRUE(input.button("Fire1"));
  pointers.up(3, kFire1);
  frame(2);
  EXPECT_FALSE(input.button("Fire1"));
  // A quick tap inside one frame still counts once.
  pointers.down(4, kFire1);
  // Down and up both arrive before any frame is stepped, so the finger is already gone when the
  // controls next run. The press has to be remembered to be counted.
  pointers.up(4, kFire1);
  EXPECT_EQ(down_frames("Fire1", 4), 1);
}

// Each control follows the finger that landed on it by its id, so the stick on finger 1 and the
// button on finger 2 do not disturb each other.
TEST_F(Touch, stick_and_button_work_together_with_two_fingers) {
  install(engine::ControlScheme::Buttons);
  pointers.down(1, kStick + Vec2{-kStickRadius, 0});
  pointers.down(2, kFire1);
  frame(2);
  EXPECT_NEAR(input.axis("Horizontal"), -1.0f, 1e-4);
  EXPECT_TRUE(input.button("Fire1"));
}

TEST_F(Touch, tilt_without_an_accelerometer_shows_the_stick_with_one_toast) {
  engine::LogCapture log;
  auto& first = install(engine::ControlScheme::Tilt);
  EXPECT_EQ(first.shown_scheme(), engine::ControlScheme::Buttons);
  EXPECT_NE(first.part("Stick"), nullptr);
  // The second install falls back in the same way but must not add another toast.
  install(engine::ControlScheme::Tilt);  // the next battle
  auto shown = engine::ui::Toasts::of(world).visible(0.0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("tilt"), std::string::npos);
}

TEST_F(Touch, tilt_steers_where_the_device_has_an_accelerometer) {
  // The accelerometer has to be marked available before install, because the scheme that is shown
  // is settled by the time install returns.
  world.emplace_service<engine::Tilt>().available = true;
  auto& controls = install(engine::ControlScheme::Tilt);
  EXPECT_EQ(controls.shown_scheme(), engine::ControlScheme::Tilt);
  EXPECT_EQ(controls.part("Stick"), nullptr);
  EXPECT_NE(controls.part("Lever"), nullptr);
  world.service<engine::Tilt>()->steer = -0.4f;
  frame();
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -0.4f);
}

TEST_F(Touch, the_stick_dead_zone_reads_0_inside_it_and_spreads_the_rest_over_0_to_1) {
  auto& controls = install(engine::ControlScheme::Buttons);
  controls.stick_dead_zone = 0.2f;
  // Pairs of deflection and expected reading. Beyond the dead zone the reading is (deflection -
  // 0.2) / (1 - 0.2), so 0.6 gives 0.4 / 0.8 = 0.5, and the edge at 0.2 still gives 0, so there is
  // no jump.
  const float cases[][2] = {{0.1f, 0.0f}, {0.2f, 0.0f}, {0.6f, 0.5f}, {1.0f, 1.0f}};
  pointers.down(1, kStick);
  for (const auto& c : cases) {
    pointers.move(1, kStick + Vec2{kStickRadius * c[0], 0});
    frame();
    EXPECT_NEAR(input.axis("Horizontal"), c[1], 1e-3) << "deflection " << c[0];
  }
}

TEST_F(Touch, steering_sensitivity_scales_the_wheel_and_tilt_within_full_lock) {
  auto& wheel = install(engine::ControlScheme::Wheel);
  wheel.steer_sensitivity = 1.2f;
  pointers.down(1, kWheel + Vec2{0, -100});
  frame();
  pointers.move(1, kWheel + Vec2{100, 0});  // a quarter turn
  frame();
  // 90 / 135 * 1.2 is 0.8. At the lock the product would be 1.2, so the limit has to apply after
  // the scaling.
  EXPECT_NEAR(input.axis("Horizontal"), 90.0f / 135.0f * 1.2f, 1e-3);
  pointers.move(1, kWheel + Vec2{0, 100});
  frame();
  EXPECT_NEAR(input.axis("Horizontal"), 1.0f, 1e-4) << "never past full lock";
}

TEST_F(Touch, steering_sensitivity_scales_tilt) {
  world.emplace_service<engine::Tilt>().available = true;
  auto& controls = install(engine::ControlScheme::Tilt);
  // A steer of -0.4 doubles to -0.8, while 0.7 would become 1.4 and is limited to 1.
  controls.steer_sensitivity = 2.0f;
  world.service<engine::Tilt>()->steer = -0.4f;
  frame();
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -0.8f);
  world.service<engine::Tilt>()->steer = 0.7f;
  frame();
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1.0f);
}

TEST(ControlSetting, maps_the_stored_choice_to_a_scheme) {
  EXPECT_EQ(engine::control_scheme_from_setting(0), engine::ControlScheme::Buttons);
  EXPECT_EQ(engine::control_scheme_from_setting(1), engine::ControlScheme::Tilt);
  EXPECT_EQ(engine::control_scheme_from_setting(2), engine::ControlScheme::Wheel);
  // A number that stands for no scheme falls back to Buttons.
  EXPECT_EQ(engine::control_scheme_from_setting(9), engine::ControlScheme::Buttons);
}

TEST_F(Touch, fingers_on_the_controls_are_over_the_interface_and_on_the_sea_are_not) {
  install(engine::ControlScheme::Buttons);
  pointers.down(1, kStick);
  pointers.down(2, {640, 200});
  frame();
  EXPECT_TRUE(pointers.is_over_interface(world, *pointers.finger(1)));
  EXPECT_FALSE(pointers.is_over_interface(world, *pointers.finger(2)));
}

}  // namespace
