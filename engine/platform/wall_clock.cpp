/*
 * Tells the time in whole seconds since the Unix epoch and converts such seconds from and to ISO
 * 8601 text. WallClock reads the system clock until a start is set, and from then on adds the
 * world's unscaled time to that start. The parser and the formatter run the same calendar
 * arithmetic in opposite directions: years begin on 1 March, so the leap day comes last, and are
 * grouped in 400-year eras of 146097 days.
 */
#include "engine/platform/wall_clock.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/world.hpp"

namespace engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // belongs to era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Days since 1 March: March counts as month 0 and January as 10, so 1 January gives (153 * 10 +
  // 2) / 5 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01, so that date gives 0.
  return era * 146097 + int64_t(doe) - 719468;
}

bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, as it indexes the table; the parser tests the month before it calls this.
unsigned days_in_month(int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` digits at `pos`.
bool digits(std::string_view text, size_t& pos, size_t count, int& out) {
  if (pos + count > text.size()) return false;
  out = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  // The position moves only once all digits are read; after a failure `out` may hold a partial
  // number.
  pos += count;
  return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

int64_t WallClock::now() const {
  // time_ is set wherever start_ is, so a start implies a clock to read.
  if (start_) return *start_ + int64_t(std::floor(time_->unscaled_time));
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::set(int64_t seconds, const Time& time) {
  time_ = &time;
  // Rounds down just as now() does, so the chosen second is read back exactly: 1000 set at time
  // 12.7 stores 988, and now() gives 988 + 12 = 1000, then 1001 from 13.0 on.
  start_ = seconds - int64_t(std::floor(time.unscaled_time));
}

int64_t wall_clock_now(const World& world) {
  if (const auto* clock = world.service<WallClock>()) return clock->now();
  return WallClock().now();
}

// Walks the text once from left to right with `pos`; each part must match where it stands, and
// ranges are checked after the time is read.
std::optional<int64_t> parse_iso8601(std::string_view text) {
  size_t pos = 0;
  int year, month, day, hour, minute, second = 0;
  if (!digits(text, pos, 4, year) || !expect(text, pos, '-') || !digits(text, pos, 2, month) ||
      !expect(text, pos, '-') || !digits(text, pos, 2, day))
    return std::nullopt;
  if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) return std::nullopt;
  ++pos;
  if (!digits(text, pos, 2, hour) || !expect(text, pos, ':') || !digits(text, pos, 2, minute)) return std::nullopt;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    if (!digits(text, pos, 2, second)) return std::nullopt;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
      ++pos;
      size_t start = pos;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
      // A fraction needs at least one digit and is then dropped: 10:00:00.9 reads as 10:00:00.
      if (pos == start) return std::nullopt;
    }
  }
  if (month < 1 || month > 12 || day < 1 || unsigned(day) > days_in_month(year, unsigned(month)) || hour > 23 ||
      minute > 59 || second > 59)
    return std::nullopt;
  int64_t offset = 0;
  if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int oh, om;
    if (!digits(text, pos, 2, oh)) return std::nullopt;
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (!digits(text, pos, 2, om) || oh > 23 || om > 59) return std::nullopt;
    // Local time is ahead of UTC by the offset, so it is subtracted at the end: 12:00:00+02:00
    // becomes 10:00:00Z.
    offset = sign * (int64_t(oh) * 3600 + int64_t(om) * 60);
  } else {
    return std::nullopt;  // a time without a zone means a different moment on every machine
  }
  if (pos != text.size()) return std::nullopt;
  return days_from_civil(year, unsigned(month), unsigned(day)) * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 +
         second - offset;
}

std::string format_iso8601(int64_t seconds) {
  // Rounds down for moments before 1970, keeping `rest` within 0 to 86399: -1 gives day -1 and
  // rest 86399, which prints as 1969-12-31T23:59:59Z.
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int64_t rest = seconds - days * 86400;
  // civil_from_days
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes the leap days out of the day of the era before dividing by 365, so the last day of a
  // leap year does not spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February (mp 10 and 11) belong to the March-based year before, so they add one.
  const int64_t y = int64_t(yoe) + era * 400 + (m <= 2);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(y), m, d,
                static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return buffer;
}

}  // namespace engine
