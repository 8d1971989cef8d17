/*
 * Pins down how an InputHandler turns four axes into throttle, rudder and thruster values under
 * each control scheme. Each Step writes all four axes to the world's input service and runs one
 * update, so a test knows exactly how many updates lie behind the values it reads. The mobile
 * tests use a fresh record as it is, while the others write controlType first. The record keeps
 * its state between steps, which the pull-back and change checks depend on.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "game/control/input_handler.hpp"

using Type = InputHandler::ControlType;

struct Axes {
  // Members left out are zero, so Step({c.stick}) moves the vertical axis alone and Step({})
  // centres all four.
  float vertical = 0, horizontal = 0, bow = 0, stern = 0;
};

struct InputRecord : ::testing::Test {
  engine::World world;
  engine::Input& input = world.emplace_service<engine::Input>();
  InputHandler record;

  void Step(Axes a) {
    input.set_axis("Vertical", a.vertical);
    input.set_axis("Horizontal", a.horizontal);
    input.set_axis("BowThruster", a.bow);
    input.set_axis("SternThruster", a.stern);
    record.update(world);
  }
};

TEST_F(InputRecord, mobile_throttle_follows_a_forward_stick_below_full_holds_when_released_and_pulls_back_by_steps) {
  struct Case {
    float throttle, stick, expected;
  };
  // Throttle is set afresh for each row, so rows do not affect one another. In the fifth, 0.005
  // less the fixed 0.01 would be -0.005 and is held at 0.
  const Case cases[] = {
      {0.8f, 0.3f, 0.3f},                           // a smaller push lowers it
      {1.0f, 0.3f, 1.0f},                           // at full a push changes nothing
      {0.4f, 0.0f, 0.4f},                           // released: cruise
      {1.0f, -1.0f, 0.99f},                         // pull-back, whatever its depth
      {0.5f, -0.2f, 0.49f}, {0.005f, -1.0f, 0.0f},  // never below 0
      {0.0f, 1.7f, 1.0f},                           // clamped to full
  };
  for (const Case& c : cases) {
    record.throttle = c.throttle;
    Step({c.stick});
    EXPECT_NEAR(record.throttle, c.expected, 1e-6f) << c.throttle << " " << c.stick;
  }
}

TEST_F(InputRecord, mobile_copies_steering_and_thrusters_unclamped_and_leaves_the_side_throttles) {
  // A value outside the normal range shows up a stray clamp as well as a stray write.
  record.leftThrottle = 3.0f;
  Step({0, 1.5f, -2.0f, 0.25f});
  EXPECT_FLOAT_EQ(record.rudder, 1.5f);
  EXPECT_FLOAT_EQ(record.bowThruster, -2.0f);
  EXPECT_FLOAT_EQ(record.sternThruster, 0.25f);
  EXPECT_FLOAT_EQ(record.leftThrottle, 3.0f);
}

TEST_F(InputRecord, mobile_pull_back_from_full_takes_a_hundred_steps_to_stop) {
  record.throttle = 1.0f;
  // Ninety-nine steps of 0.01 leave about 0.01, and the next one uses it up; the tolerance below
  // absorbs rounding from the repeated subtraction.
  for (int i = 0; i < 99; ++i) Step({-0.5f});
  EXPECT_GT(record.throttle, 0.0f);
  Step({-0.5f});
  EXPECT_NEAR(record.throttle, 0.0f, 1e-4f);
}

TEST_F(InputRecord, pc_writes_each_value_only_when_its_axis_changes_and_clamps_all_six) {
  engine::LogCapture log;
  record.controlType = Type::PC;
  record.leftThrottle = 3.0f;
  record.rightThrottle = -2.0f;
  record.rudder = 0.4f;  // authored, holds until the steering axis moves
  Step({0.5f, 0, 0, 0});
  EXPECT_FLOAT_EQ(record.throttle, 0.5f);
  // No axis drives the side throttles, yet they are clamped on every PC update: 3 becomes 1 and -2
  // becomes -1.
  EXPECT_FLOAT_EQ(record.leftThrottle, 1.0f);
  EXPECT_FLOAT_EQ(record.rightThrottle, -1.0f);
  EXPECT_FLOAT_EQ(record.rudder, 0.4f);
  EXPECT_EQ(log.lines().size(), 0u);

  record.throttle = 0.2f;  // someone else's write holds while the key is held
  Step({0.5f, 0, 0, 0});
  EXPECT_FLOAT_EQ(record.throttle, 0.2f);

  Step({-3.0f, 1.0f, 0, 0});
  EXPECT_FLOAT_EQ(record.throttle, -1.0f);  // reverse, clamped
  EXPECT_FLOAT_EQ(record.rudder, 1.0f);
  Step({-3.0f, -1.0f, 0.5f, -0.5f});
  Step({-3.0f, -1.0f, 0.5f, -0.5f});
  // Steering changed twice, 0 to 1 and 1 to -1; the repeated step adds nothing. The count needs
  // the logged spelling exactly.
  EXPECT_EQ(log.count("Horizental"), 2);
  EXPECT_EQ(log.count("BowThruster"), 1);
  EXPECT_EQ(log.count("SternThruster"), 1);
  // The raw axis is remembered, not the clamped -1, so a stick held at -3 does not look like a new
  // change on each update.
  EXPECT_FLOAT_EQ(record.prevVertical, -3.0f);
  EXPECT_FLOAT_EQ(record.prevBowThruster, 0.5f);
  EXPECT_FLOAT_EQ(record.bowThruster, 0.5f);
  EXPECT_FLOAT_EQ(record.sternThruster, -0.5f);
}

TEST_F(InputRecord, pc_first_step_counts_any_nonzero_axis_as_a_change) {
  engine::LogCapture log;
  record.controlType = Type::PC;
  Step({0, 0, 0, 0.7f});
  EXPECT_EQ(log.lines(), std::vector<std::string>{"SternThruster"});
  EXPECT_FLOAT_EQ(record.sternThruster, 0.7f);
}

TEST_F(InputRecord, ai_zeroes_steering_and_thrusters_and_keeps_its_authored_throttle) {
  record.controlType = Type::AI;
  record.throttle = 0.6f;
  record.rudder = 0.9f;
  record.bowThruster = record.sternThruster = 1.0f;
  Step({1, 1, 1, 1});
  EXPECT_FLOAT_EQ(record.throttle, 0.6f);
  EXPECT_FLOAT_EQ(record.rudder, 0.0f);
  EXPECT_FLOAT_EQ(record.bowThruster, 0.0f);
  EXPECT_FLOAT_EQ(record.sternThruster, 0.0f);
  record.throttle = 1.4f;
  Step({});
  EXPECT_FLOAT_EQ(record.throttle, 1.0f);
}

TEST_F(InputRecord, an_unknown_scheme_leaves_the_record_unchanged_and_no_input_reads_as_zero) {
  record.controlType = static_cast<Type>(7);
  record.throttle = 5.0f;
  Step({1, 1, 1, 1});
  // Still 5, so not even the clamp runs for a scheme outside the named ones.
  EXPECT_FLOAT_EQ(record.throttle, 5.0f);
  engine::World bare;
  InputHandler mobile;
  mobile.throttle = 0.5f;
  mobile.rudder = 0.3f;
  // This world has no input service. Zero axes act as a released stick: the throttle holds, while
  // the rudder is overwritten with 0.
  mobile.update(bare);
  EXPECT_FLOAT_EQ(mobile.throttle, 0.5f);
  EXPECT_FLOAT_EQ(mobile.rudder, 0.0f);
}
