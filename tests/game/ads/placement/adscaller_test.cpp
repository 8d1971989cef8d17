/*
 * Checks when an advert break asks the networks for an advert, which one it shows and what it
 * counts. A test builds a hidden panel with a placement on it; activating the panel starts the
 * break, the shared checker sends a ping, and the answer decides which way the placement goes. The
 * fakes record the traffic as strings, "admob?" for asking whether an advert is ready and "admob!"
 * for showing it, so order can be compared as well as number. Counters and priorities are
 * process-wide, so the tests depend on starting from fresh values.
 */
#include "game/ads/placement/adscaller_seawick.hpp"

#include <gtest/gtest.h>

#include "engine/platform/prefs.hpp"
#include "game/ads/placement/ad_break_comfort.hpp"
#include "game/ads/placement/ad_priorities.hpp"
#include "game/ads/placement/check_internet_ping_seawick.hpp"
#include "tests/game/ads/placement/ad_break_fakes.hpp"
#include "tests/support/process_state.hpp"

namespace {
using Location = Adscaller_Seawick::AdLocation;
using Calls = std::vector<std::string>;

class AdscallerTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs.set_int("PrivacyPolicy", 1); }  // a player who accepted the policy

  // Declared first, so it is built before the world and destroyed after it.
  FreshProcessState fresh;
  // Has to stand above prefs, fakes and checker, because members are initialised in declaration
  // order and those three use the world.
  engine::World world;
  engine::Prefs& prefs = world.set_service(engine::Prefs::open_in_memory({}));
  AdBreakFakes fakes = InstallAdBreakFakes(world);
  CheckInternetPing_Seawick& checker = world.create("CheckInternetPing").add_component<CheckInternetPing_Seawick>();

  // A hidden panel carrying a placement for `location`.
  Adscaller_Seawick& Placement(Location location) {
    engine::Object& panel = world.create("panel");
    // Hidden before the component is added, so no break begins until a test activates the panel,
    // and fields such as adLocation and AdloadP can still be set.
    panel.set_active(false);
    auto& caller = panel.add_component<Adscaller_Seawick>();
    caller.adLocation = location;
    return caller;
  }
  // The player opens the panel, stays a moment and leaves it.
  void Visit(Adscaller_Seawick& caller, double seconds = 0.1) {
    caller.object().set_active(true);
    Frames(seconds);
    caller.object().set_active(false);
  }
  // Adds a half before cutting to an integer, so a product that lands just under a whole number
  // keeps its last frame; 0.1 s gives 6 steps.
  void Frames(double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world.step(1.0 / 60.0);
  }
};

// The first visit takes adsCount from 0 to 1 without a question to either network. The second
// finds it at 1, shows the interstitial and leaves the count alone.
TEST_F(AdscallerTest, the_first_main_menu_break_of_a_run_is_silent_and_the_next_one_shows) {
  fakes.breaks.interstitialReady = true;
  Adscaller_Seawick& menu = Placement(Location::MainMenu);
  Visit(menu);
  EXPECT_EQ(fakes.breaks.calls, Calls{});
  EXPECT_EQ(AdPriorities::adsCount, 1);
  Visit(menu);
  EXPECT_EQ(fakes.breaks.calls, (Calls{"admob?", "admob!"}));
  EXPECT_EQ(AdPriorities::adsCount, 1);
}

TEST_F(AdscallerTest, a_selection_break_shows_on_the_first_visit_and_counts_the_break) {
  fakes.breaks.interstitialReady = true;
  Visit(Placement(Location::Selection));
  EXPECT_EQ(fakes.breaks.calls, (Calls{"admob?", "admob!"}));
  EXPECT_EQ(AdPriorities::adsCount, 1);
  // With nothing ready the break still counts, 1 to 2, while the number of adverts shown stays at
  // 1.
  fakes.breaks.interstitialReady = false;
  Visit(Placement(Location::Selection));
  EXPECT_EQ(AdPriorities::adsCount, 2);
  EXPECT_EQ(fakes.breaks.shown(), 1);
}

