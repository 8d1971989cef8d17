/*
 * Checks how keyboard and gamepad events turn into named axes and buttons on the Input service.
 * Hand-made SDL events go to a KeyboardSource or GamepadSource built on the fixture's bindings,
 * and the result is read back from input. Axes are read straight after an event, while presses are
 * checked after a frame has been stepped. The last test lets a touch wheel, a script and the
 * keyboard compete for one axis.
 */
#include <SDL2/SDL.h>

#include <functional>

#include "tests/input/input_fixture.hpp"

namespace {

// The scancode names a physical key whatever the layout. SDL reports a held key as further
// SDL_KEYDOWN events with repeat set, which the last parameter imitates.
SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Sticks span the whole signed 16-bit range, with negative Y meaning up, while triggers run from 0
// to 32767.
SDL_Event pad_axis(SDL_GameControllerAxis axis, int16_t value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = uint8_t(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event pad_button(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = uint8_t(button);
  return e;
}

using Keyboard = InputWorld;

// Its fields in the order the table reads, not the most compact one.
struct AxisCase {  // NOLINT(clang-analyzer-optin.performance.Padding)
  SDL_Scancode key;
  const char* axis;
  float value;
};

TEST_F(Keyboard, every_documented_key_drives_its_axis_and_lets_go) {
  const AxisCase cases[] = {
      {SDL_SCANCODE_W, "Vertical", 1},       {SDL_SCANCODE_S, "Vertical", -1},
      {SDL_SCANCODE_UP, "Vertical", 1},      {SDL_SCANCODE_DOWN, "Vertical", -1},
      {SDL_SCANCODE_A, "Horizontal", -1},    {SDL_SCANCODE_D, "Horizontal", 1},
      {SDL_SCANCODE_LEFT, "Horizontal", -1}, {SDL_SCANCODE_RIGHT, "Horizontal", 1},
      {SDL_SCANCODE_Q, "BowThruster", -1},   {SDL_SCANCODE_E, "BowThruster", 1},
      {SDL_SCANCODE_Z, "SternThruster", -1}, {SDL_SCANCODE_C, "SternThruster", 1},
  };
  // One source serves all the rows, so each row must release its key before the next begins. If W
  // stayed held, the S row would read 0 instead of -1.
  engine::KeyboardSource keyboard(bindings);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    EXPECT_TRUE(keyboard.handle(key(c.key, true), input));
    EXPECT_EQ(input.axis(c.axis), c.value);
    keyboard.handle(key(c.key, false), input);
    EXPECT_EQ(input.axis(c.axis), 0.0f);
  }
}

// The source has to remember both held keys. W gives 1 and S gives -1, which add up to 0, and
// releasing W must leave the -1 of S rather than a centred axis.
TEST_F(Keyboard, opposite_keys_cancel_and_the_remaining_one_takes_over) {
  engine::KeyboardSource keyboard(bindings);
  keyboard.handle(key(SDL_SCANCODE_W, true), input);
  keyboard.handle(key(SDL_SCANCODE_S, true), input);
  EXPECT_EQ(input.axis("Vertical"), 0.0f);
  keyboard.handle(key(SDL_SCANCODE_W, false), input);
  EXPECT_EQ(input.axis("Vertical"), -1.0f);
}

TEST_F(Keyboard, a_held_key_goes_down_in_exactly_one_frame_despite_key_repeat) {
  // These pairs must agree with the keys in TestBindings, which the source is built from.
  const std::pair<SDL_Scancode, const char*> buttons[] = {{SDL_SCANCODE_SPACE, "Fire1"},
                                                          {SDL_SCANCODE_F, "Fire2"},
                                                          {SDL_SCANCODE_R, "HelpCraft"},
                                                          {SDL_SCANCODE_H, "HealthKit"}};
  engine::KeyboardSource keyboard(bindings);
  for (auto [code, name] : buttons) {
    SCOPED_TRACE(name);
    keyboard.handle(key(code, true), input);
    frame();
    EXPECT_TRUE(input.button_down(name));
    keyboard.handle(key(code, true, true), input);  // auto-repeat
    // The key stays held over these five frames, so button remains true while button_down must not
    // be true again.
    EXPECT_EQ(down_frames(name, 5), 0);
    EXPECT_TRUE(input.button(name));
    keyboard.handle(key(code, false), input);
    frame();
    EXPECT_FALSE(input.button(name));
  }
}

// Pause is not a named button but a request kept by the source. Taking it clears it, so the second
// call returns false. For an unmapped key handle returns false.
TEST_F(Keyboard, escape_asks_for_pause_once_and_unmapped_keys_are_ignored) {
  engine::KeyboardSource keyboard(bindings);
  EXPECT_FALSE(keyboard.handle(key(SDL_SCANCODE_P, true), input));
  keyboard.handle(key(SDL_SCANCODE_ESCAPE, true), input);
  EXPECT_TRUE(keyboard.take_pause_request());
  EXPECT_FALSE(keyboard.take_pause_request());
}

using Gamepad = InputWorld;

TEST_F(Gamepad, sticks_map_to_axes_with_a_dead_zone) {
  engine::GamepadSource pad(bindings);
  // The sign is flipped so that up reads as positive. -32768 has no positive partner in 16 bits;
  // dividing by 32767 alone would give about 1.00003, which the check below would reject.
  EXPECT_TRUE(pad.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), input));
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f);  // pushed up
  pad.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), input);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1.0f);
  // 3000 of 32767 is a deflection of about 0.09, which must read as exactly 0.
  pad.handle(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 3000), input);  // inside the dead zone
  EXPECT_EQ(input.axis("Horizontal"), 0.0f);
  pad.handle(pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, -32767), input);
  EXPECT_FLOAT_EQ(input.axis(engine::kCameraLookAxis), -1.0f);
  EXPECT_EQ(input.axis("BowThruster"), 0.0f);
  // The two triggers share one axis, the left pulling towards -1 and the right towards 1. Both
  // fully pulled give 0, and letting go of the left leaves 1.
  pad.handle(pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), input);
  EXPECT_FLOAT_EQ(input.axis("BowThruster"), -1.0f);
  pad.handle(pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), input);
  EXPECT_EQ(input.axis("BowThruster"), 0.0f);
  pad.handle(pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0), input);
  EXPECT_FLOAT_EQ(input.axis("BowThruster"), 1.0f);
  // The shoulder buttons work as a pair in the same way, so holding both reads 0.
  pad.handle(pad_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true), input);
  EXPECT_EQ(input.axis("SternThruster"), 1.0f);
  pad.handle(pad_button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true), input);
  EXPECT_EQ(input.axis("SternThruster"), 0.0f);
}

