// The battle HUD over the UI model at the screen shapes players have: 16:9, 19.5:9 phones,
// 4:3 tablets and 1920 x 1080. Nothing falls off the canvas, no two buttons overlap, the
// phone's notch stays clear and each objective row shows icon, text and count apart.
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/placement/advertising.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {

namespace ui = engine::ui;

struct Screen {
  int width, height;
};

// Strict comparisons, so rectangles that only share an edge do not overlap: with a from 0 to 100
// and b starting at 100, 100 < 100 is false.
bool Overlap(const ui::ScreenRect& a, const ui::ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Allows half a unit on each side for rounding in the layout: against an outer edge at 0, an inner
// one at -0.4 passes and one at -0.6 fails.
bool Inside(const ui::ScreenRect& inner, const ui::ScreenRect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
         inner.x + inner.width <= outer.x + outer.width + 0.5f &&
         inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

std::string Describe(const engine::Object& o) {
  // Whole numbers are enough for a failure message. The fraction is cut off, so a reported
  // rectangle can look as if it fits when it misses by less than one unit.
  const ui::ScreenRect r = ui::compute_rect(o);
  return o.name() + " [" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
         std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + "]";
}

class HudLayout : public BattleFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void Start(const char* scene, int mode) {
    // The canvas gets its size before the scene loads, so the HUD is built and laid out for the
    // screen under test from its first frame.
    ui::set_canvas_for_window(*world, GetParam().width, GetParam().height);
    LoadBattleScene(scene, mode);
    ReadBriefing();
    Frames(1.0);
  }

  // Every active button of the HUD and the touch controls, and the minimap's square.
  void CheckButtonsAndEdges() {
    // Labels are held to this whole canvas, while buttons and the minimap must stay within the
    // smaller safe area that leaves out the notch.
    const ui::ScreenRect canvas{0, 0, ui::canvas_size(*world).x, ui::canvas_size(*world).y};
    std::vector<const engine::Object*> buttons;
    for (auto* button : world->find_components<ui::Button>())
      if (button->object().active_in_hierarchy()) buttons.push_back(&button->object());
    // The on-screen stick and buttons are images the touch controls read fingers over.
    for (auto* touch : world->find_components<engine::TouchControls>())
      for (const engine::Object* part : touch->object().children())
        if (part->active_in_hierarchy()) buttons.push_back(part);
    // At least six must be found, or the loops below would pass on an almost empty HUD.
    ASSERT_GT(buttons.size(), 5u);
    for (const auto* b : buttons) EXPECT_TRUE(Inside(ui::compute_rect(*b), ui::safe_area(*world))) << Describe(*b);
    // Starting j after i compares each pair once and never a button with itself; six buttons make
    // 15 pairs.
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(Overlap(ui::compute_rect(*buttons[i]), ui::compute_rect(*buttons[j])))
            << Describe(*buttons[i]) << " and " << Describe(*buttons[j]);
    // The minimap reports its own rectangle, so it is checked apart from the buttons.
    for (auto* map : world->find_components<engine::render::MinimapController>()) {
      EXPECT_TRUE(Inside(map->rect(), ui::safe_area(*world)));
      for (const auto* b : buttons)
        EXPECT_FALSE(Overlap(map->rect(), ui::compute_rect(*b))) << "minimap and " << Describe(*b);
    }
    // Labels and bars of the HUD stay on the canvas.
    for (auto* text : world->find_components<ui::Text>()) {
      // An empty label draws nothing, so its place does not matter.
      if (!text->object().active_in_hierarchy() || text->text.empty()) continue;
      EXPECT_TRUE(Inside(ui::compute_rect(text->object()), canvas)) << Describe(text->object());
    }
  }

  // Within each objective row: the icon, the text and the count or cash never overlap.
  void CheckObjectiveRows() {
    int rows = 0;
    for (auto* text : world->find_components<ui::Text>()) {
      // Rows are found through their text label, and its parent is taken as the row; renaming that
      // label would leave no rows to check.
      if (text->object().name() != "objectiveText" || !text->object().active_in_hierarchy()) continue;
      ++rows;
      const engine::Object& row = *text->object().parent();
      // Gathers direct children that are active, so parts a mode hides take no part in the
      // comparison.
      std::vector<const engine::Object*> parts;
      for (const char* name :
           {"targetImage", "objectiveText", "totalKill", "line", "targetKill", "healthSlider", "cashPanel"})
        for (const engine::Object* child : row.children())
          if (child->name() == name && child->active_in_hierarchy()) parts.push_back(child);
      for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
          EXPECT_FALSE(Overlap(ui::compute_rect(*parts[i]), ui::compute_rect(*parts[j])))
              << Describe(*parts[i]) << " and " << Describe(*parts[j]);
    }
    // Fails when no row was found, since the loop above would then have checked nothing.
    EXPECT_GT(rows, 0);
  }
};

TEST_P(HudLayout, the_career_hud_fits_the_screen_without_overlaps) {
  Start("CareerMode", 0);
  CheckButtonsAndEdges();
  CheckObjectiveRows();
}

TEST_P(HudLayout, the_cash_mode_row_shows_the_cash_plainly) {
  Start("CashMode", 3);
  CheckButtonsAndEdges();
  CheckObjectiveRows();
  // Searches the whole world for active objects of these names, so a kill count left visible in
  // any row fails here.
  for (const char* hidden : {"totalKill", "line", "targetKill"})
    EXPECT_TRUE(world->find_active_named(hidden).empty()) << hidden << " shows beside the cash";
  auto cash = world->find_active_named("cashText");
  ASSERT_EQ(cash.size(), 1u);
  EXPECT_FALSE(cash.front()->get_component<ui::Text>()->text.empty());
}

TEST_P(HudLayout, the_level_timer_stays_clear_of_the_banner_advert) {
  // The shipped banner (its place and size), filled at once.
  std::vector<std::string> faults;
  // Reads the settings from the content directory, so a change to the banner's place or size there
  // is tested here without touching this code.
  AdsSettings settings = ReadAdsSettings(SEAWICK_TEST_CONTENT_DIR, faults);
  // The message is evaluated only when the assertion fails, so front() is never called on an empty
  // list.
  ASSERT_TRUE(faults.empty()) << faults.front();
  // With certain filling, no failures and a 0.1 second load, the banner is up well within the
  // second of frames run below.
  settings.adMob.fill_rate = 1.0f;
  settings.adMob.fail_rate = 0.0f;
  settings.adMob.load_seconds = 0.1f;
  std::vector<engine::ads::Creative> creatives{
      {"coins", "Free coins", "Watch videos", "Open the store", "btnOpenStore", "", nullptr}};
  prefs().set_int("PrivacyPolicy", 1);  // banners wait for the policy to be accepted
  // The networks are installed before the battle starts, and advertising is started once the scene
  // is there.
  InstallAdNetworks(*world, settings, std::move(creatives), nullptr, {GetParam().width, GetParam().height});
  Start("TimeAttack", 1);
  StartAdvertising(*world);
  Frames(1.0);
  const engine::Object* banner = world->find_path("AdsCanvas/AdBanner");
  // Both objects must be present and active first: their rectangles are read through these
  // pointers, and a hidden banner would prove nothing.
  ASSERT_TRUE(banner && banner->active_in_hierarchy());
  const engine::Object* timer = world->find_path("Canvas/controlCanvas/TimerText");
  ASSERT_TRUE(timer && timer->active_in_hierarchy());
  EXPECT_FALSE(Overlap(ui::compute_rect(*banner), ui::compute_rect(*timer)))
      << Describe(*banner) << " covers " << Describe(*timer);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(Screen{1280, 720}, Screen{2340, 1080}, Screen{2048, 1536},
                                           Screen{1920, 1080}),
                         [](const auto& test) {
                           // Names each run by its size, such as 1280x720. Test names may hold
                           // only letters, digits and underscores and must differ, so a size can
                           // be listed only once.
                           return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
                         });

}  // namespace
