// The menu scene's start, panel flow, mode choice, click rule and daily prizes.
#include <limits>

#include "engine/audio/audio.hpp"
#include "game/menu/main_menu.hpp"
#include "game/menu/menu_operations.hpp"
#include "tests/game/menu/menu_fixture.hpp"

namespace {

using MainMenuTest = MenuFixture;

// Starts on an empty data folder, so what is read here was written by the menu itself. The second
// half starts the program anew on the same folder to show that the acceptance was stored.
TEST_F(MainMenuTest, first_launch_shows_the_policy_writes_the_defaults_and_locks_cash_mode) {
  // Must exist before the menu loads, since the messages it is checked for would be logged while
  // the scene is built.
  engine::LogCapture log;
  LoadMenu();
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("ui/menu/"), std::string::npos) << line;
  EXPECT_TRUE(Shown("policyPanel"));
  EXPECT_TRUE(Shown("mainPanel"));
  // With -1 as the default, the check fails if the key was never written. For Controls this
  // matters most, as its expected value is 0.
  EXPECT_EQ(prefs().get_int("Sound", -1), 1);
  EXPECT_EQ(prefs().get_int("Controls", -1), 0);
  EXPECT_EQ(Text("mainPanel/coinsText"), "0");
  // The fixture adds the audio service only if the dummy driver opens, so this test relies on that
  // having worked.
  EXPECT_EQ(world->service<engine::audio::Audio>()->listener_volume(), 1.0f);
  auto* cash = Find("modePanel/btnSelectMode3")->get_component<engine::ui::Button>();
  EXPECT_FALSE(cash->interactable);
  EXPECT_TRUE(Find("modePanel/btnSelectMode3/lock")->active_self());

  ASSERT_TRUE(Click("policyPanel/btnAcceptPolicy"));
  EXPECT_FALSE(Shown("policyPanel"));
  OpenWorld();
  LoadMenu();
  EXPECT_FALSE(Shown("policyPanel")) << "accepted once, never asked again";
}

// Quitting is only a request recorded in AppControl, so the test can go on and start a second run.
// The policy shows again there, because declining does not count as an answer.
TEST_F(MainMenuTest, declining_the_policy_quits_and_asks_again_next_time) {
  LoadMenu();
  ASSERT_TRUE(Click("policyPanel/btnDeclinePolicy"));
  EXPECT_TRUE(world->service<engine::AppControl>()->quit_requested());
  OpenWorld();
  LoadMenu();
  EXPECT_TRUE(Shown("policyPanel"));
}

// Click succeeds only on a button that is shown and interactable, so each asserted click also
// proves that its panel is open. The steps depend on one another, which is why a failed click ends
// the test.
TEST_F(MainMenuTest, a_newcomer_walks_from_play_through_the_boat_and_mode_panels_to_the_levels_and_back) {
  LoadMenu();
  ASSERT_TRUE(Click("policyPanel/btnAcceptPolicy"));
  ASSERT_TRUE(Click("mainPanel/btnPlay"));
  EXPECT_FALSE(Shown("mainPanel"));
  EXPECT_TRUE(Shown("vehicleSelectionPanel"));
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnContinue"));
  EXPECT_TRUE(Shown("modePanel"));
  ASSERT_TRUE(Click("modePanel/btnBackFromModeSelection"));
  EXPECT_TRUE(Shown("vehicleSelectionPanel"));
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnContinue"));
  ASSERT_TRUE(Click("modePanel/btnSelectMode1"));
  EXPECT_TRUE(Shown("levelSelectionPannel"));
  ASSERT_TRUE(Click("levelSelectionPannel/btnBack"));
  EXPECT_TRUE(Shown("modePanel"));
  EXPECT_FALSE(Shown("levelSelectionPannel"));

  // Settings and the quit question open over the panel and close back to it.
  ASSERT_TRUE(Click("modePanel/btnBackFromModeSelection"));
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnBack"));
  ASSERT_TRUE(Click("mainPanel/btnOpenSettings"));
  EXPECT_TRUE(Shown("settingsPanel"));
  ASSERT_TRUE(Click("settingsPanel/btnCloseSettings"));
  ASSERT_TRUE(Click("mainPanel/btnQuit"));
  ASSERT_TRUE(Click("quitPanel/btnQuitNo"));
  EXPECT_FALSE(Shown("quitPanel"));
  EXPECT_TRUE(Shown("mainPanel"));
  EXPECT_FALSE(world->service<engine::AppControl>()->quit_requested());
}

