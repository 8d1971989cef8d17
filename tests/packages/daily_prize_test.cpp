// The calendar's claim rule, and the component's claim and clock handling on a small world.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/packages/daily_prize/daily_prize.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/ui/ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace engine::daily_prize;
constexpr int64_t kHour = 3600;
constexpr int64_t kStart = 1799143200;  // 2027-01-05T10:00:00Z

// One row of the rule: a stored claim and the time now, then the answer evaluate() must give. The
// wait is in seconds and is 0 whenever the prize is claimable.
struct RuleCase {
  const char* what;
  ClaimRecord record;
  int64_t now;
  int prize_day;
  bool claimable;
  int64_t wait;
};

TEST(DailyPrizeCalendar, claims_wait_24_hours_and_the_streak_breaks_after_48) {
  // Both edges of the window count for the player: at exactly 24 h the wait is over, and at
  // exactly 48 h day 4 still follows day 3. When the clock reads 5 h before the claim, the wait is
  // 24 + 5 = 29 h and the streak stays, so the next day is still 3.
  const RuleCase cases[] = {
      {"never claimed", {}, kStart, 1, true, 0},
      {"just claimed day 1", {1, kStart}, kStart, 2, false, 24 * kHour},
      {"one second short of 24 h", {1, kStart}, kStart + 24 * kHour - 1, 2, false, 1},
      {"exactly 24 h", {1, kStart}, kStart + 24 * kHour, 2, true, 0},
      {"exactly 48 h keeps the streak", {3, kStart}, kStart + 48 * kHour, 4, true, 0},
      {"48 h and a second breaks it", {3, kStart}, kStart + 48 * kHour + 1, 1, true, 0},
      {"day 7 is followed by day 1", {7, kStart}, kStart + 30 * kHour, 1, true, 0},
      {"a clock behind the claim gives nothing", {2, kStart}, kStart - 5 * kHour, 3, false, 29 * kHour},
      {"a damaged day reads as never claimed", {9, kStart}, kStart, 1, true, 0},
  };
  for (const RuleCase& c : cases) {
    Calendar calendar = evaluate(c.record, c.now);
    EXPECT_EQ(calendar.prize_day, c.prize_day) << c.what;
    EXPECT_EQ(calendar.claimable, c.claimable) << c.what;
    EXPECT_EQ(calendar.seconds_to_wait, c.wait) << c.what;
  }
}

// The next day shows as Today only once it can be claimed. An hour after claiming day 3, day 4 is
// still Locked; at 25 h it becomes Today.
TEST(DailyPrizeCalendar, cells_show_the_cycle_claimed_today_and_locked) {
  using S = DayState;
  EXPECT_EQ(evaluate({3, kStart}, kStart + 25 * kHour).days,
            (std::array<S, 7>{S::Claimed, S::Claimed, S::Claimed, S::Today, S::Locked, S::Locked, S::Locked}));
  EXPECT_EQ(evaluate({3, kStart}, kStart + kHour).days,
            (std::array<S, 7>{S::Claimed, S::Claimed, S::Claimed, S::Locked, S::Locked, S::Locked, S::Locked}));
  // After day 7 the full row stays Claimed for the 24 h wait, and only then does a new cycle clear
  // it.
  EXPECT_EQ(evaluate({7, kStart}, kStart + kHour).days,
            (std::array<S, 7>{S::Claimed, S::Claimed, S::Claimed, S::Claimed, S::Claimed, S::Claimed, S::Claimed}));
  EXPECT_EQ(evaluate({7, kStart}, kStart + 25 * kHour).days,
            (std::array<S, 7>{S::Today, S::Locked, S::Locked, S::Locked, S::Locked, S::Locked, S::Locked}));
}

// Runs the component against prefs kept in a temporary directory, with a wall clock the test sets
// and a panel holding just the children these tests read or press.
class DailyPrizeWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    world.set_service(engine::Prefs::open(dir.path()));
    prefs = world.service<engine::Prefs>();
    build();
  }
  void build() {
    world.set_service(std::make_unique<engine::WallClock>(now, world.time()));
    engine::Object& canvas = engine::ui::make_canvas(world, "Canvas");
    engine::Object& panel = engine::ui::make_panel(canvas, "dailyPrizePanel", {});
    // Starts closed, so a test that finds it open knows the component opened it.
    panel.set_active(false);
    engine::ui::make_button(panel, "btnClaimPrize", {});
    engine::ui::make_text(panel, "timerText", {}, "");
    engine::ui::make_text(engine::ui::make_panel(panel, "day2", {}), "state", {}, "");
    prize = &world.create("DailyPrize").add_component<DailyPrize>();
    // The panel has to be assigned before bind_panel() is called. The step comes last, so the
    // first refresh already finds the panel bound and the subscriber in place.
    prize->panel = &panel;
    prize->bind_panel();
    prize->subscribe([this](int day) { claimed.push_back(day); });
    world.step(1.0 / 60);
  }
  engine::Object& panel() { return *prize->panel; }
  // The path may go through children, as in "day2/state". It must lead to an object with a Text,
  // since neither lookup is checked.
  std::string text(const char* path) { return panel().find_child(path)->get_component<engine::ui::Text>()->text; }

  // Declared before the world so that it outlives it: the world's prefs were opened on this
  // directory.
  TempDir dir;
  engine::World world;
  engine::Prefs* prefs = nullptr;
  int64_t now = kStart;
  DailyPrize* prize = nullptr;
  std::vector<int> claimed;
};

