#include <gtest/gtest.h>

#include <string>

#include "engine/core/process_resets.hpp"

namespace {
int g_counter = 7;
std::string g_trace;
// Registered the way a header registers its statics' reset: at static initialisation.
[[maybe_unused]] const bool kCounterResets = engine::register_process_reset([] {
  g_counter = 0;
  g_trace += "a";
});
}  // namespace

TEST(ProcessResets, EveryRegisteredResetRunsOnEachCallInRegistrationOrder) {
  g_counter = 42;
  g_trace.clear();
  engine::register_process_reset([] { g_trace += "b"; });
  engine::reset_process_state();
  EXPECT_EQ(g_counter, 0);
  EXPECT_EQ(g_trace, "ab");
  g_counter = 5;
  engine::reset_process_state();
  EXPECT_EQ(g_counter, 0);
  EXPECT_EQ(g_trace, "abab");
}
