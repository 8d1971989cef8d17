/*
 * One store is driven through typed reads and writes, covering defaults, type mismatches, key
 * handling, exact round trips and listing. Ints and floats share one set of keys, and a read of
 * the wrong type gives the caller's default instead of converting. The final test covers how the
 * data directory is chosen from the environment.
 */
#include "engine/platform/prefs.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// The folder is declared before the store because members are built in order and destroyed in
// reverse: the store opens in an existing folder and closes before that folder is removed. Each
// test gets its own fixture, so no entries carry over.
class PrefsTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<engine::Prefs> prefs = engine::Prefs::open(dir.path());
};

TEST_F(PrefsTest, absent_keys_read_as_the_given_default) {
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->get_int("Coins"), 0);
  EXPECT_EQ(prefs->get_int("healthKit", 1), 1);
  EXPECT_EQ(prefs->get_float("SoundVolume", 1.0f), 1.0f);
  EXPECT_FALSE(prefs->has_key("Coins"));
}

TEST_F(PrefsTest, a_key_written_as_one_type_reads_as_the_default_for_the_other) {
  prefs->set_int("Coins", 250);
  prefs->set_float("SoundVolume", 0.25f);
  EXPECT_EQ(prefs->get_int("Coins", 7), 250);
  // The entry holds the int 250; getting 3.5 back rather than 250.0 shows that no conversion takes
  // place.
  EXPECT_EQ(prefs->get_float("Coins", 3.5f), 3.5f);
  EXPECT_EQ(prefs->get_float("SoundVolume", 1.0f), 0.25f);
  EXPECT_EQ(prefs->get_int("SoundVolume", -1), -1);
  // Rewriting with the other type replaces the entry.
  prefs->set_float("Coins", 2.0f);
  EXPECT_EQ(prefs->get_int("Coins", 9), 9);
  EXPECT_EQ(prefs->get_float("Coins"), 2.0f);
}

TEST_F(PrefsTest, keys_are_case_sensitive_and_has_key_sees_either_type) {
  prefs->set_int("Vehicle3", 1);
  prefs->set_float("vol", 0.5f);
  EXPECT_TRUE(prefs->has_key("Vehicle3"));
  EXPECT_FALSE(prefs->has_key("vehicle3"));
  EXPECT_FALSE(prefs->has_key("VEHICLE3"));
  EXPECT_EQ(prefs->get_int("vehicle3", 5), 5);
  EXPECT_TRUE(prefs->has_key("vol"));
}

TEST_F(PrefsTest, values_round_trip_exactly_and_survive_reopening) {
  const int32_t ints[] = {std::numeric_limits<int32_t>::min(), -1, 0, 13, std::numeric_limits<int32_t>::max()};
  // These are the awkward floats: negative zero, a value below the smallest normal float, one with
  // no exact binary form, the largest finite one, and infinity.
  const float floats[] = {-0.0f, 1e-38f, 0.1f, 3.4028235e38f, std::numeric_limits<float>::infinity()};
  for (int i = 0; i < 5; ++i) {
    prefs->set_int("i" + std::to_string(i), ints[i]);
    prefs->set_float("f" + std::to_string(i), floats[i]);
  }
  // Closing the store first makes the values below come from the file.
  prefs.reset();
  auto again = engine::Prefs::open(dir.path());
  ASSERT_TRUE(again);
  for (int i = 0; i < 5; ++i) {
    // The default of 42 is not among the stored values, so a missing key would be noticed.
    EXPECT_EQ(again->get_int("i" + std::to_string(i), 42), ints[i]);
    float f = again->get_float("f" + std::to_string(i), 42.0f);
    // -0.0f == 0.0f is true, so equality alone would miss a lost sign.
    EXPECT_EQ(std::signbit(f), std::signbit(floats[i]));
    EXPECT_EQ(f, floats[i]);
  }
}

TEST_F(PrefsTest, keys_that_look_like_sql_are_only_data) {
  // Pasted into a statement, this key would close the string and drop the table; the later reads
  // show it was handled as plain text.
  const std::string key = "x'); DROP TABLE prefs; --";
  prefs->set_int(key, 3);
  prefs->set_int("Coins", 10);
  EXPECT_EQ(prefs->get_int(key), 3);
  EXPECT_EQ(prefs->get_int("Coins"), 10);
}

TEST_F(PrefsTest, a_nan_is_refused_with_a_message_and_the_old_value_kept) {
  prefs->set_float("SoundVolume", 0.5f);
  engine::LogCapture log;
  prefs->set_float("SoundVolume", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(log.contains("writing \"SoundVolume\" failed"));
  EXPECT_EQ(prefs->get_float("SoundVolume"), 0.5f);
}

TEST_F(PrefsTest, entries_list_every_key_sorted_with_its_type) {
  prefs->set_int("b", 2);
  prefs->set_float("a", 1.5f);
  prefs->set_int("B", -4);
  auto entries = prefs->entries();
  ASSERT_EQ(entries.size(), 3u);
  // The order is by byte value, not alphabetical regardless of case: "B" is 66, "a" is 97 and "b"
  // is 98.
  EXPECT_EQ(entries[0].key, "B");
  EXPECT_FALSE(entries[0].is_float);
  EXPECT_EQ(entries[0].int_value, -4);
  EXPECT_EQ(entries[1].key, "a");
  EXPECT_TRUE(entries[1].is_float);
  EXPECT_EQ(entries[1].float_value, 1.5f);
  EXPECT_EQ(entries[2].key, "b");
  EXPECT_EQ(entries[2].int_value, 2);
}

TEST(PrefsDataDirectory, follows_xdg_data_home_else_home_and_is_created) {
  TempDir dir;
  const char* old_xdg = getenv("XDG_DATA_HOME");
  const char* old_home = getenv("HOME");
  // The values are copied because the setenv calls below may invalidate the pointers from getenv.
  std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";

  setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
  // Neither "xdg" nor "seawick" exists yet, so the call has to create both levels.
  EXPECT_EQ(engine::default_data_directory(), dir.path() / "xdg" / "seawick");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "xdg" / "seawick"));

  // With the variable gone, the path is built from HOME instead.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", dir.path().c_str(), 1);
  EXPECT_EQ(engine::default_data_directory(), dir.path() / ".local" / "share" / "seawick");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / ".local" / "share" / "seawick"));

  // The environment belongs to the whole process, so later tests would otherwise inherit a HOME
  // inside a deleted folder.
  if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
