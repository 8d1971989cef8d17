// The ad networks on a small world: delivery on the main thread, real-time loads, the
// seeded fill and failure draws, the video, interstitial and banner views, and creatives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/packages/ads/ads.hpp"
#include "engine/ui/ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace engine::ads;
// The step of a 60 Hz frame; the waits in these tests are counted in such frames.
constexpr double kFrame = 1.0 / 60.0;

// With a single creative there is nothing to choose from, so the native ad test knows which texts
// and which target to expect.
std::vector<Creative> OneCreative() { return {{"boats", "New boats", "Pick one", "See them", "btnPlay", "", nullptr}}; }

// A world with the ad platform and both networks, made in that order because the networks take the
// platform by reference. Only the display network is initialised here; tests of the video network
// do it themselves, since one of them first shows a video without it.
struct Networks {
  explicit Networks(NetworkSettings settings = {}, uint64_t seed = 1) : world({.seed = seed}) {
    platform = &world.emplace_service<AdPlatform>(world, OneCreative());
    display = &world.emplace_service<DisplayNetwork>(*platform, settings);
    video = &world.emplace_service<VideoNetwork>(*platform, settings);
    display->Initialize("app");
  }
  void run(double seconds) {
    // Rounded, not cut: 0.2 divided by a sixtieth may come out just under 12 and would otherwise
    // lose a frame.
    for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) world.step(kFrame);
  }
  engine::ui::Button* button(std::string_view name) {
    auto found = world.find_active_named(name);
    // Null when no active object has the name and also when several do, so an ad view left behind
    // shows up as a missing button.
    return found.size() == 1 ? found.front()->get_component<engine::ui::Button>() : nullptr;
  }
  engine::World world;
  AdPlatform* platform;
  DisplayNetwork* display;
  VideoNetwork* video;
};

TEST(AdEvents, posted_from_another_thread_they_run_on_the_main_thread_in_order) {
  Networks ads;
  const auto main_thread = std::this_thread::get_id();
  std::vector<int> seen;
  bool all_on_main = true;
  std::thread sdk([&] {
    for (int i = 0; i < 100; ++i)
      ads.platform->queue().post([&, i] {
        all_on_main = all_on_main && std::this_thread::get_id() == main_thread;
        seen.push_back(i);
      });
  });
  // Joined before the step, so the 100 posts are complete and the vector is touched by one thread
  // at a time.
  sdk.join();
  EXPECT_TRUE(seen.empty());  // nothing runs until the next frame starts
  ads.world.step(kFrame);
  ASSERT_EQ(seen.size(), 100u);
  EXPECT_TRUE(all_on_main);
  // The numbers were posted in rising order, so a sorted list means the queue kept that order.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(AdLoads, complete_after_the_load_time_of_real_time_even_while_the_game_is_paused) {
  Networks ads({.fill_rate = 1, .load_seconds = 1.5f});
  ads.world.set_time_scale(0.0f);
  InterstitialAd interstitial(*ads.display, "unit");
  bool loaded = false;
  // Set before LoadAd, so the result cannot arrive without a listener.
  interstitial.events.loaded = [&] { loaded = true; };
  interstitial.LoadAd({});
  // The checks sit on both sides of the 1.5 seconds: 1.4 is too early, 1.6 in total is enough.
  ads.run(1.4);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(interstitial.IsLoaded());
  ads.run(0.2);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(interstitial.IsLoaded());
}

// The sequence of loaded / failed results of 40 interstitial loads and the results of
// 20 rewarded shows on one seed.
std::string DrawSequence(uint64_t seed) {
  Networks ads({.fill_rate = 0.5f, .load_seconds = 0.1f, .video_seconds = 1, .fail_rate = 0.5f}, seed);
  std::string sequence;
  for (int i = 0; i < 40; ++i) {
    InterstitialAd ad(*ads.display, "unit");
    ad.events.loaded = [&] { sequence += 'L'; };
    ad.events.failed_to_load = [&](const std::string& message) {
      EXPECT_EQ(message, "No fill.");
      sequence += 'n';
    };
    ad.LoadAd({});
    // Twice the load time, so the result arrives while this round's ad still exists.
    ads.run(0.2);
  }
  sequence += '|';
  ads.video->Initialize("game", false);
  for (int i = 0; i < 20; ++i) {
    // Gives the next video far more than its 0.1 seconds to load, so an X below comes from the
    // failure draw and not from a missing video.
    ads.run(1.0);
    // Picks the letter by the enum's number, so this relies on ShowResult keeping the values 0 to
    // 2.
    ads.video->Show(VideoNetwork::kRewardedPlacement, [&](ShowResult r) { sequence += "FSX"[int(r)]; });
    ads.run(1.2);
  }
  return sequence;
}

