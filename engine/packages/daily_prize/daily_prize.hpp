#pragma once
// Daily prize package: a seven-day calendar of prizes, one claim per 24 hours of wall-clock
// time, the streak back to day 1 after more than 48 hours without a claim, and a panel
// that shows it. It knows nothing of what a prize is: a claim delivers the day (1-7) to
// its subscribers inside the store transaction that records the claim, and the game pays
// there, so the record and the prize are stored together or not at all. A clock that
// reads earlier than the last claim is never trusted. Storage keys, the rule and panel
// names: README.md beside this.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/core.hpp"

namespace engine {
class Prefs;
}

namespace engine::daily_prize {

inline constexpr int kDays = 7;
inline constexpr int64_t kClaimInterval = 24 * 3600;  // seconds from a claim to the next
inline constexpr int64_t kStreakWindow = 48 * 3600;   // longer without a claim: back to day 1

inline constexpr const char* kLastDayKey = "DailyPrizeLastDay";
inline constexpr const char* kClaimDateKey = "DailyPrizeClaimDate";      // days since 1970-01-01
inline constexpr const char* kClaimSecondKey = "DailyPrizeClaimSecond";  // second of that day

// What the store holds: the last day claimed (0: none yet) and when.
struct ClaimRecord {
  int last_day = 0;
  std::optional<int64_t> last_claim;  // seconds since 1970
  bool damaged = false;               // the store held a record that made no sense
};

enum class DayState { Claimed, Today, Locked };

// The calendar as the player sees it at one moment.
struct Calendar {
  int prize_day = 1;  // the day the next claim gives
  bool claimable = true;
  int64_t seconds_to_wait = 0;  // until the next claim; 0 while claimable
  std::array<DayState, kDays> days{};
};

// A `now` earlier than the last claim gives nothing and changes nothing: the calendar
// waits until the clock passes the last claim by 24 hours.
Calendar evaluate(const ClaimRecord& record, int64_t now);

// A record the store cannot make sense of (a day outside 1-7, a time out of range) reads
// as no claim yet, marked damaged.
ClaimRecord read_record(const Prefs& prefs);
void write_record(Prefs& prefs, const ClaimRecord& record);

// The calendar component. It sits on an always-active object and drives `panel` (the
// calendar, shown and hidden), which holds the cells "day1".."day7" (a panel with a child
// text "state"), at any depth: the button "btnClaimPrize", the button "btnCloseDailyPrize" and the text
// "timerText". Time comes from the world's WallClock.
class DailyPrize : public Component {
 public:
  Handle<Object> panel;
  bool open_when_claimable = true;  // show the panel at start while a prize is waiting

  // Called with the day claimed, inside the store transaction that records the claim:
  // what a listener writes to the store is committed with it. A listener must not open
  // a transaction of its own.
  using Listener = std::function<void(int day)>;
  int subscribe(Listener listener);
  // Called after a claim whose record and prize could not be written to the file (they
  // are kept in memory for the run).
  std::function<void()> on_not_saved;
  void unsubscribe(int id);

  void start() override;
  void update() override;

  // Binds the panel's buttons; call once the panel's layout is built.
  void bind_panel();
  void open();
  void close();
  // Claims today's prize if one is waiting: in one transaction holding the store's lock,
  // reads the record, stores the claim and tells the subscribers. Returns the day
  // claimed, or 0 when nothing was claimable.
  int claim();

  Calendar calendar() const;

 private:
  void refresh();
  // Reads the record, logging a damaged one or a clock behind it once per run.
  ClaimRecord checked_record(const Prefs& prefs, int64_t now);

  std::vector<std::pair<int, Listener>> listeners_;
  int next_id_ = 1;
  int64_t shown_second_ = -1;
  bool warned_damaged_ = false;
  bool warned_clock_behind_ = false;
};

}  // namespace engine::daily_prize
