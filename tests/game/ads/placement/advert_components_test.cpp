// The advert components around the networks: start-up (priorities, identifiers, the three
// AdMob adverts and their log lines), the adaptive banner width, the settings file, the
// native advert panel and the self-removing loading panel.
#include "tests/game/ads/placement/ads_fixture.hpp"

#include <fstream>
#include <set>

#include "engine/data/json_reader.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/placement/ads_ids_seawick.hpp"
#include "game/ads/placement/destroy_ads_load_pannel.hpp"
#include "game/ads/placement/native_ads_controller.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// The remote values are installed in both passes, so the offline pass shows them being ignored
// rather than missing. Online, the two keys present give 2 and 7, and the keys that are absent
// fall back to 2, 3 and 4.
TEST_F(AdsTest, start_up_takes_the_priorities_from_remote_settings_only_when_the_network_is_reachable) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online);
    // Services belong to the world, so each pass gets its own, and they are replaced before Start
    // because start-up reads them.
    NewWorld();
    auto reach = std::make_unique<FakeReachability>();
    reach->online = online;
    world->set_service<engine::Reachability>(std::move(reach));
    auto remote = std::make_unique<FakeRemoteSettings>();
    remote->ints = {{"AdPriority0", 2}, {"AdPriority1", 7}};
    world->set_service<engine::RemoteSettings>(std::move(remote));
    // 9 stands in neither expected list, so a value that start-up failed to overwrite could not
    // pass for a right one.
    AdPriorities::AdPriority0 = AdPriorities::AdPriority1 = 9;
    Start(Network(1), Network(1));
    const std::vector<int32_t> expected = online ? std::vector<int32_t>{2, 7, 2, 3, 4}
                                                 : std::vector<int32_t>{0, 1, 2, 3, 4};
    EXPECT_EQ(
        (std::vector<int32_t>{AdsIds_Seawick::AdPriority0, AdsIds_Seawick::AdPriority1, AdsIds_Seawick::AdPriority2,
                              AdsIds_Seawick::AdPriority3, AdsIds_Seawick::AdPriority4}),
        expected);
    // The video network is initialised whether or not the network answers.
    EXPECT_TRUE(video().IsInitialized());
    EXPECT_FALSE(video().test_mode());
  }
}

// With a fill rate of 1 and loads of 0.5 s, the 0.6 s that Start runs is enough for all three
// adverts to arrive before the first check.
TEST_F(AdsTest, start_up_requests_banner_interstitial_and_rewarded_advert_and_logs_each_notification) {
  Start(Network(1), Network(1));
  EXPECT_EQ(log.count("HandleAdLoaded event received."), 1);
  EXPECT_EQ(log.count("HandleInterstitialLoaded event received."), 1);
  EXPECT_TRUE(AdMob_Seawick::IsRewardedAdLoaded());
  EXPECT_TRUE(Showing("AdsCanvas/AdBanner"));
  // Every display request names the one test device.
  const auto& requests = engine::ads::DisplayNetwork::of(*world)->requests();
  // Banner, interstitial and rewarded advert make one request each. The count is asserted first,
  // since the loop below would pass on an empty list.
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) EXPECT_EQ(request.test_devices, std::vector<std::string>{kTestDevice});

  AdMob_Seawick::HideBanner();
  // Hiding keeps the banner object and makes it inactive, so it is still found by its path here.
  EXPECT_FALSE(world->find_path("AdsCanvas/AdBanner")->active_self());
  ASSERT_TRUE(AdMob_Seawick::IsInterstitialReady());
  AdMob_Seawick::ShowInterstitial();
  // Button finds active objects only, so btnCloseAd has to be on screen by the end of this wait.
  Run(2.1);
  EXPECT_EQ(log.count("HandleInterstitialOpened event received"), 1);
  Button("btnCloseAd")->click();
  Run(0.1);
  EXPECT_EQ(log.count("HandleInterstitialClosed event received"), 1);
  // Together with the 0.1 s above this outlasts the 0.5 s load, so an interstitial requested on
  // closing is ready.
  Run(0.5);
  EXPECT_TRUE(AdMob_Seawick::IsInterstitialReady());  // the next one loaded
  AdMob_Seawick::DestroyBanner();
  Run(0.1);
  // Showing tests whether the path exists, not whether it is visible, so this passes because the
  // object is gone and not merely hidden.
  EXPECT_FALSE(Showing("AdsCanvas/AdBanner"));
}