TEST_F(MainMenuTest, the_more_games_button_keeps_to_its_corner_and_its_list_closes) {
  LoadMenu();
  ASSERT_TRUE(Click("policyPanel/btnAcceptPolicy"));
  engine::Object* opener = Find("mainPanel/moreAppsBtnSlot/moreAppsBtn");
  ASSERT_NE(opener, nullptr);
  opener->set_active(true);  // as a descriptor with apps shows it
  const auto button = engine::ui::compute_rect(*opener);
  // Strict comparisons mean that rectangles which only touch do not overlap: a button ending at x
  // = 100 is clear of one starting at 100.
  const auto overlap = [](const engine::ui::ScreenRect& a, const engine::ui::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  for (const char* other : {"btnPlay", "btnOpenStore", "btnOpenSettings", "btnOpenAchievements", "btnRateUs",
                            "btnMoreGame", "btnQuit", "selfCrossPromoPanelSlot", "gameLink2PanelSlot",
                            "gameLink3PanelSlot", "iconLinkPanelSlot", "nativeAdsPanelSlot"})
    EXPECT_FALSE(overlap(button, engine::ui::compute_rect(*Find(std::string("mainPanel/") + other)))) << other;
  ASSERT_TRUE(Click("mainPanel/moreAppsBtnSlot/moreAppsBtn"));
  // The list sits in a different slot from its opener, so its path is kept once for the shown
  // checks and the close button.
  const char* list = "mainPanel/moreAppsPanelSlot/moreAppsPanel/moreAppsList";
  EXPECT_TRUE(Shown(list));
  ASSERT_TRUE(Click(std::string(list) + "/btnCloseMoreApps"));
  EXPECT_FALSE(Shown(list));
}

TEST_F(MainMenuTest, the_store_and_achievements_close_buttons_sit_inside_their_frames_clear_of_the_coins) {
  LoadMenu();
  // Neither panel is opened: the rectangles are computed from the layout while the panels are
  // hidden. Y grows downwards, so the 8-unit margin at the top is added to the frame's y.
  for (const char* close : {"storePanel/frame/btnCloseStore", "achievementsPanel/frame/btnCloseAchievements"}) {
    const auto button = engine::ui::compute_rect(*Find(close));
    const auto frame = engine::ui::compute_rect(*Find(close)->parent());
    EXPECT_GE(button.x, frame.x) << close;
    EXPECT_GE(button.y, frame.y + 8.0f) << close << " sticks out past the top";
    EXPECT_LE(button.x + button.width, frame.x + frame.width - 8.0f) << close << " sticks out past the side";
  }
  const auto coins = engine::ui::compute_rect(*Find("storePanel/frame/coinsText"));
  // The coin label has to end at or before the left edge of the close button, so the two never
  // share horizontal space.
  EXPECT_LE(coins.x + coins.width, engine::ui::compute_rect(*Find("storePanel/frame/btnCloseStore")).x);
}

TEST_F(MainMenuTest, select_mode_stores_the_mode_and_opens_its_levels_or_its_battle) {
  struct Case {
    int mode;
    const char* scene;  // loaded at once, or nullptr
    bool levels;
  };
  // Mode 7 stands for a number without a scene or levels: it is stored and the mode panel closes,
  // but nothing else opens.
  for (const Case& c : {Case{0, nullptr, true}, Case{1, nullptr, true}, Case{2, "FreeMode", false},
                        Case{3, "CashMode", false}, Case{7, nullptr, false}}) {
    SCOPED_TRACE(c.mode);
    // The previous case may have ended in a battle scene, so each one starts from a newly loaded
    // menu.
    LoadMenu();
    MainMenu::Instance->modePanel->set_active(true);
    // Called directly and not through a button, because the cash mode button is locked in a new
    // store and would refuse the click.
    MainMenu::Instance->SelectMode(c.mode);
    EXPECT_EQ(prefs().get_int("Mode", -1), c.mode);
    EXPECT_FALSE(Shown("modePanel"));
    EXPECT_EQ(Shown("levelSelectionPannel"), c.levels);
    if (c.scene) {
      EXPECT_TRUE(ReachesScene(c.scene));
    } else {
      Frames(30);
      EXPECT_EQ(world->scene_name(), "Menu");
    }
  }
}

TEST_F(MainMenuTest, the_next_level_request_opens_the_level_selection_exactly_once) {
  prefs().set_int("Mode", 0);
  // A process-wide flag that the menu clears when it acts on it. If it stayed set, the second load
  // below would open the level selection again instead of the main panel.
  GlobalConstant::isNextLevelCome = true;
  LoadMenu();
  EXPECT_FALSE(GlobalConstant::isNextLevelCome);
  EXPECT_TRUE(Shown("levelSelectionPannel"));
  EXPECT_FALSE(Shown("mainPanel"));
  LoadMenu();
  EXPECT_TRUE(Shown("mainPanel"));
  EXPECT_FALSE(Shown("levelSelectionPannel"));
}

TEST_F(MainMenuTest, every_operation_clicks_after_its_effect_except_quit_and_the_policy) {
  LoadMenu();
  // Taken after loading, so only clicks made by the steps below are counted. The fixture returns
  // -1 when there is no sound manager.
  const int before = Clicks();
  ASSERT_TRUE(Click("mainPanel/btnOpenSettings"));
  ASSERT_TRUE(Click("settingsPanel/btnCloseSettings"));
  EXPECT_EQ(Clicks(), before + 2) << "quick presses each play their own click";
  EXPECT_EQ(SoundManager::instance->lastOneShot, "button_click");
  // Opening the quit question, answering no and accepting the policy add nothing, so the count
  // must still be before + 2 at the end.
  ASSERT_TRUE(Click("mainPanel/btnQuit"));
  ASSERT_TRUE(Click("quitPanel/btnQuitNo"));
  ASSERT_TRUE(Click("policyPanel/btnAcceptPolicy"));
  EXPECT_EQ(Clicks(), before + 2);
}

TEST_F(MainMenuTest, coin_labels_follow_the_stored_total_changed_by_a_panel_over_them) {
  LoadMenu();
  ASSERT_TRUE(Click("mainPanel/btnPlay"));
  // Written straight to the store without telling the menu, so the labels must notice the new
  // total by themselves within one frame. The main panel is hidden at this point, but its label
  // has to follow as well.
  prefs().set_int("Coins", 750);  // a purchase in the store opened over both
  Frames(1);
  EXPECT_EQ(Text("mainPanel/coinsText"), "750");
  EXPECT_EQ(Text("vehicleSelectionPanel/coinsText"), "750");
}

// Checks the pointer and also the number of components, since a later load could keep the first
// instance and still leave a duplicate in the world.
TEST_F(MainMenuTest, one_sound_manager_serves_every_scene_load) {
  LoadMenu();
  SoundManager* first = SoundManager::instance.get();
  LoadMenu();
  LoadMenu();
  EXPECT_EQ(SoundManager::instance.get(), first);
  EXPECT_EQ(world->find_components<SoundManager>().size(), 1u);
}

TEST_F(MainMenuTest, daily_prizes_grant_their_day_and_coin_prizes_add_to_the_stored_total) {
  LoadMenu();
  MainMenu& menu = *MainMenu::Instance;
  // If the prize were added to the total read at load, the result would be 1000; adding to the
  // stored 10 gives 1010.
  prefs().set_int("Coins", 10);  // changed elsewhere since the menu read it
  menu.OnClaimPrizeDailyRewards(1);
  EXPECT_EQ(prefs().get_int("Coins"), 1010);
  EXPECT_EQ(Text("mainPanel/coinsText"), "1010");
  menu.OnClaimPrizeDailyRewards(2);
  EXPECT_EQ(prefs().get_int("Vehicle6"), 1);
  EXPECT_EQ(Text("mainPanel/coinsText"), "1010");
  menu.OnClaimPrizeDailyRewards(3);
  // Days 3 and 5 together add 5000 + 20000, which takes 1010 to 26010.
  menu.OnClaimPrizeDailyRewards(5);
  EXPECT_EQ(prefs().get_int("Coins"), 26010);
  menu.OnClaimPrizeDailyRewards(4);
  EXPECT_EQ(prefs().get_int("CoinsMode"), 1);
  // The mode panel was built with the lock on, so the prize has to update the existing button
  // without a reload.
  EXPECT_TRUE(Find("modePanel/btnSelectMode3")->get_component<engine::ui::Button>()->interactable);
  EXPECT_FALSE(Find("modePanel/btnSelectMode3/lock")->active_self());
  menu.OnClaimPrizeDailyRewards(6);
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(prefs().get_int("Vehicle" + std::to_string(i)), 1) << i;
  // Days outside 1 to 7 must grant nothing. The unchanged 26010 also shows that days 4 and 6 pay
  // no coins.
  for (int day : {0, 8, -1}) menu.OnClaimPrizeDailyRewards(day);
  EXPECT_EQ(prefs().get_int("Coins"), 26010);
}

TEST_F(MainMenuTest, a_coin_prize_on_a_total_near_the_limit_stays_at_the_limit) {
  // Day 7 pays 50000 but only 100 fit below the 32-bit limit, so the total has to stop there and
  // not wrap to a negative number.
  prefs().set_int("Coins", std::numeric_limits<int32_t>::max() - 100);
  LoadMenu();
  MainMenu::Instance->OnClaimPrizeDailyRewards(7);
  EXPECT_EQ(prefs().get_int("Coins"), std::numeric_limits<int32_t>::max());
}

TEST_F(MainMenuTest, the_seventh_prize_opens_every_level_in_the_open_level_selection) {
  prefs().set_int("Mode", 1);
  GlobalConstant::isNextLevelCome = true;
  LoadMenu();
  // With nothing unlocked yet, level 1 starts out locked in time attack, which gives the later
  // checks something to change.
  EXPECT_FALSE(Find("levelSelectionPannel/levelScroll/Content/btnSelectLevel1")
                   ->get_component<engine::ui::Button>()
                   ->interactable);
  MainMenu::Instance->OnClaimPrizeDailyRewards(7);
  EXPECT_EQ(prefs().get_int("LevelsUnlocked"), 24);
  EXPECT_EQ(prefs().get_int("LevelsUnlockedCareer"), 13);
  EXPECT_EQ(prefs().get_int("LevelsUnlockedTime"), 14);
  // No frame runs between the prize and this check, so the open panel must be refreshed within the
  // call itself.
  EXPECT_TRUE(Find("levelSelectionPannel/levelScroll/Content/btnSelectLevel1")
                  ->get_component<engine::ui::Button>()
                  ->interactable);
  EXPECT_FALSE(Find("levelSelectionPannel/levelScroll/Content/btnSelectLevel1/lock")->active_self());
}

// Of the seven names only two match. "btnSelectMode12" must pass 12 and not 1, while SelectMode
// without a number, Play with one, a name lacking the "btn" prefix and the longer "btnPlayer" find
// no action.
TEST(MenuOperations, button_names_carry_the_operation_and_its_whole_number) {
  std::vector<std::string> calls;
  // An entry holds a name, an action without a number and an action with one. The empty one of the
  // two marks the form that the operation does not accept.
  MenuOperations table = {{"Play", [&] { calls.push_back("Play"); }, {}},
                          {"SelectMode", {}, [&](int32_t i) { calls.push_back("SelectMode " + std::to_string(i)); }}};
  for (const char* name :
       {"btnPlay", "btnSelectMode12", "btnSelectMode", "btnSelectModeX", "btnPlay2", "Play", "btnPlayer"})
    if (auto action = FindButtonAction(name, {&table})) (*action)();
  EXPECT_EQ(calls, (std::vector<std::string>{"Play", "SelectMode 12"}));
}

}  // namespace
