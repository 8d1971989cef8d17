// The level strip: page aim, locks, labels, the achievements it unlocks and the start.
#include "game/menu/level_selection.hpp"
#include "tests/game/menu/menu_fixture.hpp"

namespace {

// Opens the level selection at a chosen mode and stored progress, then checks the strip's page,
// the locks, the labels and what starting a battle loads. Open writes the preferences first and
// then loads the menu with the next-level request set, which leads straight to this panel. Levels
// count from 0 in code and preferences, while the label shows one more. Level and Locked look
// buttons up by that index and need the button to exist. Each Open loads the scene again, so the
// panel reference should be taken from the latest call.
class LevelSelectionTest : public MenuFixture {
 protected:
  // Opens the level selection of `mode` with `progress` as that mode's furthest level.
  LevelSelection& Open(int mode, int progress) {
    prefs().set_int("Mode", mode);
    prefs().set_int(mode == 0 ? "LevelsUnlockedCareer" : "LevelsUnlockedTime", progress);
    GlobalConstant::isNextLevelCome = true;
    LoadMenu();
    return *LevelSelection::Insatnce;
  }
  engine::ui::Button& Level(int k) {
    return *Find("levelSelectionPannel/levelScroll/Content/btnSelectLevel" + std::to_string(k))
                ->get_component<engine::ui::Button>();
  }
  bool Locked(int k) {
    return Find("levelSelectionPannel/levelScroll/Content/btnSelectLevel" + std::to_string(k) + "/lock")->active_self();
  }
};

TEST_F(LevelSelectionTest, the_strip_aims_at_the_page_of_the_furthest_open_level) {
  // One page per progress value, and the order is not monotonic: progress 4 aims at page 1 but
  // progress 5 at page 0. For progress 7 the page is 2, so countToSet is 3 and the slider value is
  // 2 / 4 = 0.5.
  const int aims[15] = {0, 0, 0, 0, 1, 0, 1, 2, 2, 1, 2, 2, 3, 2, 3};
  for (int progress = 0; progress <= 14; ++progress) {
    SCOPED_TRACE(progress);
    LevelSelection& levels = Open(1, progress);
    EXPECT_EQ(levels.countToSet, aims[progress] + 1);
    EXPECT_FLOAT_EQ(levels.incrementSliderValue, aims[progress] / 4.0f);
    EXPECT_EQ(GlobalConstant::selectedLevel, progress);
    // The default of -1 tells a missing key from a stored level 0.
    EXPECT_EQ(prefs().get_int("CurrentLevel", -1), progress);
    // Once the strip has glided there, the furthest open level's button is in full view.
    Frames(90);
    const auto view = engine::ui::compute_rect(*Find("levelSelectionPannel/levelScroll"));
    const auto button = engine::ui::compute_rect(Level(progress).object());
    EXPECT_GE(button.x, view.x - 0.5f);
    EXPECT_LE(button.x + button.width, view.x + view.width + 0.5f);
  }
}

TEST_F(LevelSelectionTest, the_level_buttons_stand_apart) {
  Open(0, 0);
  // The bound on k comes first because Level dereferences its lookup, and index 14 is the last one
  // used here. The loop ends at the first hidden button, which has no visible gap to measure.
  for (int k = 0; k + 1 < 15 && Level(k + 1).object().active_self(); ++k) {
    const auto left = engine::ui::compute_rect(Level(k).object());
    const auto right = engine::ui::compute_rect(Level(k + 1).object());
    EXPECT_GE(right.x - (left.x + left.width), 16.0f) << "buttons " << k << " and " << k + 1 << " read as one bar";
  }
}

TEST_F(LevelSelectionTest, levels_up_to_the_progress_are_open_and_the_rest_locked) {
  Open(1, 1);
  EXPECT_TRUE(Level(0).interactable);
  EXPECT_TRUE(Level(1).interactable);
  EXPECT_FALSE(Locked(1));
  EXPECT_FALSE(Level(2).interactable);
  EXPECT_TRUE(Locked(2));
  EXPECT_FALSE(Level(2).click());
}

TEST_F(LevelSelectionTest, opening_shows_the_progress_level_of_the_current_mode) {
  Open(1, 1);
  EXPECT_EQ(Text("levelSelectionPannel/levelnum"), "2");
  const std::string objective = Text("levelSelectionPannel/levelObjective");
  EXPECT_NE(objective.find('\n'), std::string::npos);
  Open(0, 0);
  EXPECT_EQ(Text("levelSelectionPannel/levelnum"), "1");
  EXPECT_NE(Text("levelSelectionPannel/levelObjective"), objective) << "career's level 1, not time attack's level 2";
}

// Career levels run from 0 to 13, so -3 is shown as level 1 and 1000 as level 14.
TEST_F(LevelSelectionTest, stored_progress_out_of_range_shows_the_nearest_level_with_its_objective) {
  Open(0, 0);
  const std::string first = Text("levelSelectionPannel/levelObjective");
  Open(0, -3);
  EXPECT_EQ(Text("levelSelectionPannel/levelnum"), "1");
  EXPECT_EQ(Text("levelSelectionPannel/levelObjective"), first);
  EXPECT_FALSE(Locked(0));
  Open(0, 13);
  const std::string last = Text("levelSelectionPannel/levelObjective");
  Open(0, 1000);
  EXPECT_EQ(Text("levelSelectionPannel/levelnum"), "14");
  EXPECT_EQ(Text("levelSelectionPannel/levelObjective"), last);
  EXPECT_NE(last.find('\n'), std::string::npos);
}

TEST_F(LevelSelectionTest, choosing_a_level_sets_it_for_the_battle_and_reopening_resets_it) {
  LevelSelection& levels = Open(0, 3);
  ASSERT_TRUE(Level(1).click());
  EXPECT_EQ(GlobalConstant::selectedLevel, 1);
  EXPECT_EQ(prefs().get_int("CurrentLevel"), 1);
  EXPECT_EQ(Text("levelSelectionPannel/levelnum"), "2");
  // Switching the panel off and on reopens it without loading the scene, which must bring back the
  // stored progress of 3 in place of the chosen level 1.
  levels.object().set_active(false);
  levels.object().set_active(true);
  EXPECT_EQ(GlobalConstant::selectedLevel, 3);
}

TEST_F(LevelSelectionTest, progress_4_and_14_make_their_achievements_available_until_claimed) {
  struct Case {
    int progress;
    bool claimed;
    int available4, available6;
  };
  for (const Case& c : {Case{3, false, 0, 0}, Case{4, false, 1, 0}, Case{4, true, 0, 0}, Case{14, false, 1, 1}}) {
    SCOPED_TRACE(c.progress);
    // The cases share one preference store, so a mark left by progress 4 would otherwise still be
    // there for the claimed case.
    for (const char* key : {"Achievement4Available", "Achievement6Available"}) prefs().set_int(key, 0);
    prefs().set_int("Achievement4Claimed", c.claimed ? 1 : 0);
    Open(1, c.progress);
    EXPECT_EQ(prefs().get_int("Achievement4Available"), c.available4);
    EXPECT_EQ(prefs().get_int("Achievement6Available"), c.available6);
  }
}

TEST_F(LevelSelectionTest, page_arrows_stop_at_either_end_and_the_strip_glides) {
  LevelSelection& levels = Open(0, 0);
  // Six presses are more than the four steps from page 1 to page 5, so the surplus ones test the
  // stop. The slider value follows as (5 - 1) / 4 = 1.
  for (int i = 0; i < 6; ++i) levels.BtnNext();
  EXPECT_EQ(levels.countToSet, 5);
  EXPECT_FLOAT_EQ(levels.incrementSliderValue, 1.0f);
  Frames(1);
  EXPECT_GT(levels.rectMoveValue, 0.0f);
  EXPECT_LT(levels.rectMoveValue, 0.5f) << "glides, does not jump";
  // Two seconds of frames at 1/60, enough for the glide to settle within the tolerance below.
  Frames(120);
  EXPECT_NEAR(levels.scrollRect->normalized_position(), 1.0f, 1e-3f);
  for (int i = 0; i < 6; ++i) levels.BtnPrevious();
  EXPECT_EQ(levels.countToSet, 1);
  EXPECT_FLOAT_EQ(levels.incrementSliderValue, 0.0f);
}

TEST_F(LevelSelectionTest, start_loads_the_modes_battle_and_another_mode_loads_nothing) {
  Open(1, 0);
  ASSERT_TRUE(Click("levelSelectionPannel/btnStartBattle"));
  EXPECT_TRUE(ReachesScene("TimeAttack"));

  Open(0, 0);
  // Changed only after the panel has opened for career, so Start must read the stored mode at the
  // click. No battle belongs to mode 5: the loading panel appears, yet a second later the scene is
  // still the menu.
  prefs().set_int("Mode", 5);
  ASSERT_TRUE(Click("levelSelectionPannel/btnStartBattle"));
  EXPECT_TRUE(Shown("levelSelectionPannel/loadingPanel"));
  Frames(60);
  EXPECT_EQ(world->scene_name(), "Menu");
}

}  // namespace
