/*
 * Parses timed input scripts and checks what the engine's input service reports while a world
 * steps through them. In each frame events or taps go in first, then the world steps, then the
 * input is read; a button counts as going down only in the step after it was pressed.
 */
#include <gtest/gtest.h>

#include "app/script_player.hpp"
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"

TEST(ScriptPlayer, MalformedScriptsAreRefusedWithThePlaceOfTheFault) {
  struct Case {
    std::string text;
    const char* message;
  };
  // The messages are matched as substrings, so a case may give only the start of one. 1e400
  // overflows a double and fails as JSON, while 1e300 parses and must be caught by the range
  // check.
  const Case cases[] = {
      {"{}", "s.json: $: expected a JSON list of events"},
      {"[{\"at\": 1e400}]", "s.json: $: not valid JSON"},
      {std::string(100000, '['), "s.json: $: nested deeper than 64 levels"},
      {"[{\"click\": \"x\"}]", "s.json: $[0].at: expected a number of seconds from 0 to 1e+06"},
      {"[{\"at\": 1e300, \"quit\": true}]", "s.json: $[0].at: expected a number of seconds from 0 to 1e+06"},
      {"[{\"at\": 0, \"step\": 1e-300}]", "s.json: $[0].step: expected a frame length in seconds, from 0.0001"},
      {"[{\"at\": 1, \"axis\": \"Vertical\"}]", "s.json: $[0]: an axis event needs"},
      {"[{\"at\": 1, \"jump\": true}]", "s.json: $[0]: expected one of"},
      {"[{\"at\": 1, \"tilt\": 1.5}]", "s.json: $[0].tilt: expected the sensor's reading, -1 to 1"},
      {"[{\"at\": 1, \"wheel\": 60, \"x\": 1e300, \"y\": 0}]", "s.json: $[0]: a wheel event needs"},
      {"[{\"at\": 1, \"pointer\": \"down\", \"id\": 1, \"x\": 0, \"y\": -1e39}]",
       "s.json: $[0]: a pointer event needs"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptPlayer::parse(c.text, "s.json", error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(ScriptPlayer, EventsApplyInTimeOrderAndPressesGoDownForOneFrame) {
  std::string error;
  // The later event is listed first, so the player has to order them by time itself.
  auto script = ScriptPlayer::parse(
      R"([{"at": 0.5, "press": "Fire1"}, {"at": 0.25, "axis": "Vertical", "value": 0.7}])", "s.json", error);
  ASSERT_TRUE(script) << error;
  engine::World world;
  auto& input = world.emplace_service<engine::Input>();
  int downs = 0;
  for (int frame = 0; frame < 60; ++frame) {
    script->apply_until(world, frame / 60.0);
    world.step(1.0 / 60);
    downs += input.button_down("Fire1");
    // Frame 15 is at 15 / 60 = 0.25 s, exactly when the axis event is due; frame 14, at about
    // 0.233 s, must not see it yet.
    if (frame == 14) {
      EXPECT_EQ(input.axis("Vertical"), 0.0f);
    }
    if (frame == 15) {
      EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.7f);
    }
  }
  EXPECT_EQ(downs, 1);
  EXPECT_FALSE(input.button("Fire1"));
}

TEST(ScriptPlayer, TapsOnConsecutiveFramesEachGoDownOnce) {
  engine::World world;
  auto& input = world.emplace_service<engine::Input>();
  int downs = 0;
  for (int frame = 0; frame < 4; ++frame) {
    // A new tap comes before the last one is released, so the button stays held throughout, yet
    // each step must report a fresh press. The step after the loop has no tap and lets go.
    input.tap("Fire1");
    world.step(1.0 / 60);
    downs += input.button_down("Fire1");
    EXPECT_TRUE(input.button("Fire1"));
  }
  world.step(1.0 / 60);
  EXPECT_EQ(downs, 4);
  EXPECT_FALSE(input.button_down("Fire1"));
  EXPECT_FALSE(input.button("Fire1"));
}
