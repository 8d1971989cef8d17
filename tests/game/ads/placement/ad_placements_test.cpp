// The placements in the real menu and battle scenes, built from the shipped content.
#include "game/ads/placement/ad_placements.hpp"

#include <gtest/gtest.h>

#include "game/ads/placement/ad_priorities.hpp"
#include "game/ads/placement/adscaller_seawick.hpp"
#include "game/ads/placement/check_internet_ping_seawick.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "tests/game/ads/placement/ad_break_fakes.hpp"
#include "tests/game/battle/battle_fixture.hpp"
#include "tests/game/menu/menu_scene_fixture.hpp"

namespace {
using Calls = std::vector<std::string>;
using Location = Adscaller_Seawick::AdLocation;

// Runs the menu and battle scenes against fake advert services and checks which panels carry a
// placement, when a break shows and in what order the networks are asked. The fixtures install the
// fakes, the tests click through panels and step frames, and the recorded calls tell what the
// breaks did. The last test needs no scene: it hands the placement checker a small faulty file. An
// empty placement result means either that the panel is missing or that it has no caller on it.
std::optional<Location> PlacementOn(engine::World& world, std::string_view path) {
  engine::Object* panel = world.find_path(path);
  auto* caller = panel ? panel->get_component<Adscaller_Seawick>() : nullptr;
  return caller ? std::optional(caller->adLocation) : std::nullopt;
}

class MenuPlacements : public MenuSceneTest {
 protected:
  void InstallServices() override {
    // The fakes are held by reference and cannot be reassigned, so emplace drops the old set and
    // binds a new one to the current world.
    fakes.emplace(InstallAdBreakFakes(*world));
    // Only AdMob has an advert; the video network keeps its default of not ready.
    fakes->breaks.interstitialReady = true;
  }
  std::optional<AdBreakFakes> fakes;
};

TEST_F(MenuPlacements, the_menu_is_silent_when_it_opens_and_shows_at_the_boat_selection_and_back_at_the_menu) {
  EXPECT_EQ(PlacementOn(*world, "Canvas/mainPanel"), Location::MainMenu);
  EXPECT_EQ(PlacementOn(*world, "Canvas/vehicleSelectionPanel"), Location::Selection);
  EXPECT_EQ(PlacementOn(*world, "Canvas/levelSelectionPannel"), Location::Selection);
  EXPECT_EQ(PlacementOn(*world, "Canvas/storePanel"), std::nullopt);
  ASSERT_TRUE(CheckInternetPing_Seawick::_instance);
  EXPECT_EQ(AdPriorities::adsCount, 1);
  EXPECT_EQ(fakes->breaks.calls, Calls{});

  ASSERT_TRUE(click("Canvas/policyPanel/btnAcceptPolicy"));
  ASSERT_TRUE(click("Canvas/mainPanel/btnPlay"));
  Frames(2);
  ASSERT_TRUE(shown("Canvas/vehicleSelectionPanel"));
  // One question and one showing: AdMob is ready, so the video network is never asked.
  EXPECT_EQ(fakes->breaks.calls, (Calls{"admob?", "admob!"}));
  EXPECT_EQ(AdPriorities::adsCount, 2);

  ASSERT_TRUE(click("Canvas/vehicleSelectionPanel/btnBack"));
  Frames(2);
  ASSERT_TRUE(shown("Canvas/mainPanel"));
  // The calls were not cleared, so the count is the selection's showing plus the one on returning
  // to the menu.
  EXPECT_EQ(fakes->breaks.shown(), 2) << "the menu's second break of the run shows";
}

// A ping that never answers: each break times out after a second and falls back to AdMob.
class MenuPlacementsSlowPing : public MenuPlacements {
 protected:
  // The base must run first, because it fills the optional that the next line reaches into.
  void InstallServices() override {
    MenuPlacements::InstallServices();
    fakes->pings.finishes = false;
  }
};

TEST_F(MenuPlacementsSlowPing, no_advert_shows_before_the_policy_is_accepted_nor_over_a_panel_opened_since) {
  // First launch: the timed-out break finds the privacy policy still unanswered.
  ASSERT_TRUE(shown("Canvas/policyPanel"));
  // Three seconds outlast the one-second time-out, so the break has been decided by the time the
  // count is read.
  Seconds(3);
  EXPECT_EQ(fakes->breaks.shown(), 0);
  ASSERT_TRUE(shown("Canvas/policyPanel"));
  ASSERT_TRUE(click("Canvas/policyPanel/btnAcceptPolicy"));

  // The next launch: the store opened while the ping waits; the break belongs to the main panel.
  StartRun();
  // No policy click is needed here: the acceptance given in the first launch is kept across
  // StartRun.
  ASSERT_TRUE(click("Canvas/mainPanel/btnOpenStore"));
  Seconds(3);
  EXPECT_TRUE(shown("Canvas/storePanel"));
  EXPECT_EQ(fakes->breaks.shown(), 0);

  // The daily prize that opens on its own at launch is a panel over the main one too; with it
  // closed again before the time-out, the break still shows its fallback on the main panel.
  StartRun();
  ASSERT_TRUE(shown("Canvas/dailyPrizePanel"));
  ASSERT_TRUE(click("Canvas/dailyPrizePanel/frame/btnCloseDailyPrize"));
  Seconds(3);
  EXPECT_EQ(fakes->breaks.shown(), 1);
}

TEST_F(MenuPlacements, the_players_switch_in_the_settings_turns_the_breaks_off_for_good) {
  ASSERT_TRUE(click("Canvas/policyPanel/btnAcceptPolicy"));
  ASSERT_TRUE(click("Canvas/mainPanel/btnOpenSettings"));
  Frames(1);
  EXPECT_EQ(text("Canvas/settingsPanel/btnSetInterstitials/label"), "Adverts between screens: On");
  ASSERT_TRUE(click("Canvas/settingsPanel/btnSetInterstitials"));
  EXPECT_EQ(text("Canvas/settingsPanel/btnSetInterstitials/label"), "Adverts between screens: Off");
  // The stored value is the reverse of the label: 1 means the breaks are off, 0 that they are on.
  EXPECT_EQ(prefs().get_int("InterstitialsOff"), 1);
  ASSERT_TRUE(click("Canvas/settingsPanel/btnCloseSettings"));

  StartRun();  // the next launch
  ASSERT_TRUE(click("Canvas/mainPanel/btnPlay"));
  Frames(2);
  ASSERT_TRUE(shown("Canvas/vehicleSelectionPanel"));
  EXPECT_EQ(fakes->breaks.calls, Calls{});
  // Not even a ping is made, so the switch stops a break before it tests the network, not just
  // before it shows.
  EXPECT_EQ(fakes->pings.made, 0);

  ASSERT_TRUE(click("Canvas/vehicleSelectionPanel/btnBack"));
  ASSERT_TRUE(click("Canvas/mainPanel/btnOpenSettings"));
  Frames(1);
  EXPECT_EQ(text("Canvas/settingsPanel/btnSetInterstitials/label"), "Adverts between screens: Off");
  ASSERT_TRUE(click("Canvas/settingsPanel/btnSetInterstitials"));
  EXPECT_EQ(prefs().get_int("InterstitialsOff"), 0);
}

class BattlePlacements : public BattleFixture {
 protected:
  // The order matters: the base provides the world, and the fakes and preferences must be in place
  // before the scene loads. The policy is marked as accepted because no advert shows before that.
  void SetUp() override {
    BattleFixture::SetUp();
    fakes.emplace(InstallAdBreakFakes(*world));
    prefs().set_int("Mode", 2);
    prefs().set_int("PrivacyPolicy", 1);
    RegisterBattleScenes(*world);
    // An empty scene under the menu's name lets a load of it succeed without building the real
    // menu.
    world->register_scene("Menu", [](engine::World&) {});
    ASSERT_TRUE(world->load_scene("FreeMode"));
    Frames(0.1);
    // Clicks through the briefing until its button is gone or hidden; the limit of ten keeps a
    // briefing that never closes from hanging the test.
    for (int i = 0; i < 10; ++i) {
      engine::Object* next = world->find_path("Canvas/briefingPanel/btnNextObjective");
      if (!next || !next->active_in_hierarchy()) break;
      next->get_component<engine::ui::Button>()->click();
    }
  }
  // Takes seconds, not a frame count, and rounds to the nearest frame: 0.1 gives 6 steps and 0.2
  // gives 12.
  void Frames(double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world->step(1.0 / 60.0);
  }
  // The name must match exactly one active object. A failed assertion leaves only this helper, so
  // the calling test carries on after it.
  void Click(std::string_view name) {
    auto named = world->find_active_named(name);
    ASSERT_EQ(named.size(), 1u) << name;
    ASSERT_TRUE(named.front()->get_component<engine::ui::Button>()->click()) << name;
  }
  std::optional<AdBreakFakes> fakes;
};

TEST_F(BattlePlacements, the_pause_prefers_the_video_network_and_a_lost_battle_walks_the_chain) {
  EXPECT_EQ(PlacementOn(*world, "Canvas/pausePanel"), Location::Pause);
  EXPECT_EQ(PlacementOn(*world, "Canvas/gameOverPanel"), Location::GameEnd);
  EXPECT_EQ(PlacementOn(*world, "Canvas/gameSuccessPanel"), Location::GameEnd);
  fakes->breaks.interstitialReady = fakes->breaks.videoReady = true;
  Click("btnPause");
  Frames(0.2);
  // Both networks are ready, so the missing AdMob question shows that the pause tries video first.
  EXPECT_EQ(fakes->breaks.calls, (Calls{"video?", "video!"}));
  Click("btnResume");

  fakes->breaks.calls.clear();
  fakes->breaks.interstitialReady = fakes->breaks.videoReady = false;
  GlobalConstant::isGameOver = true;
  // Steps until the defeat panel opens, for at most 1800 frames or 30 simulated seconds.
  for (int i = 0; i < 30 * 60 && !world->find_path("Canvas/gameOverPanel")->active_self(); ++i) world->step(1.0 / 60.0);
  // The loading strip comes with the defeat panel and goes a moment later.
  EXPECT_NE(world->find_path("Canvas/gameOverPanel/adLoadingPanel"), nullptr);
  Frames(0.2);
  // With neither network ready, each question is refused and the chain runs to its end: four
  // questions and no call ending in an exclamation mark.
  EXPECT_EQ(fakes->breaks.calls, (Calls{"admob?", "admob?", "video?", "admob?"}));
  EXPECT_EQ(prefs().get_int("AdsShow"), 1);
  Frames(0.2);
  EXPECT_EQ(world->find_path("Canvas/gameOverPanel/adLoadingPanel"), nullptr);
  // The success panel never opened, so its strip is still there; only the panel that was shown
  // loses its own.
  EXPECT_NE(world->find_path("Canvas/gameSuccessPanel/adLoadingPanel"), nullptr);
}

TEST(AdPlacementsFile, faulty_entries_are_named_and_skipped) {
  TempDir content;
  std::filesystem::create_directories(content.path() / "ui");
  // The first entry is valid, the second names a panel that does not exist and the third a
  // location that is not accepted, hence two faults below.
  std::ofstream(content.path() / kAdPlacementsFile) << R"({"Menu": [
      {"panel": "mainPanel", "adLocation": "MainMenu"},
      {"panel": "nowhere", "adLocation": "Selection"},
      {"panel": "mainPanel", "adLocation": "Interval"}]})";
  engine::World world;
  // Both paths point at the temporary folder, so the checker reads the file written above instead
  // of the shipped one.
  world.emplace_service<engine::AppPaths>(engine::AppPaths{content.path(), content.path()});
  engine::Object& canvas = world.create("Canvas");
  world.create("mainPanel", &canvas);
  std::vector<std::string> faults;
  CheckAdPlacements(canvas, "Menu", faults);
  EXPECT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults.at(0), "ui/ad_placements.json: $.Menu[1].panel: no panel \"nowhere\" under the canvas");
  EXPECT_NE(faults.at(1).find("$.Menu[2].adLocation"), std::string::npos) << faults.at(1);
  // Emptied so that the next comparison sees only the faults of the second check, where a scene
  // absent from the file is itself one fault.
  faults.clear();
  CheckAdPlacements(canvas, "Battle", faults);
  EXPECT_EQ(faults, std::vector<std::string>{"ui/ad_placements.json: $.Battle: missing field"});
}

}  // namespace