TEST_F(DailyPrizeWorld, the_claim_button_delivers_the_day_once_and_stores_the_claim) {
  EXPECT_TRUE(panel().active_self()) << "a waiting prize opens the panel";
  EXPECT_EQ(text("timerText"), "Day 1 prize is ready");
  auto* claim = panel().find_child("btnClaimPrize")->get_component<engine::ui::Button>();
  EXPECT_TRUE(claim->click());
  EXPECT_FALSE(claim->click()) << "no second claim in the same day";
  EXPECT_EQ(prize->claim(), 0);
  EXPECT_EQ(claimed, std::vector<int>{1});
  EXPECT_EQ(prefs->get_int(kLastDayKey), 1);
  // The claim time is stored as a day number and a second of that day: kStart is day 20823 and
  // second 36000, which is 10:00. The cast comes before the multiplication so that the product is
  // formed in 64 bits.
  EXPECT_EQ(int64_t(prefs->get_int(kClaimDateKey)) * 86400 + prefs->get_int(kClaimSecondKey), kStart);
  EXPECT_EQ(text("timerText"), "Next prize in 23:59:59") << "part of the claim's second has gone";
  EXPECT_EQ(text("day2/state"), "Locked");
}

// The clock moved to `at` (from kStart) for a while, then a claim tried: `gives` is the day
// it pays, 0 for none.
struct ClockStep {
  int64_t at;
  int gives;
};

TEST_F(DailyPrizeWorld, a_clock_that_goes_back_neither_breaks_the_streak_nor_gives_a_prize_early) {
  constexpr int64_t kDay = 24 * kHour;
  // An offset from kStart like the other steps, so adding kStart back gives the absolute time.
  constexpr int64_t kYear2000 = 946728000 - kStart;  // 2000-01-01T12:00:00Z
  constexpr int64_t kYears = 20 * 365 * kDay;
  // A claim that pays becomes the start of the next wait; one that gives 0 leaves the record
  // alone. In the first case day 3 is claimed at 2 * kDay, the launch in 2000 changes nothing, and
  // 3 * kDay is exactly 24 h later, so it pays day 4.
  const struct {
    const char* what;
    std::vector<ClockStep> steps;
  } cases[] = {
      {"three days, one launch in the year 2000, then the next day",
       {{0, 1}, {kDay, 2}, {2 * kDay, 3}, {kYear2000, 0}, {3 * kDay, 4}}},
      {"set back a day and forward again", {{0, 1}, {-kDay, 0}, {120, 0}, {kDay - 1, 0}, {kDay, 2}}},
      {"exactly 48 h after the claim, with a launch set back between", {{0, 1}, {-10 * kHour, 0}, {2 * kDay, 2}}},
      {"48 h and a second", {{0, 1}, {-kHour, 0}, {2 * kDay + 1, 1}}},
      {"a jump of years forward starts again at day 1", {{0, 1}, {kDay, 2}, {kDay + kYears, 1}}},
      {"a jump of years back waits until the clock passes the claim",
       {{0, 1}, {kDay, 2}, {kDay - kYears, 0}, {kDay - kYears + 3 * kDay, 0}, {2 * kDay + 60, 3}}},
  };
  engine::LogCapture capture;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the claim left by the case before, which would otherwise decide what the first step
    // pays.
    write_record(*prefs, {});
    for (const ClockStep& step : c.steps) {
      SCOPED_TRACE(step.at);
      const ClaimRecord before = read_record(*prefs);
      world.set_service(std::make_unique<engine::WallClock>(kStart + step.at, world.time()));
      // Adds only 1/60 s, and claims are stored in whole seconds, so the steps at exactly 24 h and
      // 48 h still test those edges.
      world.step(1.0 / 60);  // a launch: the panel refreshes at once
      EXPECT_EQ(read_record(*prefs).last_claim, before.last_claim) << "the clock never rewrites the claim";
      EXPECT_EQ(prize->claim(), step.gives);
    }
  }
  // The capture spans all the cases, several of which set the clock back, and still holds one
  // line. It is an ASSERT because the next line reads element 0.
  ASSERT_EQ(capture.lines().size(), 1u) << "one warning about the clock in a run, not one a second";
  EXPECT_NE(capture.lines()[0].find("clock reads earlier"), std::string::npos);
}

TEST_F(DailyPrizeWorld, a_damaged_record_is_logged_and_the_calendar_starts_at_day_1) {
  prefs->set_int(kLastDayKey, 4);
  prefs->set_int(kClaimDateKey, 20823);
  // A day has 86400 seconds, so 90000 cannot be a second of the day. That makes the whole record
  // invalid, although its day 4 and its date are plausible.
  prefs->set_int(kClaimSecondKey, 90000);
  engine::LogCapture capture;
  // About 3.3 s of frames, enough for the panel to refresh more than once.
  for (int frame = 0; frame < 200; ++frame) world.step(1.0 / 60);
  EXPECT_EQ(capture.lines().size(), 1u) << "logged once, not each time the panel is refreshed";
  // Pays day 1, not the day 5 that would follow the stored day 4.
  EXPECT_EQ(prize->claim(), 1);
  EXPECT_EQ(claimed, std::vector<int>{1});
}

}  // namespace