// Each refusal moves count on to the next priority, and the fourth leaves it at 4, past the end of
// the list.
TEST_F(AdscallerTest, a_game_end_with_nothing_ready_tries_four_times_then_stays_at_four) {
  Adscaller_Seawick& end = Placement(Location::GameEnd);
  Visit(end);
  EXPECT_EQ(fakes.breaks.calls, (Calls{"admob?", "admob?", "video?", "admob?"}));
  EXPECT_EQ(end.count, 4);
  EXPECT_EQ(prefs.get_int("AdsShow"), 1);
  EXPECT_EQ(AdPriorities::adsCount, 1);

  // The same placement later asks nothing, even with adverts ready, until its scene is built again.
  fakes.breaks.calls.clear();
  // Both networks are ready now, so the empty call list comes from count still being 4; the break
  // itself is counted all the same.
  fakes.breaks.interstitialReady = fakes.breaks.videoReady = true;
  Visit(end);
  EXPECT_EQ(fakes.breaks.calls, Calls{});
  EXPECT_EQ(end.count, 4);
  EXPECT_EQ(AdPriorities::adsCount, 2);
}

// Two AdMob refusals bring count to 2, where the video is shown and count returns to 0. The second
// visit therefore repeats the whole sequence instead of carrying on from the third priority.
TEST_F(AdscallerTest, a_game_end_stops_at_the_first_advert_shown_and_starts_over_next_time) {
  fakes.breaks.videoReady = true;
  Adscaller_Seawick& end = Placement(Location::GameEnd);
  Visit(end);
  EXPECT_EQ(fakes.breaks.calls, (Calls{"admob?", "admob?", "video?", "video!"}));
  EXPECT_EQ(end.count, 0);
  fakes.breaks.calls.clear();
  Visit(end);
  EXPECT_EQ(fakes.breaks.calls, (Calls{"admob?", "admob?", "video?", "video!"}));
}

struct PriorityCase {
  const char* name;
  int32_t priorities[4];
  Calls calls;
  // Refusals met before the chain ended, or 0 when an advert was shown.
  int32_t count;
};

class AdscallerPriorities : public AdscallerTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(AdscallerPriorities, the_priority_list_orders_the_networks_and_an_unknown_one_ends_the_chain) {
  const PriorityCase& c = GetParam();
  AdPriorities::AdPriority0 = c.priorities[0];
  AdPriorities::AdPriority1 = c.priorities[1];
  AdPriorities::AdPriority2 = c.priorities[2];
  AdPriorities::AdPriority3 = c.priorities[3];
  fakes.breaks.videoReady = true;
  Adscaller_Seawick& end = Placement(Location::GameEnd);
  Visit(end);
  EXPECT_EQ(fakes.breaks.calls, c.calls);
  EXPECT_EQ(end.count, c.count);
}

