/*
 * Turns a stored claim and the current time into the seven-day calendar, and carries claims to and
 * from the preferences. A record from read_record goes to evaluate, which reads no clock or store
 * itself. write_record splits the time into date and second exactly as read_record joins them.
 */
#include <string>

#include "engine/core/log.hpp"
#include "engine/packages/daily_prize/daily_prize.hpp"
#include "engine/platform/prefs.hpp"

namespace engine::daily_prize {

Calendar evaluate(const ClaimRecord& record, int64_t now) {
  Calendar calendar;
  calendar.days.fill(DayState::Locked);
  if (!record.last_claim || record.last_day < 1 || record.last_day > kDays) {
    calendar.days[0] = DayState::Today;
    return calendar;
  }
  const int64_t elapsed = now - *record.last_claim;
  // Exactly 48 hours still continues the streak; one second more restarts it.
  if (elapsed > kStreakWindow) {
    calendar.days[0] = DayState::Today;
    return calendar;
  }
  // Wraps after the last day: 3 % 7 + 1 = 4, but 7 % 7 + 1 = 1.
  calendar.prize_day = record.last_day % kDays + 1;
  if (elapsed < kClaimInterval) {
    // Waiting: this cycle's claimed days stay marked (after day 7, all seven).
    calendar.claimable = false;
    calendar.seconds_to_wait = kClaimInterval - elapsed;
    for (int d = 1; d <= record.last_day; ++d) calendar.days[d - 1] = DayState::Claimed;
    return calendar;
  }
  // After day 7 prize_day is 1, so nothing is marked here and a fresh cycle begins.
  for (int d = 1; d < calendar.prize_day; ++d) calendar.days[d - 1] = DayState::Claimed;
  calendar.days[calendar.prize_day - 1] = DayState::Today;
  return calendar;
}

ClaimRecord read_record(const Prefs& prefs) {
  ClaimRecord record;
  if (!prefs.has_key(kLastDayKey)) return record;
  const int day = prefs.get_int(kLastDayKey, 0);
  const int32_t date = prefs.get_int(kClaimDateKey, -1);
  const int32_t second = prefs.get_int(kClaimSecondKey, -1);
  // A stored day 0 means no claim yet, so it returns before the damage check and its warning.
  if (day == 0) return record;
  if (day < 1 || day > kDays || date < 0 || second < 0 || second >= 86400) {
    log_warning("DailyPrize: the stored claim (day " + std::to_string(day) + ", date " + std::to_string(date) +
                ", second " + std::to_string(second) + ") is damaged; the calendar starts again at day 1");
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
