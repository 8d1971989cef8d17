/*
 * Checks conversion between ISO 8601 text and seconds since 1970, and a clock that adds the
 * world's elapsed unscaled time to a starting moment.
 */
#include "engine/platform/wall_clock.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
  const char* text;
  std::optional<int64_t> seconds;
};

TEST(WallClock, iso_times_read_as_seconds_since_1970_and_faulty_ones_are_refused) {
  // The offset is subtracted: 12:00 at +02:00 and 08:30 at -0130 both give 10:00 UTC. Fractions
  // are dropped, and the seconds may be left out.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2027-01-05T10:00:00Z", 1799143200},
      {"2027-01-05T12:00:00+02:00", 1799143200},
      {"2027-01-05T08:30:00-0130", 1799143200},
      {"2027-01-05 10:00Z", 1799143200},
      {"2027-01-05T10:00:00.750Z", 1799143200},
      {"2024-02-29T00:00:00Z", 1709164800},
      {"2040-06-01T00:00:00Z", 2222121600},   // past the 32-bit second limit
      {"2027-01-05T10:00:00", std::nullopt},  // no zone
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2027-13-01T00:00:00Z", std::nullopt},
      {"2027-01-05T24:00:00Z", std::nullopt},
      {"2027-01-05T10:00:00Zjunk", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::parse_iso8601(c.text), c.seconds) << c.text;
  EXPECT_EQ(engine::format_iso8601(1799143200), "2027-01-05T10:00:00Z");
  EXPECT_EQ(engine::format_iso8601(2222121600 + 86399), "2040-06-01T23:59:59Z");
}

TEST(WallClock, a_clock_started_at_a_moment_runs_on_with_the_worlds_unscaled_time) {
  engine::Time time;
  engine::WallClock clock(1799143200, time);
  EXPECT_EQ(clock.now(), 1799143200);
  // The clock was built before this change, so it has to read the time object when asked. The
  // fraction is cut, not rounded: 1799143200 + 90.6 gives 1799143290.
  time.unscaled_time = 90.6;
  time.time = 3.0;  // a paused game does not stop the clock
  EXPECT_EQ(clock.now(), 1799143290);
}

}  // namespace