TEST(AdLoads, the_same_seed_gives_the_same_fills_and_failures) {
  const std::string first = DrawSequence(7);
  EXPECT_EQ(first, DrawSequence(7));
  EXPECT_NE(first, DrawSequence(8));
  // Both results must occur; a network that always filled or never did would pass the comparison
  // of equal seeds as well.
  EXPECT_NE(first.find('L'), std::string::npos);
  EXPECT_NE(first.find('n'), std::string::npos);
}

TEST(RewardedAd, plays_for_its_video_time_then_pays_and_closes_and_the_game_waits_meanwhile) {
  Networks ads({.load_seconds = 0.5f, .video_seconds = 5});
  RewardedAd ad(*ads.display, "unit");
  std::vector<std::string> events;
  ad.events.opening = [&] { events.push_back("opening"); };
  ad.events.earned_reward = [&](const Reward&) { events.push_back("reward"); };
  ad.events.closed = [&] { events.push_back("closed"); };
  ad.LoadAd({});
  ads.run(0.6);
  ASSERT_TRUE(ad.IsLoaded());
  ads.display->SetPauseWhileShowing(true);
  ad.Show();
  // Half of the 5 seconds leaves 2.5, which the countdown below shows rounded up to 3.
  ads.run(2.5);
  EXPECT_EQ(ads.world.time().time_scale, 0.0f);
  auto* countdown = ads.world.find_path("AdsCanvas/AdVideo/countdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->get_component<engine::ui::Text>()->text, "Reward in 3 s");
  // Brings the total to 5.1 seconds. The video gets there although the time scale is 0, so it runs
  // on real time.
  ads.run(2.6);
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward", "closed"}));
  EXPECT_EQ(ads.world.find_path("AdsCanvas/AdVideo"), nullptr);
  EXPECT_EQ(ads.world.time().time_scale, 1.0f);
  EXPECT_FALSE(ad.IsLoaded());  // one show per load
}

TEST(RewardedAd, skipped_closes_without_the_reward_and_a_failed_show_says_so) {
  Networks ads({.load_seconds = 0.1f, .video_seconds = 5});
  RewardedAd ad(*ads.display, "unit");
  std::vector<std::string> events;
  ad.events.earned_reward = [&](const Reward&) { events.push_back("reward"); };
  ad.events.closed = [&] { events.push_back("closed"); };
  ad.events.failed_to_show = [&](const std::string&) { events.push_back("failed"); };
  // This show yields the "failed" that comes first in the expected list.
  ad.Show();  // nothing loaded yet
  ad.LoadAd({});
  ads.run(0.2);
  ad.Show();
  ads.run(1.0);
  // Ends the test here if the button is missing, as the next line would use a null pointer.
  ASSERT_NE(ads.button("btnSkipAd"), nullptr);
  ads.button("btnSkipAd")->click();
  ads.run(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"failed", "closed"}));
}

TEST(Interstitial, its_close_button_works_after_two_seconds_and_a_show_uses_the_load) {
  Networks ads({.load_seconds = 0.1f});
  InterstitialAd ad(*ads.display, "unit");
  int opened = 0, closed = 0;
  ad.events.opened = [&] { ++opened; };
  ad.events.closed = [&] { ++closed; };
  ad.LoadAd({});
  ads.run(0.2);
  ad.Show();
  // The load is used up as soon as the ad is shown, not when it closes.
  EXPECT_FALSE(ad.IsLoaded());
  ads.run(1.5);
  auto* close = ads.button("btnCloseAd");
  ASSERT_NE(close, nullptr);
  // At 1.5 seconds the button is there but refuses the click; after 2.1 the same click is
  // accepted.
  EXPECT_FALSE(close->click());
  ads.run(0.6);
  EXPECT_TRUE(close->click());
  ads.run(0.1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ads.world.find_path("AdsCanvas/AdInterstitial"), nullptr);
}

TEST(Interstitial, a_scene_load_closes_it_and_the_game_runs_on) {
  Networks ads({.load_seconds = 0.1f});
  ads.world.register_scene("Next", [](engine::World&) {});
  ads.display->SetPauseWhileShowing(true);
  InterstitialAd ad(*ads.display, "unit");
  int closed = 0;
  ad.events.closed = [&] { ++closed; };
  ad.LoadAd({});
  ads.run(0.2);
  ad.Show();
  ads.run(0.5);
  // Makes sure the game was really paused, or the scale of 1 at the end would prove nothing.
  EXPECT_EQ(ads.world.time().time_scale, 0.0f);
  ads.world.load_scene("Next");
  ads.run(0.1);
  // Exactly one closed event: the scene load must neither swallow it nor send it twice.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ads.world.find_path("AdsCanvas/AdInterstitial"), nullptr);
  EXPECT_EQ(ads.world.time().time_scale, 1.0f);
}

