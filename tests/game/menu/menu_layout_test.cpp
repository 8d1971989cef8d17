// Every menu screen and overlay at the shapes players have (4:3 tablet, 16:9, 19.5:9 phone,
// 2340 x 1080), as the player reaches it by clicks. On the screen in front (what the last
// full-screen backdrop leaves visible): nothing leaves the screen or the notch's safe area,
// no element hangs off a card or bar it sits on, no text runs out of its box or into
// another text, no two buttons overlap, and a strip at rest shows whole tiles only.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/storage_keeping.hpp"
#include "engine/render/font.hpp"
#include "tests/game/menu/menu_fixture.hpp"

namespace {

namespace ui = engine::ui;

// Tolerance in canvas units, used for rectangles and text widths alike. Edges that touch, or cross
// by up to half a unit, raise no fault, so float rounding in the layout does not fail a test.
constexpr float kSlack = 0.5f;

struct Screen {
  int width, height;
};

// The shared strip has to be wider than kSlack on both axes. With a spanning 0 to 100, a b
// starting at 99.6 does not overlap it (99.6 < 99.5 fails), while one starting at 99 does.
bool Overlap(const ui::ScreenRect& a, const ui::ScreenRect& b) {
  return a.x < b.x + b.width - kSlack && b.x < a.x + a.width - kSlack && a.y < b.y + b.height - kSlack &&
         b.y < a.y + a.height - kSlack;
}

// Each edge may stick out by kSlack. A rectangle is inside itself, which is how a backdrop exactly
// as large as the canvas is recognised in Faults.
bool Inside(const ui::ScreenRect& inner, const ui::ScreenRect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Coordinates are cut to whole units, so a fault of less than one unit may not show in the printed
// numbers.
std::string Describe(const engine::Object& o, const ui::ScreenRect& r) {
  return o.path() + " [" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
         std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + "]";
}
std::string Describe(const engine::Object& o) { return Describe(o, ui::compute_rect(o)); }

// True when a is above b. The walk starts at b's parent, so an object is not its own ancestor.
bool IsAncestor(const engine::Object& a, const engine::Object& b) {
  for (const engine::Object* o = b.parent(); o; o = o->parent())
    if (o == &a) return true;
  return false;
}

// The nearest enabled ScrollView above o, or null. The search skips o itself, so the strip's own
// object is not taken for one of its tiles, and a disabled view does not clip.
const engine::Object* ScrollViewAbove(const engine::Object& o) {
  for (const engine::Object* p = o.parent(); p; p = p->parent())
    if (auto* view = p->get_component<ui::ScrollView>(); view && view->enabled()) return p;
  return nullptr;
}

bool VisiblePanel(const engine::Object& o) {
  auto* panel = o.get_component<ui::Panel>();
  return panel && panel->enabled() && panel->color.a > 0.05f;
}

// An enabled button decides alone, through can_click(); a slider on the same object is asked only
// when there is no such button.
bool Interactable(const engine::Object& o) {
  if (auto* button = o.get_component<ui::Button>(); button && button->enabled()) return button->can_click();
  if (auto* slider = o.get_component<ui::Slider>(); slider && slider->enabled()) return slider->interactable;
  return false;
}

// Whether the element takes part in the checks. An enabled button or slider counts even without a
// picture or text, since its rectangle still has to fit and stay clear of others.
bool Shows(const engine::Object& o) {
  if (auto* text = o.get_component<ui::Text>(); text && text->enabled() && !text->text.empty()) return true;
  if (auto* button = o.get_component<ui::Button>(); button && button->enabled()) return true;
  if (auto* slider = o.get_component<ui::Slider>(); slider && slider->enabled()) return true;
  if (auto* image = o.get_component<ui::Image>(); image && image->enabled() && image->color.a > 0.05f) return true;
  return VisiblePanel(o);
}

class MenuLayout : public MenuFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  // The font is loaded once for the suite, because the tests only measure with it. release() gives
  // up the smart pointer, so the class owns the raw pointer until TearDownTestSuite deletes it.
  static void SetUpTestSuite() {
    std::string error;
    font = engine::render::Font::load_default(error).release();
    ASSERT_NE(font, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  void SetUp() override {
    MenuFixture::SetUp();
    // Set after the base set-up, as it needs the world, and before a test loads the menu, so the
    // scene is laid out for this window from the start.
    ui::set_canvas_for_window(*world, GetParam().width, GetParam().height);
  }

  // A player who accepted the policy and closed the day's prize, with these coins.
  void Newcomer(int32_t coins = 0) {
    LoadMenu();
    ASSERT_TRUE(ClickNamed("btnAcceptPolicy"));
    // The prize panel may not open, and ClickNamed reports a missing button as a failure, so it is
    // asked for only when shown.
    if (Shown("dailyPrizePanel")) ClickNamed("btnCloseDailyPrize");
    // The coins are written after the prize panel is dealt with, and the menu is then loaded again
    // so its screens start from this total.
    prefs().set_int("Coins", coins);
    ReloadMenuKeepingPolicy();
  }
  void ReloadMenuKeepingPolicy() {
    world->load_scene("Menu");
    Frames(2);
    if (Shown("dailyPrizePanel")) ClickNamed("btnCloseDailyPrize");
  }

  // Several screens may use one name, so this takes the first active object whose button can be
  // clicked now. Finding none records a failure and returns false without stopping the test; the
  // caller decides whether to go on.
  bool ClickNamed(std::string_view name) {
    for (engine::Object* o : world->find_active_named(name))
      if (auto* button = o->get_component<ui::Button>(); button && button->can_click()) {
        const bool clicked = button->click();
        Frames(60);  // panels settle, strips glide to their place
        return clicked;
      }
    ADD_FAILURE() << "no clickable " << name;
    return false;
  }

  // The text as drawn: its lines at the size it is drawn at, placed by its alignment.
  ui::ScreenRect Ink(const ui::Text& text, const ui::ScreenRect& box, std::vector<std::string>* faults) {
    float size = text.font_size;
    // A positive min_font_size lets the text shrink to fit its box, so it is measured at the
    // reduced size. With zero it keeps font_size and has to fit as it is.
    if (text.min_font_size > 0.0f) size = font->fit_size(text.text, size, text.min_font_size, box.width, box.height);
    // The wrap width is at least one font size, so a box of no width still gives the wrapper a
    // positive width.
    const auto lines = font->wrap(text.text, size, std::max(box.width, size));
    float widest = 0.0f;
    for (const auto& line : lines) widest = std::max(widest, font->measure(line, size));
    // A single line counts as the font size alone, without line spacing; several lines count the
    // full line height each.
    const float height = lines.size() == 1 ? size : float(lines.size()) * font->line_height(size);
    if (faults && widest > box.width + kSlack)
      faults->push_back("runs out of its box: " + Describe(text.object(), box) + " \"" + text.text + "\"");
    // Half a font size of excess is allowed. At size 20 in a box 50 high, the limit is 60: two
    // lines of 24 pass with 48, three fail with 72.
    if (faults && lines.size() > 1 && height > box.height + size * 0.5f)
      faults->push_back("breaks into more lines than its box holds: " + Describe(text.object(), box) + " \"" +
                        text.text + "\"");
    const float x = text.align == ui::TextAlign::Left    ? box.x
                    : text.align == ui::TextAlign::Right ? box.x + box.width - widest
                                                         : box.x + (box.width - widest) * 0.5f;
    return {x, box.y + (box.height - height) * 0.5f, widest, height};
  }

  // Every fault of the screen in front, one line each.
  std::vector<std::string> Faults() {
    std::vector<std::string> faults;
    const ui::ScreenRect canvas{0, 0, ui::canvas_size(*world).x, ui::canvas_size(*world).y};
    const ui::ScreenRect safe = ui::safe_area(*world);
    // The order matters twice below: the last backdrop found is the one in front, and an element
    // can only hang off a panel drawn before it.
    auto elements = ui::elements_in_draw_order(*world);
    // Tiles scrolled out of their strip are not drawn.
    std::erase_if(elements, [](const engine::Object* o) {
      const engine::Object* view = ScrollViewAbove(*o);
      // Tiles that overlap their strip even partly stay in the list, so the check for cut tiles
      // can find them.
      return !o->active_in_hierarchy() || (view && !Overlap(ui::compute_rect(*o), ui::compute_rect(*view)));
    });
    // The screen in front starts at the last backdrop over the whole canvas.
    size_t front = 0;
    // The last match wins. With backdrops at positions 0 and 40, front becomes 40 and the elements
    // 0 to 39 are dropped as covered. Without a backdrop front stays 0 and everything is checked.
    for (size_t i = 0; i < elements.size(); ++i)
      if (VisiblePanel(*elements[i]) && Inside(canvas, ui::compute_rect(*elements[i]))) front = i;
    elements.erase(elements.begin(), elements.begin() + std::ptrdiff_t(front));

    std::vector<std::pair<const engine::Object*, ui::ScreenRect>> inks, controls;
    for (size_t i = 0; i < elements.size(); ++i) {
      const engine::Object& e = *elements[i];
      if (!Shows(e)) continue;
      const ui::ScreenRect r = ui::compute_rect(e);
      if (const engine::Object* view = ScrollViewAbove(e)) {
        // A strip at rest shows each tile whole or not at all.
        const ui::ScreenRect v = ui::compute_rect(*view);
        // Tiles wholly outside the strip are already gone, so a tile that is not inside here is
        // cut by the strip's edge.
        if (!Inside(r, v)) faults.push_back("cut by its strip: " + Describe(e));
      }
      const bool control = e.get_component<ui::Button>() || e.get_component<ui::Slider>();
      // Buttons and sliders have to keep to the safe area, where they can be reached; pictures,
      // panels and texts may run under the notch as far as the canvas edge.
      if (!Inside(r, control ? safe : canvas)) faults.push_back("off the screen: " + Describe(e));
      // Hanging off a card or a bar it is drawn on.
      for (size_t j = 0; j < i; ++j) {
        const engine::Object& under = *elements[j];
        // Passed over are invisible panels, full-screen backdrops, which everything lies on, and
        // panels that are descendants of the element itself.
        if (!VisiblePanel(under) || Inside(canvas, ui::compute_rect(under)) || IsAncestor(e, under)) continue;
        const ui::ScreenRect u = ui::compute_rect(under);
        // Only a partial overlap is a fault: lying wholly on the panel or covering it wholly is
        // fine. On a card from x 100 to 300, a label from 280 to 340 in the same row hangs off.
        if (Overlap(r, u) && !Inside(r, u) && !Inside(u, r))
          faults.push_back("hangs off " + Describe(under) + ": " + Describe(e));
      }
      if (auto* text = e.get_component<ui::Text>(); text && text->enabled() && !text->text.empty())
        inks.emplace_back(&e, Ink(*text, r, &faults));
      // Only controls that react now are compared with each other, so a disabled button may share
      // its place with an active one.
      if (Interactable(e)) controls.emplace_back(&e, r);
    }
    // The drawn text is compared, not the boxes, so two boxes may overlap as long as their letters
    // stay apart.
    for (size_t i = 0; i < inks.size(); ++i)
      for (size_t j = i + 1; j < inks.size(); ++j)
        if (Overlap(inks[i].second, inks[j].second))
          faults.push_back("texts run into each other: " + Describe(*inks[i].first, inks[i].second) + " and " +
                           Describe(*inks[j].first, inks[j].second));
    // A control nested in another overlaps it by design, so pairs related by ancestry are exempt.
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j)
        if (Overlap(controls[i].second, controls[j].second) && !IsAncestor(*controls[i].first, *controls[j].first) &&
            !IsAncestor(*controls[j].first, *controls[i].first))
          faults.push_back("buttons overlap: " + Describe(*controls[i].first) + " and " + Describe(*controls[j].first));
    return faults;
  }

  // Each fault is a non-fatal failure with the screen's name, so one run lists them all and goes
  // on to the next screen.
  void ExpectClean(std::string_view screen) {
    for (const auto& fault : Faults()) ADD_FAILURE() << screen << ": " << fault;
  }

  static engine::render::Font* font;
};

engine::render::Font* MenuLayout::font = nullptr;

TEST_P(MenuLayout, the_first_launch_policy_fits) {
  // Loaded directly, since Newcomer would already have accepted the policy.
  LoadMenu();
  ASSERT_TRUE(Shown("policyPanel"));
  ExpectClean("policy");
}

TEST_P(MenuLayout, the_main_menu_and_its_overlays_fit) {
  Newcomer();
  ExpectClean("main");
  for (const char* opener : {"btnOpenSettings", "btnOpenDailyPrize", "btnOpenAchievements", "btnQuit"}) {
    // Each overlay opens from a freshly loaded menu, so the one before it cannot still be in
    // front.
    ReloadMenuKeepingPolicy();
    // ClickNamed has already recorded the failure; going on avoids checking the wrong screen under
    // this name.
    if (!ClickNamed(opener)) continue;
    ExpectClean(opener);
  }
  ReloadMenuKeepingPolicy();
  // Opened by path because the boat selection has a button of the same name. The frames are run by
  // hand before the check.
  ASSERT_TRUE(Click("mainPanel/btnOpenStore"));
  Frames(30);
  ExpectClean("store");
}

TEST_P(MenuLayout, the_boat_selection_fits_with_owned_and_priced_boats_and_its_overlays) {
  Newcomer();
  ASSERT_TRUE(ClickNamed("btnPlay"));
  ExpectClean("boats");
  // A newcomer has no coins, so trying to buy this boat brings up the panel for too few coins.
  ASSERT_TRUE(ClickNamed("btnSelectVehicle4"));
  ExpectClean("priced boat");
  ASSERT_TRUE(ClickNamed("btnBuyVehicle"));
  ASSERT_TRUE(Shown("vehicleSelectionPanel/notEnoughCashPanel"));
  ExpectClean("not enough coins");
  ASSERT_TRUE(ClickNamed("btnCloseNotEnoughCashPanel"));
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnOpenStore"));
  Frames(30);
  ExpectClean("store from the boats");
}

TEST_P(MenuLayout, the_mode_cards_and_every_level_strip_fit) {
  Newcomer();
  ASSERT_TRUE(ClickNamed("btnPlay"));
  ASSERT_TRUE(ClickNamed("btnContinue"));
  ExpectClean("modes");
  for (const char* mode : {"btnSelectMode0", "btnSelectMode1"}) {
    ASSERT_TRUE(ClickNamed(mode));
    ExpectClean(std::string(mode) + " levels");
    // Each step is checked once the strip is at rest, after ClickNamed's 60 frames. ClickNamed
    // also fails the test if the button stops being clickable during the four steps.
    for (int step = 0; step < 4; ++step) {
      ClickNamed("btnBtnNext");
      ExpectClean(std::string(mode) + " levels after > x" + std::to_string(step + 1));
    }
    ASSERT_TRUE(ClickNamed("btnBtnPrevious"));
    ExpectClean(std::string(mode) + " levels after <");
    // Back to the mode cards, where the next round clicks its own mode.
    ASSERT_TRUE(Click("levelSelectionPannel/btnBack"));
    Frames(2);
  }
}

// A browser that refused to keep the page's storage: the settings say progress may be cleared.
TEST_P(MenuLayout, the_settings_fit_with_the_line_that_progress_may_be_cleared) {
  struct RefusingBrowser final : engine::StorageKeeping {
    bool may_be_cleared() const override { return true; }
  };
  Newcomer();
  // Put in before the settings open; the check that storageWarning is shown proves that the panel
  // took this answer.
  world->set_service<engine::StorageKeeping>(std::make_unique<RefusingBrowser>());
  ASSERT_TRUE(ClickNamed("btnOpenSettings"));
  ASSERT_TRUE(Shown("settingsPanel/storageWarning"));
  ExpectClean("settings, progress may be cleared");
}

// The largest coin total the store holds keeps to its box beside the "Coins" caption.
TEST_P(MenuLayout, a_coin_total_of_ten_digits_keeps_clear_of_its_caption) {
  // The top of int32_t, which is the type Newcomer stores.
  Newcomer(2147483647);
  EXPECT_EQ(Text("mainPanel/coinsText"), "2147483647");
  ExpectClean("main, rich");
  ASSERT_TRUE(ClickNamed("btnPlay"));
  ExpectClean("boats, rich");
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnOpenStore"));
  Frames(30);
  ExpectClean("store, rich");
}

// Every test runs once per window. The last two have the same proportions at different pixel
// sizes.
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(Screen{1024, 768}, Screen{1280, 720}, Screen{1560, 720}, Screen{2340, 1080}),
                         [](const auto& test) {
                           // Gives names such as 1024x768, made only of characters that GoogleTest
                           // accepts in a test name.
                           return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
                         });

}  // namespace
