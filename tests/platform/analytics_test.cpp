/*
 * Events are recorded into a temporary folder, then analytics.jsonl is read back and parsed line
 * by line to see what reached the disk. The cases pin down field order, escaping, the clock used,
 * appending across instances, and the behaviour when the file can't be written or the text isn't
 * UTF-8.
 */
#include "engine/platform/analytics.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// ordered_json keeps keys in the order they stand in the file, so a dump can be compared with
// exact text; plain json would sort them. A malformed line makes parse throw, which fails the
// calling test.
std::vector<nlohmann::ordered_json> read_lines(const std::filesystem::path& file) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
  return lines;
}

TEST(Analytics, each_event_is_one_json_line_with_its_params_in_order_and_the_unscaled_time) {
  TempDir dir;
  engine::Time time;
  // The two clocks differ, so 12.5 in the output can only have come from unscaled_time.
  time.unscaled_time = 12.5;
  time.time = 3.0;
  engine::Analytics analytics(dir.path(), &time);
  analytics.custom_event("Mode", {{"Mode", "2"}});
  time.unscaled_time = 14.0;
  analytics.custom_event("StoreButton", {{"item", "missile \"pack\"\n"}, {"coins", "300"}});
  analytics.custom_event("Start");

  auto lines = read_lines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].dump(), R"({"event":"Mode","params":{"Mode":"2"},"time":12.5})");
  EXPECT_EQ(lines[1]["params"].dump(), R"({"item":"missile \"pack\"\n","coins":"300"})");
  EXPECT_EQ(lines[1]["time"], 14.0);
  EXPECT_TRUE(lines[2]["params"].empty());
}

TEST(Analytics, events_are_appended_to_what_earlier_runs_recorded) {
  TempDir dir;
  // Each temporary is destroyed at the end of its statement, so the second instance finds a file
  // that already holds a line. No clock is passed, hence no "time" field.
  engine::Analytics(dir.path()).custom_event("first");
  engine::Analytics(dir.path()).custom_event("second");
  auto lines = read_lines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["event"], "second");
  EXPECT_FALSE(lines[1].contains("time"));
}

TEST(Analytics, a_failing_write_is_logged_once_and_never_throws) {
  TempDir dir;
  engine::Analytics analytics(dir.path() / "missing" / "folder");
  engine::LogCapture log;
  analytics.custom_event("Mode", {{"Mode", "1"}});
  analytics.custom_event("Mode", {{"Mode", "2"}});
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("analytics.jsonl"));
}

TEST(Analytics, text_that_is_not_utf8_is_recorded_with_replacement_characters) {
  TempDir dir;
  engine::Analytics analytics(dir.path());
  engine::LogCapture log;
  // 0xff never occurs in UTF-8 and 0xc3 opens a two-byte sequence that is never finished. The
  // expected bytes ef bf bd are U+FFFD.
  analytics.custom_event("bad\xff", {{"k", "\xc3"}});
  EXPECT_TRUE(log.lines().empty());
  auto lines = read_lines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "bad\xef\xbf\xbd");
}

}  // namespace