TEST_F(AdsTest, failed_loads_are_logged_with_the_networks_message_and_an_unready_interstitial_loads_again) {
  Start(Network(0), Network(0));
  EXPECT_EQ(log.count("HandleFailedToReceiveAd event received with message: No fill."), 1);
  EXPECT_EQ(log.count("HandleInterstitialFailedToLoad event received with message: No fill."), 1);
  EXPECT_FALSE(AdMob_Seawick::IsInterstitialReady());
  Run(0.6);
  // Loads take 0.5 s, so about 1.2 s after start-up two attempts have failed and a third has not
  // had time to.
  EXPECT_EQ(log.count("HandleInterstitialFailedToLoad event received with message: No fill."), 2);
  // Asking for a rewarded advert that never loaded shows nothing and leaves a log line.
  AdMob_Seawick::ShowRewardedAdmob();
  EXPECT_TRUE(log.contains("Rewarded ad is not ready yet"));
}

// The shipped house adverts: cash mode is promoted only once the player has it open.
TEST_F(AdsTest, house_adverts_never_promote_a_mode_that_is_still_locked) {
  std::vector<std::string> faults;
  const AdsSettings settings = ReadAdsSettings(SEAWICK_CONTENT_DIR, faults);
  auto creatives = engine::ads::load_creatives(SEAWICK_CONTENT_DIR, settings.creatives, faults);
  // The streamed faults.front() is evaluated only when the assertion fails, which is when the list
  // has an entry.
  ASSERT_TRUE(faults.empty()) << faults.front();
  InstallAdNetworks(*world, settings, std::move(creatives), nullptr, {1280, 720});
  auto& platform = *engine::ads::AdPlatform::of(*world);
  // One pick returns a single creative, so the set is gathered over 400 picks to give each
  // eligible one ample chance to appear; a null pick is skipped.
  auto picks = [&] {
    std::set<std::string> ids;
    for (int i = 0; i < 400; ++i)
      if (const auto* creative = platform.pick_creative()) ids.insert(creative->id);
    return ids;
  };
  const std::set<std::string> locked = picks();
  EXPECT_FALSE(locked.contains("cashMode"));
  EXPECT_TRUE(locked.contains("career"));
  // The networks are not installed again after this change, so the lock has to be looked up when a
  // creative is picked, not when the list is loaded.
  prefs().set_int("CoinsMode", 1);  // the day-4 prize
  EXPECT_TRUE(picks().contains("cashMode"));
}

// The width is the safe area, or the screen when that is 0, divided by the scale and cut to a
// whole number: 2200 / 2 gives 1100, 1279.9 / 1 gives 1279, and 1280 / 1.5 gives 853.
TEST(AdaptiveBanner, is_as_wide_as_the_safe_area_or_the_screen_when_the_safe_area_reports_nothing) {
  struct Case {
    float safe_area_pixels;
    int screen_pixels;
    float scale;
    int width;
  };
  const Case cases[] = {
      {0.0f, 2400, 2.0f, 1200}, {2200.0f, 2400, 2.0f, 1100}, {1279.9f, 1280, 1.0f, 1279}, {0.0f, 1280, 1.5f, 853}};
  for (const Case& c : cases)
    EXPECT_EQ(AdMob_Seawick::AdaptiveWidth(c.safe_area_pixels, c.screen_pixels, c.scale), c.width);
}