TEST(VideoNetwork, placements_load_after_initialising_and_report_finished_skipped_or_failed) {
  Networks ads({.load_seconds = 1, .video_seconds = 3});
  std::vector<ShowResult> results;
  auto record = [&](ShowResult r) { results.push_back(r); };
  // Nothing is loaded yet, which gives the Failed at the head of the expected results.
  ads.video->Show(VideoNetwork::kRewardedPlacement, record);  // not initialised: nothing ready
  ads.video->Initialize("1234", false);
  ads.run(1.1);
  EXPECT_TRUE(ads.video->IsReady(VideoNetwork::kDefaultPlacement));
  EXPECT_TRUE(ads.video->IsReady(VideoNetwork::kRewardedPlacement));
  ads.video->Show(VideoNetwork::kRewardedPlacement, record);
  EXPECT_FALSE(ads.video->IsReady(VideoNetwork::kRewardedPlacement));
  // Just past the 3 seconds of the video, so this show ends as Finished.
  ads.run(3.1);
  ads.video->Show(VideoNetwork::kDefaultPlacement, record);
  ads.run(0.5);
  ads.button("btnSkipAd")->click();
  ads.run(0.1);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Finished, ShowResult::Skipped}));
  // With the 0.6 seconds since the rewarded video ended, more than the load time of one second has
  // passed.
  ads.run(1.0);
  EXPECT_TRUE(ads.video->IsReady(VideoNetwork::kRewardedPlacement));  // the next video loaded
}

TEST(Banner, sits_at_its_position_with_its_size_hides_and_goes_away_when_destroyed) {
  Networks ads({.load_seconds = 0.1f});
  BannerView banner(*ads.display, "unit", AdSize::Leaderboard(), AdPosition::Top);
  bool loaded = false;
  banner.events.loaded = [&] { loaded = true; };
  banner.LoadAd({});
  ads.run(0.2);
  ASSERT_TRUE(loaded);
  ASSERT_NE(banner.view(), nullptr);
  // The size must be the leaderboard's 728 by 90, and the place is measured against the safe area:
  // same top edge, same middle.
  const engine::ui::ScreenRect rect = engine::ui::compute_rect(*banner.view());
  EXPECT_FLOAT_EQ(rect.width, 728);
  EXPECT_FLOAT_EQ(rect.height, 90);
  EXPECT_FLOAT_EQ(rect.y, engine::ui::safe_area(ads.world).y);
  EXPECT_NEAR(rect.center().x, engine::ui::safe_area(ads.world).center().x, 0.5f);
  // Hiding keeps the view and only makes it inactive; Destroy removes it, which is checked after a
  // few frames.
  banner.Hide();
  EXPECT_FALSE(banner.view()->active_in_hierarchy());
  banner.Destroy();
  ads.run(0.1);
  EXPECT_EQ(banner.view(), nullptr);
  EXPECT_EQ(ads.world.find_path("AdsCanvas/AdBanner"), nullptr);
}

TEST(NativeAd, brings_the_creatives_parts_and_its_call_to_action_opens_it) {
  Networks ads({.load_seconds = 0.1f});
  std::string opened;
  // Records the target instead of opening anything, so a click can be checked by its text.
  ads.platform->set_opener([&](const Creative& c) { opened = c.opens; });
  NativeAdLoader loader(*ads.display, "unit");
  std::shared_ptr<NativeAd> ad;
  loader.events.loaded = [&](std::shared_ptr<NativeAd> a) { ad = std::move(a); };
  loader.LoadAd({});
  ads.run(0.2);
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->GetHeadlineText(), "New boats");
  EXPECT_EQ(ad->GetCallToActionText(), "See them");
  engine::Object& canvas = engine::ui::make_canvas(ads.world, "Canvas");
  // The button belongs to the test's own canvas; it leads to the creative only once it is
  // registered with the ad.
  engine::ui::Button& button = engine::ui::make_button(canvas, "cta", {});
  ASSERT_TRUE(ad->RegisterCallToActionGameObject(button.object()));
  button.click();
  EXPECT_EQ(opened, "btnPlay");
  ad->Destroy();
  // Emptied first, so the text left by the first click cannot be mistaken for a second opening.
  opened.clear();
  button.click();
  EXPECT_EQ(opened, "");
}

TEST(Creatives, a_faulty_record_is_named_by_its_path_and_left_out) {
  TempDir dir;
  // The first record names an image that does not exist, the second has a number for its title.
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(dir / "ads.json") << R"({"creatives": [
    {"id": "a", "title": "T", "body": "B", "image": "missing.png", "callToAction": "Go", "opens": "btnPlay"},
    {"id": "b", "title": 5, "body": "B", "image": "x.png", "callToAction": "Go", "opens": "btnPlay"}]})";
  std::vector<std::string> faults;
  EXPECT_TRUE(load_creatives(dir.path(), "ads.json", faults).empty());
  // One fault per record, in the order of the file: the second record's image is missing too, but
  // only its title is reported.
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[0].find("ads.json: $.creatives[0].image: missing.png: cannot open"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("ads.json: $.creatives[1].title"), std::string::npos) << faults[1];
}

}  // namespace
