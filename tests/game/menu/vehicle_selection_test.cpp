// The boat selection panel: ownership, browsing, buying and the hand-over to the battle.
#include "game/menu/vehicle_selection.hpp"
#include "game/appearance/unit_looks.hpp"
#include "game/menu/selection_cam_movemoment.hpp"
#include "game/menu/stage_framing.hpp"
#include "tests/game/menu/menu_fixture.hpp"

namespace {

// Plays through the boat panel from the main menu: browsing, buying, remembering a choice and
// carrying the shown boat into the battle. Open() loads the menu and enters by the play button,
// and the tests then either click or call the component directly where a button is hidden or a
// value must be forced. Ownership exists twice, as a "VehicleN" preference and as the panel's
// vehiclesUnlocked flag, which is refreshed from the preference when the panel opens. Likewise
// currentVehicle is the boat on the stage, while "currentItem" is the last owned boat picked by
// SelectVehicle().
class VehicleSelectionTest : public MenuFixture {
 protected:
  // Opens the boat selection from the main panel, as the play button does.
  VehicleSelection& Open() {
    LoadMenu();
    EXPECT_TRUE(Click("mainPanel/btnPlay"));
    Frames(1);
    return *VehicleSelection::Instance;
  }
  int ShownModels() {
    int shown = 0;
    // Adds each model's active flag as 0 or 1; the tests expect a total of 1, since two boats on
    // the stage would overlap.
    for (auto& model : VehicleSelection::Instance->vehicles) shown += model->active_self();
    return shown;
  }
  static constexpr const char* kPanel = "vehicleSelectionPanel/";
  bool ShownHere(const std::string& path) { return Shown(kPanel + path); }
};

TEST_F(VehicleSelectionTest, a_fresh_store_owns_boat_0_only_and_the_others_show_their_price) {
  VehicleSelection& boats = Open();
  // Fatal on a mismatch, because the checks below index the lists up to boat 9.
  ASSERT_EQ(boats.vehicles.size(), 10u) << "the ten boats the battles spawn";
  for (auto& model : boats.vehicles)
    EXPECT_TRUE(IsLook(*world, model->get_component<engine::render::MeshRenderer>()->mesh))
        << "a model, not the stand-in box";
  EXPECT_EQ(boats.currentVehicle, 0);
  // Each thumbnail says whether its boat is owned or what it costs.
  EXPECT_EQ(Text("vehicleSelectionPanel/thumbs/btnSelectVehicle0/mark"), "Owned");
  EXPECT_EQ(Text("vehicleSelectionPanel/thumbs/btnSelectVehicle4/mark"), std::to_string(boats.prices[4]));
  EXPECT_TRUE(ShownHere("btnContinue"));
  EXPECT_FALSE(ShownHere("btnBuyVehicle"));
  EXPECT_FALSE(ShownHere("btnPrevious"));
  EXPECT_EQ(ShownModels(), 1);
  EXPECT_TRUE(boats.vehicles[0]->active_self());
  // Nine steps lead from boat 0 to boat 9. None of these boats is owned, so each must offer buying
  // in place of continuing, and the next arrow must remain clickable until the last one is
  // reached.
  for (int i = 1; i < 10; ++i) {
    ASSERT_TRUE(Click("vehicleSelectionPanel/btnNext"));
    EXPECT_TRUE(ShownHere("btnBuyVehicle")) << i;
    EXPECT_FALSE(ShownHere("btnContinue")) << i;
    EXPECT_EQ(Text("vehicleSelectionPanel/priceText"), std::to_string(boats.prices[size_t(i)])) << i;
    EXPECT_GT(boats.prices[size_t(i)], boats.prices[size_t(i - 1)]) << "dearer boats further along";
  }
  EXPECT_FALSE(ShownHere("btnNext"));
  EXPECT_TRUE(ShownHere("btnPrevious"));
  EXPECT_EQ(ShownModels(), 1);
}

TEST_F(VehicleSelectionTest, thumbnails_name_their_boats_and_lock_those_the_coins_do_not_reach) {
  VehicleSelection& boats = Open();
  prefs().set_int("Coins", boats.prices[3]);  // enough for boat 3 exactly, not for boat 4
  // The locks follow the stored coins on a frame update, with no need to reopen the panel.
  Frames(1);
  for (size_t i = 0; i < boats.vehicles.size(); ++i) {
    const std::string thumb = "thumbs/btnSelectVehicle" + std::to_string(i);
    EXPECT_EQ(Text(kPanel + thumb + "/name"), boats.titles[i]) << i;
    // Relies on prices rising with the index: boat 0 is owned, 1 to 3 are within reach, and 4
    // onwards cost more than the coins held.
    EXPECT_EQ(ShownHere(thumb + "/lock"), i > 3) << i;
  }
  prefs().set_int("Coins", 0);
  Frames(1);
  EXPECT_FALSE(ShownHere("thumbs/btnSelectVehicle0/lock")) << "an owned boat is never locked";
  EXPECT_TRUE(ShownHere("thumbs/btnSelectVehicle1/lock"));
}

TEST_F(VehicleSelectionTest, ratings_show_the_shown_boat_in_their_shortest_form) {
  VehicleSelection& boats = Open();
  // The ratings are overwritten so the expected text does not depend on the game's own figures;
  // 8.5 keeps its decimal while 10.0 drops it.
  boats._Hp[3] = 8.5f;
  boats._speed[3] = 10.0f;
  boats.SelectVehicle(3);
  Frames(1);
  EXPECT_EQ(Text("vehicleSelectionPanel/ratings/HP"), "8.5");
  EXPECT_EQ(Text("vehicleSelectionPanel/ratings/speed"), "10");
}

// Every rating of every boat on one scale: the highest of them all fills its bar.
TEST_F(VehicleSelectionTest, rating_bars_show_the_shown_boat_on_one_scale) {
  VehicleSelection& boats = Open();
  // Levels every rating to 1 first, so the values set below are the ones that decide the scale;
  // the lists keep their length.
  for (auto* values : {&boats._Hp, &boats._speed, &boats._armour, &boats._turn}) values->assign(values->size(), 1.0f);
  boats._Hp[3] = 8.0f;
  boats._turn[3] = 2.0f;
  boats._speed[5] = 7.2f;  // the highest rating: the scale runs to 8
  boats.SelectVehicle(3);
  Frames(1);
  auto fill = [&](const char* bar) {
    return Find(std::string(kPanel) + "ratings/" + bar)->get_component<engine::ui::Image>()->fill_amount;
  };
  // Boat 3's HP of 8 sets the scale: 8 / 8 fills the bar, its turn gives 2 / 8 = 0.25, and its
  // untouched speed gives 1 / 8 = 0.125.
  EXPECT_FLOAT_EQ(fill("HPBar"), 1.0f);
  EXPECT_FLOAT_EQ(fill("turnBar"), 0.25f);
  EXPECT_FLOAT_EQ(fill("speedBar"), 0.125f);
  boats.SelectVehicle(5);
  Frames(1);
  // The scale stays at 8 when another boat is shown; it does not shrink to boat 5's own best, so
  // 7.2 fills 0.9 of the bar.
  EXPECT_FLOAT_EQ(fill("speedBar"), 7.2f / 8.0f);
}

TEST_F(VehicleSelectionTest, buying_at_exactly_the_price_succeeds_and_one_coin_short_shows_the_notice) {
  VehicleSelection& boats = Open();
  const int32_t price = boats.prices[2];
  boats.SelectVehicle(2);
  prefs().set_int("Coins", price - 1);  // earned in the store while this panel stayed open
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnBuyVehicle"));
  EXPECT_TRUE(ShownHere("notEnoughCashPanel"));
  EXPECT_EQ(prefs().get_int("Coins"), price - 1);
  // A refused purchase must leave both the coins and the ownership untouched.
  EXPECT_EQ(prefs().get_int("Vehicle2"), 0);
  ASSERT_TRUE(Click("vehicleSelectionPanel/notEnoughCashPanel/card/btnCloseNotEnoughCashPanel"));
  EXPECT_FALSE(ShownHere("notEnoughCashPanel"));
  // Its store button takes the player on to the store, and the notice has done its work.
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnBuyVehicle"));
  ASSERT_TRUE(Click("vehicleSelectionPanel/notEnoughCashPanel/card/btnOpenStore"));
  EXPECT_TRUE(Shown("storePanel"));
  EXPECT_FALSE(ShownHere("notEnoughCashPanel"));
  // Back to the boat panel, so the purchase below starts from the same place as the refused ones.
  ASSERT_TRUE(Click("storePanel/frame/btnCloseStore"));

  prefs().set_int("Coins", price);
  // Sampled just before the purchase, which must raise the count by two and end with the
  // "purchase" sound as the last one played.
  const int clicks = Clicks();
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnBuyVehicle"));
  EXPECT_EQ(prefs().get_int("Coins"), 0);
  EXPECT_EQ(prefs().get_int("Vehicle2"), 1);
  EXPECT_EQ(Text("vehicleSelectionPanel/coinsText"), "0");
  EXPECT_TRUE(ShownHere("btnContinue"));
  EXPECT_FALSE(ShownHere("btnBuyVehicle"));
  EXPECT_EQ(Clicks(), clicks + 2);
  EXPECT_EQ(SoundManager::instance->lastOneShot, "purchase");
}

TEST_F(VehicleSelectionTest, buying_boat_4_makes_achievement_2_available_unless_it_was_claimed) {
  for (bool claimed : {false, true}) {
    SCOPED_TRACE(claimed);
    // The panel is opened before the preferences are set, so the purchase below has to read the
    // coins and the claimed state from the store as they stand then.
    VehicleSelection& boats = Open();
    prefs().set_int("Vehicle4", 0);
    prefs().set_int("Achievement2Available", 0);
    prefs().set_int("Achievement2Claimed", claimed ? 1 : 0);
    prefs().set_int("Coins", boats.prices[4]);
    // Cleared alongside the preference, because the panel holds its own copy and filled it when it
    // opened, before "Vehicle4" was set back to 0.
    boats.vehiclesUnlocked[4] = false;
    boats.SelectVehicle(4);
    boats.BuyVehicle();
    EXPECT_EQ(prefs().get_int("Vehicle4"), 1);
    // The boat is sold in both passes; an achievement already claimed must not become available a
    // second time.
    EXPECT_EQ(prefs().get_int("Achievement2Available"), claimed ? 0 : 1);
  }
}

TEST_F(VehicleSelectionTest, the_panel_reopens_on_the_last_owned_thumbnail_and_picks_up_prizes) {
  VehicleSelection& boats = Open();
  boats.SelectVehicle(5);  // not owned: not remembered
  EXPECT_EQ(prefs().get_int("currentItem"), 0);
  prefs().set_int("Vehicle5", 1);  // a daily prize while the panel is closed
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnBack"));
  ASSERT_TRUE(Click("mainPanel/btnPlay"));
  // Nothing was bought in the panel; reopening it is what brings the stored prize into the flag.
  EXPECT_TRUE(boats.vehiclesUnlocked[5]);
  ASSERT_TRUE(Click("vehicleSelectionPanel/thumbs/btnSelectVehicle5"));
  // Boat 5 was refused as the remembered choice while unowned; the same selection is kept now that
  // it is owned, and the next opening starts on it.
  EXPECT_EQ(prefs().get_int("currentItem"), 5);
  EXPECT_TRUE(ShownHere("thumbs/btnSelectVehicle5/glow"));
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnBack"));
  ASSERT_TRUE(Click("mainPanel/btnPlay"));
  EXPECT_EQ(boats.currentVehicle, 5);
  EXPECT_TRUE(ShownHere("btnContinue"));
}

TEST_F(VehicleSelectionTest, arrows_at_either_end_only_click_and_one_model_stands_on_the_stage) {
  VehicleSelection& boats = Open();
  int clicks = Clicks();
  // Called directly, because the arrow is hidden at this end of the row and could not be clicked.
  boats.Previous();
  EXPECT_EQ(boats.currentVehicle, 0);
  EXPECT_EQ(Clicks(), clicks + 1);
  boats.SelectVehicle(9);
  // Taken again after the selection, so the difference below belongs to Next() alone.
  clicks = Clicks();
  boats.Next();
  EXPECT_EQ(boats.currentVehicle, 9);
  EXPECT_EQ(Clicks(), clicks + 1);
  // Arrows and thumbnails mixed still leave one boat on the stage.
  boats.Previous();
  boats.Previous();
  boats.SelectVehicle(2);
  EXPECT_EQ(ShownModels(), 1);
  EXPECT_TRUE(boats.vehicles[2]->active_self());
}

TEST_F(VehicleSelectionTest, continue_takes_the_shown_boat_into_the_battle_and_opens_the_modes) {
  VehicleSelection& boats = Open();
  prefs().set_int("Vehicle3", 1);
  // The flag is set beside the preference because the panel is already open and will not refresh
  // its copy by itself here.
  boats.vehiclesUnlocked[3] = true;
  boats.SelectVehicle(3);
  boats.Previous();  // boat 2 shown by the arrow; "currentItem" stays 3
  prefs().set_int("Vehicle2", 1);
  boats.vehiclesUnlocked[2] = true;
  // Steps to boat 1 and back to 2, so the panel shows boat 2 again now that it is owned and offers
  // the continue button.
  boats.Previous();
  boats.Next();
  ASSERT_TRUE(Click("vehicleSelectionPanel/btnContinue"));
  // The battle gets the boat on the stage, 2, although the remembered thumbnail is still 3.
  EXPECT_EQ(GlobalConstant::seletedPlayer, 2);
  EXPECT_EQ(prefs().get_int("CurrentVehicle"), 2);
  EXPECT_EQ(prefs().get_int("currentItem"), 3);
  EXPECT_FALSE(Shown("vehicleSelectionPanel"));
  EXPECT_TRUE(Shown("modePanel"));
}

TEST_F(VehicleSelectionTest, the_stage_turns_slowly_by_itself_with_the_view_widened) {
  Open();
  engine::Object* camera = world->find_path("StageCamera");
  ASSERT_TRUE(camera);
  auto& orbit = *camera->get_component<SelectionCamMovemoment>();
  const engine::Vec3 start = camera->position();
  // At 0.1 degrees a frame, 600 frames make about 60 degrees, far enough for the distance check at
  // the end to tell turning from standing still.
  Frames(600);
  EXPECT_NEAR(orbit.x, 0.1f, 1e-3f) << "0.1 degrees a frame at the default speed";
  EXPECT_NEAR(camera->get_component<engine::render::Camera>()->field_of_view, 60.0f, 1e-3f);
  const float radius = glm::length(engine::Vec2(start.x, start.z));
  // Distance from the vertical axis, with height left out, must stay the same: the camera circles
  // the stage and neither drifts outwards nor closes in.
  EXPECT_NEAR(glm::length(engine::Vec2(camera->position().x, camera->position().z)), radius, 1e-2f);
  EXPECT_GT(glm::length(camera->position() - start), 1.0f);
}

// Every boat stands on the stage within the same box, framed by its model (masts and
// bows that reach past the hull included), and none so small that it is hard to see.
TEST_F(VehicleSelectionTest, every_boat_fits_the_stage_by_its_model_and_size_still_shows) {
  Open();
  for (int i = 0; i < 10; ++i) {
    engine::Object* model = world->find_path("Stage/Boat" + std::to_string(i));
    ASSERT_TRUE(model) << i;
    const auto* mesh = engine::render::find_mesh(*world, model->get_component<engine::render::MeshRenderer>()->mesh);
    ASSERT_TRUE(mesh) << i;
    // Starts inside out, so the first vertex replaces both corners.
    engine::Vec3 low{1e9f}, high{-1e9f};
    for (const auto& v : mesh->vertices) {
      // Brings the vertex from model space to the stage with the boat's scale and position, so the
      // limits apply to the size the player sees.
      const engine::Vec3 p = model->position() + v.position * model->local_scale();
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    EXPECT_LE(high.y, kStageHeight + 1e-3f) << "boat " << i << " reaches into the title";
    // The farthest the model extends from the stage centre along x or z, either way: with low.x at
    // -3 and high.x at 2, the reach along x is 3.
    const float reach = std::max({-low.x, high.x, -low.z, high.z});
    EXPECT_LE(reach, kStageMostReach + 1e-3f) << "boat " << i << " leaves the stage";
    // The lower bound guards against a boat shrunk too far to fit; it must cover more than half of
    // kStageReach.
    EXPECT_GT(reach, 0.5f * kStageReach) << "boat " << i << " is too small to see";
  }
}

}  // namespace
