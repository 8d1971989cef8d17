// The settings panel: quality applied to the renderer, the sound switch and the schemes.
#include "game/menu/settings.hpp"
#include "engine/audio/audio.hpp"
#include "engine/platform/storage_keeping.hpp"
#include "tests/game/menu/menu_fixture.hpp"

namespace {

// Drives the settings panel through its buttons and sliders and checks that a choice reaches the
// stored preference, the renderer or audio service, and the marks and labels on screen. Open()
// loads the menu, clicks into the panel and steps one frame, so a preference under test has to be
// stored before that call. Stored quality runs from 1 to 3 while the renderer's runs from 0 to 2.
// A test that opens the panel again takes a new reference from Open() if it still needs the
// component.
class SettingsTest : public MenuFixture {
 protected:
  Settings& Open() {
    LoadMenu();
    // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be
    // used in a function that returns a reference.
    EXPECT_TRUE(Click("mainPanel/btnOpenSettings"));
    Frames(1);
    return *Find("settingsPanel")->get_component<Settings>();
  }
  int Quality() { return world->service<engine::render::Renderer>()->quality(); }
  // Quality and frame-rate buttons use the default child "mark"; the control scheme buttons carry
  // two children, "tick" and "hover", so those checks name one.
  bool Mark(const char* button, const char* mark = "mark") {
    return Shown(std::string("settingsPanel/") + button + "/" + mark);
  }
};

TEST_F(SettingsTest, a_fresh_store_marks_and_applies_high_quality_sound_on_and_buttons) {
  // Starts the renderer at the opposite end, so the 2 expected below must have been applied by the
  // panel and cannot be left over from before.
  world->service<engine::render::Renderer>()->set_quality(0);
  Open();
  EXPECT_EQ(Quality(), 2);
  EXPECT_TRUE(Mark("btnSetHighQuality"));
  EXPECT_FALSE(Mark("btnSetLowQuality"));
  EXPECT_EQ(Text("settingsPanel/btnSetSound/label"), "Sound on");
  EXPECT_TRUE(Mark("btnSetButtonsControl", "tick"));
  EXPECT_TRUE(Mark("btnSetButtonsControl", "hover"));
  EXPECT_FALSE(Mark("btnSetTiltControl", "tick"));
}

TEST_F(SettingsTest, quality_steps_stop_at_low_and_high_and_each_is_applied_at_once) {
  Settings& settings = Open();
  struct Step {
    const char* button;
    int stored;
  };
  // A fresh store begins at 3, so the first increase has to hold there; the decreases then give 2,
  // 1 and 1 again, and the medium button jumps straight to 2.
  for (const Step& step : {Step{"btnIncreaseQuality", 3}, Step{"btnDecreaseQuality", 2}, Step{"btnDecreaseQuality", 1},
                           Step{"btnDecreaseQuality", 1}, Step{"btnSetMediumQuality", 2}}) {
    SCOPED_TRACE(step.button);
    ASSERT_TRUE(Click(std::string("settingsPanel/") + step.button));
    EXPECT_EQ(prefs().get_int("QualityLevel"), step.stored);
    EXPECT_EQ(settings.qualityLevel, step.stored);
    // The renderer counts from zero: stored 3 is applied as 2, stored 1 as 0.
    EXPECT_EQ(Quality(), step.stored - 1);
  }
  EXPECT_TRUE(Mark("btnSetMediumQuality"));
  EXPECT_FALSE(Mark("btnSetLowQuality"));
}

TEST_F(SettingsTest, toggling_sound_twice_restores_the_volume_and_the_picture) {
  Open();
  auto& audio = *world->service<engine::audio::Audio>();
  ASSERT_TRUE(Click("settingsPanel/btnSetSound"));
  EXPECT_EQ(prefs().get_int("Sound"), 0);
  // Exact comparison is fine for the two volumes, since 0 and 1 have exact float representations.
  EXPECT_EQ(audio.listener_volume(), 0.0f);
  EXPECT_EQ(Text("settingsPanel/btnSetSound/label"), "Sound off");
  ASSERT_TRUE(Click("settingsPanel/btnSetSound"));
  EXPECT_EQ(prefs().get_int("Sound"), 1);
  EXPECT_EQ(audio.listener_volume(), 1.0f);
  EXPECT_EQ(Text("settingsPanel/btnSetSound/label"), "Sound on");
}

TEST_F(SettingsTest, a_stored_scheme_out_of_range_shows_the_wheel_and_is_rewritten) {
  prefs().set_int("Controls", 5);
  Open();
  EXPECT_TRUE(Mark("btnSetSteeringnsControl", "tick"));
  EXPECT_FALSE(Mark("btnSetButtonsControl", "tick"));
  // The value is corrected by opening alone, before a scheme is clicked: 5 becomes 2, the wheel's
  // number.
  EXPECT_EQ(prefs().get_int("Controls"), 2);
  ASSERT_TRUE(Click("settingsPanel/btnSetTiltControl"));
  EXPECT_EQ(prefs().get_int("Controls"), 1);
  EXPECT_TRUE(Mark("btnSetTiltControl", "hover"));
  EXPECT_FALSE(Mark("btnSetSteeringnsControl", "hover"));
}

TEST_F(SettingsTest, stored_sound_and_quality_out_of_range_show_and_step_from_the_nearest_valid_value) {
  // An out-of-range 5 counts as on, so one toggle must store 0 and not some value counted down
  // from 5. Quality 7 is taken as 3, which makes the next decrease store 2.
  prefs().set_int("Sound", 5);
  prefs().set_int("QualityLevel", 7);
  Open();
  auto& audio = *world->service<engine::audio::Audio>();
  EXPECT_EQ(Text("settingsPanel/btnSetSound/label"), "Sound on");
  ASSERT_TRUE(Click("settingsPanel/btnSetSound"));
  EXPECT_EQ(prefs().get_int("Sound"), 0) << "one toggle turns the sound off";
  EXPECT_EQ(audio.listener_volume(), 0.0f);
  EXPECT_EQ(Text("settingsPanel/btnSetSound/label"), "Sound off");
  EXPECT_TRUE(Mark("btnSetHighQuality"));
  ASSERT_TRUE(Click("settingsPanel/btnDecreaseQuality"));
  EXPECT_EQ(prefs().get_int("QualityLevel"), 2);
  EXPECT_TRUE(Mark("btnSetMediumQuality"));

  // The same from below: -4 reads as off, so a toggle stores 1, and -2 reads as the lowest
  // quality. Opening again loads the menu afresh with these values.
  prefs().set_int("Sound", -4);
  prefs().set_int("QualityLevel", -2);
  Open();
  EXPECT_EQ(Text("settingsPanel/btnSetSound/label"), "Sound off");
  EXPECT_TRUE(Mark("btnSetLowQuality"));
  ASSERT_TRUE(Click("settingsPanel/btnSetSound"));
  EXPECT_EQ(prefs().get_int("Sound"), 1);
}

TEST_F(SettingsTest, the_sliders_and_the_frame_rate_cap_are_kept_under_their_own_keys) {
  Settings& settings = Open();
  EXPECT_EQ(Text("settingsPanel/sensitivityText"), "1x");
  // No frame is stepped after the sliders move, so the store and both labels must be updated
  // within set_value() itself.
  settings.sensitivitySlider->set_value(1.5f);
  settings.deadZoneSlider->set_value(0.2f);
  EXPECT_FLOAT_EQ(prefs().get_float("ControlSensitivity"), 1.5f);
  EXPECT_FLOAT_EQ(prefs().get_float("StickDeadZone"), 0.2f);
  EXPECT_EQ(Text("settingsPanel/sensitivityText"), "1.5x");
  EXPECT_EQ(Text("settingsPanel/deadZoneText"), "20%");

  auto& renderer = *world->service<engine::render::Renderer>();
  EXPECT_TRUE(Mark("btnSetFrameRateCap60"));
  ASSERT_TRUE(Click("settingsPanel/btnSetFrameRateCap30"));
  EXPECT_EQ(prefs().get_int("FrameRateCap"), 30);
  EXPECT_EQ(renderer.frame_rate_cap(), 30);
  EXPECT_TRUE(Mark("btnSetFrameRateCap30"));
  EXPECT_FALSE(Mark("btnSetFrameRateCap60"));
  ASSERT_TRUE(Click("settingsPanel/btnSetFrameRateCap0"));
  EXPECT_EQ(renderer.frame_rate_cap(), 0);
  // Called directly with a cap none of the buttons clicked here stands for; it must be ignored,
  // leaving the 0 from the last click in the store.
  settings.SetFrameRateCap(45);
  EXPECT_EQ(prefs().get_int("FrameRateCap"), 0);

  // A later run shows what was kept.
  OpenWorld();
  Settings& again = Open();
  EXPECT_FLOAT_EQ(again.sensitivitySlider->value(), 1.5f);
  EXPECT_FLOAT_EQ(again.deadZoneSlider->value(), 0.2f);
  EXPECT_TRUE(Mark("btnSetFrameRateCap0"));
  // The renderer is fetched again because the earlier reference came from the world before
  // OpenWorld().
  EXPECT_EQ(world->service<engine::render::Renderer>()->frame_rate_cap(), 0);
}

// Natively the saved progress stays, so the line never shows; a browser that refuses to keep
// the page's storage (answering while the panel is open, as it may) shows it.
TEST_F(SettingsTest, the_line_that_progress_may_be_cleared_shows_only_while_the_platform_says_so) {
  struct Browser final : engine::StorageKeeping {
    bool refused = false;
    bool may_be_cleared() const override { return refused; }
  };
  world->set_service<engine::StorageKeeping>(std::make_unique<engine::PlatformStorageKeeping>());
  Open();
  Frames(2);
  EXPECT_FALSE(Shown("settingsPanel/storageWarning"));
  auto owned = std::make_unique<Browser>();
  // Keeps a way to reach the object after ownership moves to the world, so its answer can be
  // changed while it is installed.
  Browser& browser = *owned;
  world->set_service<engine::StorageKeeping>(std::move(owned));
  Frames(2);
  EXPECT_FALSE(Shown("settingsPanel/storageWarning"));
  // The answer changes with the panel already open, so a panel that asked just once on opening
  // would fail here.
  browser.refused = true;
  Frames(2);
  EXPECT_TRUE(Shown("settingsPanel/storageWarning"));
}

}  // namespace
