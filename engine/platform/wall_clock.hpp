#pragma once
// The wall clock: whole seconds since 1970-01-01T00:00:00Z, for the few features that count
// real days (the daily prize). Battle rules never read it. A clock started at a chosen moment
// (the executable's --now) runs on from it with the world's unscaled time, so a headless run
// sees the same times on every run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/time.hpp"

namespace engine {

class WallClock {
 public:
  // The system's clock.
  WallClock() = default;
  // `start` at the world's time 0, then running with `time.unscaled_time`; `time` must
  // outlive the clock (the world's clock).
  WallClock(int64_t start, const Time& time) : start_(start), time_(&time) {}

  int64_t now() const;
  // From now on reads `seconds` at the world's present time and runs on with it, as a clock
  // started at a chosen moment does; `time` must outlive the clock.
  void set(int64_t seconds, const Time& time);

 private:
  std::optional<int64_t> start_;
  const Time* time_ = nullptr;
};

// The latest moment a clock may be set to (9999-12-31T23:59:59Z): later ones overflow dates.
inline constexpr int64_t kLatestWallClockSecond = 253402300799;

// The wall clock of the world, or the system clock when none is installed.
class World;
int64_t wall_clock_now(const World& world);

// "2027-01-05T10:00:00Z", "2027-01-05T12:00:00+02:00", "2027-01-05 10:00:00Z" (seconds and a
// fraction optional, the zone required); nullopt for anything else or an impossible date.
std::optional<int64_t> parse_iso8601(std::string_view text);
// "2027-01-05T10:00:00Z".
std::string format_iso8601(int64_t seconds);

}  // namespace engine