// In unknown_second, priority 0 asks AdMob, whose refusal moves count to 1; -1 names no network,
// so the chain ends there and the ready video is not asked.
INSTANTIATE_TEST_SUITE_P(Cases, AdscallerPriorities,
                         ::testing::Values(PriorityCase{"video_first", {2, 1, 2, 3}, {"video?", "video!"}, 0},
                                           PriorityCase{"unknown_first", {7, 1, 2, 3}, {}, 0},
                                           PriorityCase{"unknown_second", {0, -1, 2, 3}, {"admob?"}, 1},
                                           PriorityCase{"four_is_not_a_network", {4, 1, 2, 3}, {}, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

struct PingCase {
  const char* name;
  int32_t ms;
  // False leaves the ping running, so the break fails on time even though the 5 ms in that case
  // would pass.
  bool finishes;
  const char* shown;  // the pause break shows the video when the ping passed, else AdMob's
};

class AdscallerPing : public AdscallerTest, public ::testing::WithParamInterface<PingCase> {};

TEST_P(AdscallerPing, a_ping_passes_when_it_answered_within_a_second_in_119_ms_or_less) {
  const PingCase& c = GetParam();
  fakes.pings.time = c.ms;
  fakes.pings.finishes = c.finishes;
  fakes.breaks.interstitialReady = fakes.breaks.videoReady = true;
  Adscaller_Seawick& pause = Placement(Location::Pause);
  pause.object().set_active(true);
  if (!c.finishes) {
    // 0.9 s is still inside the one-second limit; with the 1.2 s below, the ping has had 2.1 s.
    Frames(0.9);
    EXPECT_EQ(fakes.breaks.calls, Calls{}) << "still waiting for the ping";
    EXPECT_TRUE(checker.busy);
  }
  Frames(1.2);
  // Both networks are ready, so the advert shown tells which way the ping sent the break.
  EXPECT_EQ(fakes.breaks.calls.back(), c.shown);
  EXPECT_EQ(fakes.breaks.shown(), 1);
  EXPECT_FALSE(checker.busy);
  EXPECT_EQ(checker.tempTime, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdscallerPing,
                         ::testing::Values(PingCase{"ms119_passes", 119, true, "video!"},
                                           PingCase{"ms0_passes", 0, true, "video!"},
                                           PingCase{"ms120_fails", 120, true, "admob!"},
                                           PingCase{"failed_ping_fails", -1, true, "admob!"},
                                           PingCase{"still_running_after_a_second_fails", 5, false, "admob!"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdscallerTest, a_second_break_while_the_ping_runs_is_dropped) {
  fakes.pings.finishes = false;
  fakes.breaks.interstitialReady = true;
  Adscaller_Seawick& first = Placement(Location::Selection);
  Adscaller_Seawick& second = Placement(Location::Selection);
  first.object().set_active(true);
  Frames(0.2);
  second.object().set_active(true);
  Frames(1.5);
  // The second panel opened at 0.2 s, while the checker was busy, and its break was not queued: by
  // 1.7 s there is still one ping.
  EXPECT_EQ(fakes.pings.made, 1);
  EXPECT_EQ(fakes.breaks.calls, (Calls{"admob?", "admob!"}));  // the first one's time-out fallback
  second.object().set_active(false);
  fakes.pings.finishes = true;
  Visit(second);  // at rest again: the next break is heard
  EXPECT_EQ(fakes.pings.made, 2);
  // Two pings but a count of 1: the timed-out break showed its advert without counting, and the
  // last visit added the one.
  EXPECT_EQ(AdPriorities::adsCount, 1);
}

TEST_F(AdscallerTest, without_a_network_a_break_does_nothing) {
  fakes.network.on = false;
  fakes.breaks.interstitialReady = fakes.breaks.videoReady = true;
  for (Location location : {Location::MainMenu, Location::Selection, Location::Pause, Location::GameEnd})
    Visit(Placement(location));
  // The network is checked before the ping, and a break stopped there leaves neither a count nor
  // the AdsShow key.
  EXPECT_EQ(fakes.pings.made, 0);
  EXPECT_EQ(fakes.breaks.calls, Calls{});
  EXPECT_EQ(AdPriorities::adsCount, 0);
  EXPECT_FALSE(prefs.has_key("AdsShow"));
}

TEST_F(AdscallerTest, an_error_while_choosing_an_advert_is_logged_and_the_loading_panel_removed) {
  fakes.breaks.videoThrows = true;
  // Puts the video first, so the error comes from the first question, before a refusal could raise
  // count.
  AdPriorities::AdPriority0 = 2;
  Adscaller_Seawick& end = Placement(Location::GameEnd);
  engine::Handle<engine::Object> loading(world.create("adsLoadPanel"));
  end.AdloadP = loading;
  engine::LogCapture log;
  Visit(end);
  EXPECT_EQ(log.count("video network crashed"), 1);
  EXPECT_FALSE(loading);
  EXPECT_EQ(end.count, 0);

  // The pause break's own show step logs the error too, and the game goes on.
  log.clear();
  Visit(Placement(Location::Pause));
  EXPECT_EQ(log.count("video network crashed"), 1);
}

TEST_F(AdscallerTest, comfort_settings_switch_interstitials_off_or_space_them) {
  fakes.breaks.interstitialReady = true;
  AdBreakComfort::minimumSecondsBetweenInterstitials = 30;
  Adscaller_Seawick& selection = Placement(Location::Selection);
  Visit(selection);
  Visit(selection, 10);
  EXPECT_EQ(fakes.breaks.shown(), 1) << "10 s after the last one";
  // 0.1, 10 and 21 s put the next visit about 31 s after the first advert, past the 30 s spacing.
  Frames(21);
  Visit(selection);
  EXPECT_EQ(fakes.breaks.shown(), 2);

  prefs.set_int("InterstitialsOff", 1);
  const int pings = fakes.pings.made;
  // Waits out the spacing, so the silence that follows is due to the setting alone.
  Frames(31);
  Visit(selection);
  Visit(Placement(Location::GameEnd));
  EXPECT_EQ(fakes.breaks.shown(), 2);
  EXPECT_EQ(fakes.pings.made, pings) << "switched off: not even a ping";
  prefs.set_int("InterstitialsOff", 0);
  AdBreakComfort::interstitialsOff = true;  // the player's choice wins over the game's default
  Visit(selection);
  EXPECT_EQ(fakes.breaks.shown(), 3);
}

}  // namespace
