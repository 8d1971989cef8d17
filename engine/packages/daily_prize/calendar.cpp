#include <string>

#include "engine/core/log.hpp"
#include "engine/packages/daily_prize/daily_prize.hpp"
#include "engine/platform/prefs.hpp"

namespace engine::daily_prize {
namespace {
// 9999-12-31: a later claim date is no clock's reading but a damaged record.
constexpr int32_t kLastDate = 2932896;
}  // namespace

Calendar evaluate(const ClaimRecord& record, int64_t now) {
  Calendar calendar;
  calendar.days.fill(DayState::Locked);
  if (!record.last_claim || record.last_day < 1 || record.last_day > kDays) {
    calendar.days[0] = DayState::Today;
    return calendar;
  }
  // A clock behind the last claim counts no time at all: the streak holds and the wait
  // goes on until the clock has passed the claim by a full interval.
  const int64_t elapsed = now - *record.last_claim;
  if (elapsed > kStreakWindow) {
    calendar.days[0] = DayState::Today;
    return calendar;
  }
  calendar.prize_day = record.last_day % kDays + 1;
  if (elapsed < kClaimInterval) {
    // Waiting: this cycle's claimed days stay marked (after day 7, all seven).
    calendar.claimable = false;
    calendar.seconds_to_wait = kClaimInterval - elapsed;
    for (int d = 1; d <= record.last_day; ++d) calendar.days[size_t(d - 1)] = DayState::Claimed;
    return calendar;
  }
  for (int d = 1; d < calendar.prize_day; ++d) calendar.days[size_t(d - 1)] = DayState::Claimed;
  calendar.days[size_t(calendar.prize_day - 1)] = DayState::Today;
  return calendar;
}

ClaimRecord read_record(const Prefs& prefs) {
  ClaimRecord record;
  if (!prefs.has_key(kLastDayKey)) return record;
  const int day = prefs.get_int(kLastDayKey, 0);
  const int32_t date = prefs.get_int(kClaimDateKey, -1);
  const int32_t second = prefs.get_int(kClaimSecondKey, -1);
  if (day == 0) return record;
  if (day < 1 || day > kDays || date < 0 || date > kLastDate || second < 0 || second >= 86400) {
    record.damaged = true;
    return record;
  }
  record.last_day = day;
  record.last_claim = int64_t(date) * 86400 + second;
  return record;
}

void write_record(Prefs& prefs, const ClaimRecord& record) {
  const int64_t when = record.last_claim.value_or(0);
  // For example, 90000 seconds become date 1 and second 3600.
  const int64_t date = when >= 0 ? when / 86400 : 0;
  prefs.set_int(kClaimDateKey, int32_t(date));
  prefs.set_int(kClaimSecondKey, int32_t(when >= 0 ? when % 86400 : 0));
  prefs.set_int(kLastDayKey, record.last_day);
}

}  // namespace engine::daily_prize