// The logged width and the returned one must agree, both being the safe area's width cut to an
// integer.
TEST_F(AdsTest, an_adaptive_banner_logs_the_width_it_asks_for) {
  AdsSettings settings;
  InstallAdNetworks(*world, settings, {}, nullptr, {2560, 1440});
  const engine::ads::AdSize size = AdMob_Seawick::SizeFor(BannerSize::Adaptive, *engine::ads::AdPlatform::of(*world));
  EXPECT_EQ(log.count("requesting width: " + std::to_string(int(engine::ui::safe_area(*world).width))), 1);
  EXPECT_EQ(size.width, int(engine::ui::safe_area(*world).width));
}

TEST(AdsSettingsFile, the_shipped_file_reads_clean_and_a_broken_one_names_each_fault) {
  std::vector<std::string> faults;
  const AdsSettings shipped = ReadAdsSettings(SEAWICK_CONTENT_DIR, faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_TRUE(IsAdUnitId(shipped.adMobRewarded));
  CheckAdsContent(SEAWICK_CONTENT_DIR, faults);
  EXPECT_TRUE(faults.empty()) << faults.front();

  struct Case {
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {"{not json", "settings/ads.json: $: "},
      {R"({"networks": {"adMob": {"fillRate": 1.5}}})", "settings/ads.json: $.networks.adMob.fillRate"},
      {R"({"ids": {"adMobBanner": "ca-app-pub-123/456"}})",
       "settings/ads.json: $.ids.adMobBanner: expected an ad unit id"},
      {R"({"ids": {"testDeviceId": "12345"}})", "settings/ads.json: $.ids.testDeviceId: expected a 15-digit"},
      {R"({"bannerPosition": "Left"})", "settings/ads.json: $.bannerPosition"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(dir / "settings");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // settings are read.
    std::ofstream(dir / "settings" / "ads.json") << c.text;
    std::vector<std::string> found;
    const AdsSettings read = ReadAdsSettings(dir.path(), found);
    bool named = false;
    // Searches the whole list for the expected words, so the fault may stand anywhere in it and
    // carry more detail.
    for (const auto& f : found) named = named || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << c.text << " gave " << (found.empty() ? "no fault" : found.front());
    EXPECT_EQ(read.adMob.fill_rate, engine::ads::NetworkSettings{}.fill_rate);  // defaults kept
  }
}

// Goes through InstallAdvertising, which reads the content folder, where the fixture's Start hands
// over settings made in code. The folder has no creatives file either, so both problems are logged
// and the networks still come up.
TEST_F(AdsTest, a_broken_settings_file_still_starts_the_networks_with_defaults) {
  TempDir content;
  std::filesystem::create_directories(content / "settings");
  std::ofstream(content / "settings" / "ads.json") << "[1, 2";
  // Replaces the fixture's paths, and has to come before the install that reads them.
  world->emplace_service<engine::AppPaths>(engine::AppPaths{content.path(), "/nonexistent"});
  InstallAdvertising(*world, 1280, 720);
  StartAdvertising(*world);
  Run(0.1);
  EXPECT_TRUE(log.contains("settings/ads.json: $"));
  EXPECT_TRUE(log.contains("ads/creatives.json"));
  EXPECT_NE(engine::ads::DisplayNetwork::of(*world), nullptr);
  EXPECT_TRUE(AdMob_Seawick::Instance);
}

// Adds the quit panel to the advert world. Start has to run before BuildQuitPanel, which sets an
// opener on the installed platform; that opener records the target in opened instead of opening a
// panel.
class NativePanelTest : public AdsTest {
 protected:
  engine::Object* panel = nullptr;
  Native_AdsController* controller = nullptr;
  std::string opened;

  // The menu's quit panel from its layout, hidden as the menu builds it.
  void BuildQuitPanel() {
    engine::Object& canvas = engine::ui::make_canvas(*world, "Canvas");
    panel = &engine::ui::make_panel(canvas, "quitPanel", {});
    // Hidden before the controller is bound, so the controller stays at FirstCall until a test
    // opens the panel.
    panel->set_active(false);
    std::vector<std::string> faults;
    auto text = engine::data::read_text_file(std::filesystem::path(SEAWICK_CONTENT_DIR) / "ui/menu/quit_panel.json",
                                             1 << 20);
    ASSERT_TRUE(text);
    ASSERT_TRUE(engine::ui::load_layout(*panel, *text, "quit_panel.json", faults));
    controller = &BindNativeAdPanel(*panel);
    engine::ads::AdPlatform::of(*world)->set_opener([this](const engine::ads::Creative& c) { opened = c.opens; });
  }
  // Looks at the whole hierarchy, so a closed quit panel also counts as no advert shown.
  bool NativeShown() const { return panel->find_child("nativePanel")->active_in_hierarchy(); }
};

// The status goes from FirstCall to Progress inside set_active, with no frame run, and to Loaded
// once the 0.5 s load is over. The native part stays hidden until then, so an old advert is not
// seen while the next one loads.
TEST_F(NativePanelTest, shows_a_fresh_advert_each_time_its_panel_opens_and_its_button_opens_the_advertised_panel) {
  Start(Network(1), Network(1));
  BuildQuitPanel();
  EXPECT_EQ(controller->adStatus, AdStatus::FirstCall);
  panel->set_active(true);
  EXPECT_EQ(controller->adStatus, AdStatus::Progress);
  EXPECT_FALSE(NativeShown());
  Run(0.6);
  EXPECT_EQ(controller->adStatus, AdStatus::Loaded);
  ASSERT_TRUE(NativeShown());
  EXPECT_EQ(controller->headline->text, "Free coins");
  EXPECT_EQ(controller->mainBodyText->text, "Watch videos");
  EXPECT_EQ(controller->text_btn->text, "Open the store");
  // A native request names no test device.
  EXPECT_TRUE(engine::ads::DisplayNetwork::of(*world)->requests().back().test_devices.empty());
  Button("nativeAdCallToAction")->click();
  EXPECT_EQ(opened, "btnOpenStore");

  panel->set_active(false);
  panel->set_active(true);
  EXPECT_EQ(controller->adStatus, AdStatus::Progress);
  EXPECT_FALSE(NativeShown());
  // Opened again while the request is on its way: it waits for that one.
  panel->set_active(false);
  panel->set_active(true);
  Run(0.6);
  EXPECT_TRUE(NativeShown());
  // Three requests come from start-up and two from the panel: the first opening and the second.
  // The third opening found a request in progress and added none.
  EXPECT_EQ(engine::ads::DisplayNetwork::of(*world)->requests().size(), 3u + 2u);
}

// Failed is not final: with a fill rate of 0 the request ends without an advert, and opening the
// panel again starts a new one.
TEST_F(NativePanelTest, an_unfilled_request_fails_and_the_next_opening_asks_again) {
  Start(Network(0), Network(0));
  BuildQuitPanel();
  panel->set_active(true);
  Run(0.6);
  EXPECT_EQ(controller->adStatus, AdStatus::Failed);
  EXPECT_FALSE(NativeShown());
  panel->set_active(false);
  panel->set_active(true);
  EXPECT_EQ(controller->adStatus, AdStatus::Progress);
}

// The delay does not run while the panel is hidden, as the first second shows. Once visible, the
// panel outlives 0.25 s and is gone by 0.35 s with the time scale at 0, so the delay is measured
// in unscaled time.
TEST_F(AdsTest, a_loading_panel_removes_itself_shortly_after_it_appears_even_while_an_advert_pauses_the_game) {
  engine::Object& loading = world->create("AdsLoadPannel");
  loading.set_active(false);
  loading.add_component<DestroyAdsLoadPannel>();
  engine::Handle<engine::Object> handle(&loading);
  Run(1.0);
  EXPECT_TRUE(handle);
  loading.set_active(true);
  world->set_time_scale(0.0f);
  Run(0.25);
  EXPECT_TRUE(handle);
  Run(0.1);
  EXPECT_FALSE(handle);
}

}  // namespace