TEST_F(Gamepad, face_buttons_press_the_battle_buttons_once_per_press) {
  const std::pair<SDL_GameControllerButton, const char*> buttons[] = {{SDL_CONTROLLER_BUTTON_A, "Fire1"},
                                                                      {SDL_CONTROLLER_BUTTON_B, "Fire2"},
                                                                      {SDL_CONTROLLER_BUTTON_X, "HelpCraft"},
                                                                      {SDL_CONTROLLER_BUTTON_Y, "HealthKit"}};
  engine::GamepadSource pad(bindings);
  for (auto [button, name] : buttons) {
    SCOPED_TRACE(name);
    pad.handle(pad_button(button, true), input);
    // The button is held for all four frames, so a source that reported a press in each of them
    // would give 4 here.
    EXPECT_EQ(down_frames(name, 4), 1);
    pad.handle(pad_button(button, false), input);
    frame();
    EXPECT_FALSE(input.button(name));
  }
}

}  // namespace

using Sources = InputWorld;

TEST_F(Sources, the_strongest_source_of_an_axis_wins_and_one_at_rest_cancels_nothing) {
  engine::install_touch_controls(world, engine::ControlScheme::Wheel);  // writes its 0 every frame
  engine::KeyboardSource keyboard(bindings);
  struct Step {
    const char* what;
    std::function<void()> act;
    float horizontal;
  };
  // The steps build on one another, so their order matters. The script's 0.6 stays set while D is
  // pressed and released, which is why it comes back. It is still set when A arrives, so -1 wins
  // by size; the tie comes one step later, when the script's 1 meets the -1 of A and the latest
  // change wins.
  const Step steps[] = {
      {"a script steers under the resting wheel", [&] { input.set_axis("Horizontal", 0.6f); }, 0.6f},
      {"a full key beats it", [&] { keyboard.handle(key(SDL_SCANCODE_D, true), input); }, 1.0f},
      {"the key let go hands back", [&] { keyboard.handle(key(SDL_SCANCODE_D, false), input); }, 0.6f},
      {"of two equally strong the later wins", [&] { keyboard.handle(key(SDL_SCANCODE_A, true), input); }, -1.0f},
      {"and the earlier wins again when it changes", [&] { input.set_axis("Horizontal", 1.0f); }, 1.0f},
      {"every source at rest reads 0",
       [&] {
         // Both A and the script are still at full strength at this point, so both must be
         // returned to rest.
         keyboard.handle(key(SDL_SCANCODE_A, false), input);
         input.set_axis("Horizontal", 0.0f);
       },
       0.0f},
  };
  for (const Step& step : steps) {
    step.act();
    // Stepping frames gives the resting wheel the chance to write its 0 between the change and the
    // check.
    frame(2);
    EXPECT_EQ(input.axis("Horizontal"), step.horizontal) << step.what;
  }
}
