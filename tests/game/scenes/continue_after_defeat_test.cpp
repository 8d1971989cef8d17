// The continue offer after a defeat on the real battle scenes: a video watched to the end
// revives the sunk boat and the battle goes on; any other end, the countdown or a defeat a
// revive cannot undo leads to the defeat panel, paid once.
#include <memory>

#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/battle_ads.hpp"
#include "game/battle/count_down_timer.hpp"
#include "game/battle/game_play.hpp"
#include "game/combat/player_health/health_controller.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {

// Stands in for the advertising layer: keeps the video "playing" until the test ends it.
struct HeldRewardedVideos : RewardedVideoService {
  // Counts the requests that reached this service, so a click that was ignored shows up as an
  // unchanged number.
  int shown = 0;
  // Starts at -1 so that a video that was never shown cannot pass for one shown with an index.
  int32_t index_when_shown = -1;
  RewardedVideoEnded pending;
  void ShowRewardedAd(RewardedVideoEnded on_end) override {
    ++shown;
    // The index is copied at the moment of the call, because it is a global that may have changed
    // by the time a test looks.
    index_when_shown = GlobalConstant::watchVideoIndex;
    pending = std::move(on_end);
  }
  // Ends the held video by running the stored callback in place, so a test can check the outcome
  // on the next line without running a frame. With nothing pending the assertion fails and only
  // this helper returns; the test goes on.
  void End(RewardedVideoEnd end) {
    ASSERT_TRUE(pending) << "no video is playing";
    // The callback is moved out and the member cleared before the call. A callback that asked for
    // another video would then have its new request kept, and a second End without a new video
    // fails instead of repeating the old outcome.
    auto on_end = std::move(pending);
    pending = nullptr;
    on_end(end);
  }
};

// Holds raw pointers into a world it does not manage itself: SetUp fills videos, StartBattle fills
// play and boat. Tests that rebuild the world must call both again before using them.
class ContinueAfterDefeat : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    auto held = std::make_unique<HeldRewardedVideos>();
    // The raw pointer has to be taken before the move, which leaves held empty. The world owns the
    // service from then on.
    videos = held.get();
    world->set_service<RewardedVideoService>(std::move(held));
  }

  // Stores mode and level before loading the scene, clicks the briefing away and runs one second
  // of battle. Its assertions return from this helper alone, so a failed start does not stop the
  // calling test.
  void StartBattle(const char* scene, int mode, int32_t level = 0) {
    prefs().set_int("Mode", mode);
    GlobalConstant::selectedLevel = level;
    RegisterBattleScenes(*world);
    // An empty scene under this name gives any switch to the menu somewhere to go without building
    // the real one.
    world->register_scene("Menu", [](engine::World&) {});
    ASSERT_TRUE(world->load_scene(scene));
    Frames(0.1);
    // Ten clicks at most, so a briefing that never closes fails the assertion below instead of
    // looping for ever.
    for (int i = 0; i < 10 && Shown("Canvas/briefingPanel"); ++i) Click("Canvas/briefingPanel/btnNextObjective");
    ASSERT_FALSE(Shown("Canvas/briefingPanel"));
    Frames(1);
    play = GamePlay::Instance.get();
    boat = LevelHandler::Instance->currentPlayer.get();
    ASSERT_TRUE(play && boat);
  }

  // A path that does not exist counts as not shown, just like an inactive object or one under an
  // inactive parent. After renaming a scene object, check the expectations of false too, since
  // they would still pass.
  bool Shown(const std::string& path) const {
    const engine::Object* o = world->find_path(path);
    return o && o->active_in_hierarchy();
  }
  // Presses only what a player could reach: a missing or hidden object, or one without a button,
  // gives false and nothing is clicked.
  bool Click(const std::string& path) {
    engine::Object* o = world->find_path(path);
    auto* button = o && o->active_in_hierarchy() ? o->get_component<engine::ui::Button>() : nullptr;
    return button && button->click();
  }
  bool ClickWatch() { return Click("Canvas/watchVideoToContinue/btnWatchVideoToCountinue"); }
  // Does not check the path: the object must exist and carry a text, though it may be hidden.
  std::string Label(const std::string& path) const {
    return world->find_path(path)->get_component<engine::ui::Text>()->text;
  }
  HealthController& Health() { return *boat->get_component<HealthController>(); }

  // The HUD's parts that belong to play and should leave the screen to a panel.
  std::string PlayPartsShown() const {
    // Joins the visible parts in a fixed order, so one comparison covers them all and a failure
    // prints which part is wrong. Each entry but the last ends in a space: the minimap alone gives
    // "Minimap " and everything gives kAllPlayParts.
    std::string shown;
    for (const char* part : {"Canvas/controlCanvas/btnPause", "Canvas/controlCanvas/objectiveRows",
                             "Canvas/controlCanvas/playerHealth", "Minimap", "TouchControls"})
      if (Shown(part)) shown += std::string(part) + " ";
    if (engine::render::unit_overlays_shown(*world)) shown += "arrows ";
    if (HealthBarsDrawn()) shown += "bars";
    return shown;
  }
  // Must keep the order and spacing that PlayPartsShown produces; a part added there has to be
  // added here as well.
  static constexpr const char* kAllPlayParts =
      "Canvas/controlCanvas/btnPause Canvas/controlCanvas/objectiveRows Canvas/controlCanvas/playerHealth Minimap "
      "TouchControls arrows bars";
  // Whether the renderer would draw any unit's floating health bar over the battle camera's view.
  bool HealthBarsDrawn() const {
    const auto cameras = world->find_components<engine::render::Camera>();
    EXPECT_EQ(cameras.size(), 1u);
    // The expectation above records a wrong count but does not return, so this keeps cameras[0]
    // from reading an empty list.
    if (cameras.empty()) return false;
    const engine::Object& eye = cameras[0]->object();
    const engine::Vec2 canvas = engine::ui::canvas_size(*world);
    const engine::Mat4 view = engine::render::camera_view_projection(eye, *cameras[0], canvas.x / canvas.y);
    return !engine::render::health_bars_in_view(*world, view, eye.position(), canvas).empty();
  }

  // Sinks the boat and lets it go under: buoyancy gone, the camera rig left behind.
  void SinkBoat() {
    // Far more damage than the boat can take. The 2.5 seconds that follow are part of the
    // contract: callers subtract them from the defeat delay and expect the countdown to stand at
    // 3.
    Hit(*boat, 10000);
    Frames(2.5);
    ASSERT_FALSE(Health().isAlive);
    ASSERT_TRUE(GlobalConstant::isGameOver);
    ASSERT_FALSE(boat->find_child("Floating")->active_self());
  }

  HeldRewardedVideos* videos = nullptr;
  GamePlay* play = nullptr;
  engine::Object* boat = nullptr;
};

}  // namespace

TEST_F(ContinueAfterDefeat, a_watched_video_revives_the_boat_and_the_battle_can_still_be_won) {
  StartBattle("CareerMode", 0);
  // Colour, position and camera rig are read before the sinking, as the values the revive has to
  // restore.
  const auto* hull = boat->get_component<engine::render::MeshRenderer>();
  const engine::Vec4 hull_colour = hull->color();
  const engine::Vec3 afloat_at = boat->position();
  // The pointer is kept because the sunk boat loses the rig as a child, after which find_child on
  // the boat could not reach it.
  engine::Object* rig = boat->find_child("CameraRig");
  SinkBoat();
  EXPECT_EQ(hull->color(), engine::Vec4(0, 0, 0, 1));
  EXPECT_EQ(rig->parent(), nullptr);
  EXPECT_TRUE(Shown("Canvas/watchVideoToContinue"));
  EXPECT_FALSE(Shown("TouchControls")) << "no boat controls under the offer";
  EXPECT_FALSE(Shown("Canvas/controlCanvas/missileCount"));
  EXPECT_EQ(Label("Canvas/watchVideoToContinue/continueTitle"), "CONTINUE?");
  EXPECT_EQ(Label("Canvas/watchVideoToContinue/countDownTimeText"), "3");  // 2.5 s of 5 gone

  ASSERT_TRUE(ClickWatch());
  EXPECT_EQ(videos->shown, 1);
  EXPECT_EQ(videos->index_when_shown, GlobalConstant::kContinueBattleVideo);
  // The button is still there and accepts the click, so true is expected; what must not change is
  // the number of videos shown.
  EXPECT_TRUE(ClickWatch());
  EXPECT_EQ(videos->shown, 1) << "one video at a time";
  // The countdown and the defeat step wait for the video, however long it plays.
  Frames(10);
  EXPECT_FALSE(Shown("Canvas/gameOverPanel"));
  EXPECT_EQ(Label("Canvas/watchVideoToContinue/countDownTimeText"), "3");

  videos->End(RewardedVideoEnd::Watched);
  EXPECT_FALSE(GlobalConstant::isGameOver);
  EXPECT_FALSE(Shown("Canvas/watchVideoToContinue"));
  EXPECT_TRUE(Health().isAlive);
  EXPECT_EQ(boat->get_component<DamageManager>()->HP, Health().maxhealth);
  EXPECT_EQ(hull->color(), hull_colour);
  EXPECT_FALSE(boat->find_child("fire")->active_self());
  EXPECT_FALSE(boat->find_child("smoke")->active_self());
  EXPECT_TRUE(boat->find_child("Floating")->active_self());
  EXPECT_EQ(rig->parent(), boat);
  EXPECT_FALSE(play->isRun);
  EXPECT_FLOAT_EQ(play->playerHealhImage->fill_amount, 1.0f);
  Frames(8);  // past where the cancelled defeat step would have run
  EXPECT_FALSE(Shown("Canvas/gameOverPanel"));
  EXPECT_TRUE(Shown("TouchControls")) << "the controls come back with the boat";
  EXPECT_TRUE(Shown("Canvas/controlCanvas/missileCount"));
  // Compares with the height before the sinking and leaves one unit for the movement of the sea.
  EXPECT_NEAR(boat->position().y, afloat_at.y, 1.0f) << "afloat, not on its way down";
  // The difference of two unit vectors has length 2 sin(angle / 2), so 0.2 allows a tilt of about
  // 11 degrees.
  EXPECT_LT(glm::length(boat->up() - engine::Vec3(0, 1, 0)), 0.2f) << "upright";

  // Destroying the coastal guns is what wins this level; other objects tagged as enemies are left
  // alone.
  for (engine::Object* gun : world->find_with_tag("Enemy"))
    if (gun->name() == "CoastalGun") Hit(*gun, 10000);
  ASSERT_TRUE(GlobalConstant::isGameSuccess);
  Frames(6.2);
  EXPECT_TRUE(Shown("Canvas/gameSuccessPanel"));
  EXPECT_FALSE(Shown("Canvas/gameOverPanel"));
  EXPECT_GT(prefs().get_int("Coins"), 900);
}

TEST_F(ContinueAfterDefeat, the_play_parts_of_the_hud_leave_every_panel_alone_and_come_back_with_play) {
  StartBattle("CareerMode", 0);
  EXPECT_EQ(PlayPartsShown(), kAllPlayParts);
  ASSERT_TRUE(Click("Canvas/controlCanvas/btnPause"));
  // A few frames let the HUD follow the change of state before its parts are read.
  Frames(0.1);
  EXPECT_EQ(PlayPartsShown(), "") << "under the pause panel";
  ASSERT_TRUE(Click("Canvas/pausePanel/btnResume"));
  Frames(0.1);
  EXPECT_EQ(PlayPartsShown(), kAllPlayParts) << "after resuming";

  SinkBoat();
  EXPECT_EQ(PlayPartsShown(), "") << "under the continue offer";
  EXPECT_TRUE(Shown("Canvas/controlCanvas")) << "the level clock on it runs on";
  ASSERT_TRUE(ClickWatch());
  videos->End(RewardedVideoEnd::Watched);
  Frames(0.1);
  EXPECT_EQ(PlayPartsShown(), kAllPlayParts) << "after the revive";

  for (engine::Object* gun : world->find_with_tag("Enemy"))
    if (gun->name() == "CoastalGun") Hit(*gun, 10000);
  Frames(0.1);
  EXPECT_TRUE(Shown("Canvas/completeTitle"));
  EXPECT_EQ(PlayPartsShown(), "") << "under the victory title";
  // Comes on top of the 0.1 seconds already run since the last gun fell, so the results are due by
  // now.
  Frames(double(GamePlay::kVictoryDelay));
  ASSERT_TRUE(Shown("Canvas/gameSuccessPanel"));
  EXPECT_EQ(PlayPartsShown(), "") << "under the results";

  // The restart brings the briefing back. From here on the test goes by scene paths only, because
  // play and boat were read before it.
  ASSERT_TRUE(Click("Canvas/gameSuccessPanel/btnRestart"));
  Frames(0.1);
  EXPECT_EQ(PlayPartsShown(), "") << "under the briefing";
  for (int i = 0; i < 10 && Shown("Canvas/briefingPanel"); ++i) Click("Canvas/briefingPanel/btnNextObjective");
  Frames(0.1);
  EXPECT_EQ(PlayPartsShown(), kAllPlayParts) << "after the restart";
}

// An open offer of more missiles, kits or air strikes is no use to a sunk boat or a won
// battle, and must not sit over the continue offer or the results.
TEST_F(ContinueAfterDefeat, open_offers_of_consumables_close_when_the_boat_sinks_or_the_battle_is_won) {
  StartBattle("CareerMode", 0);
  auto open_all = [this] {
    // Opens the offers directly, without first using up the stock of each consumable.
    for (auto offer : {BattleHud::Consumable::Missile, BattleHud::Consumable::Help, BattleHud::Consumable::Health})
      play->OfferConsumable(offer);
  };
  auto offers_shown = [this] {
    return int(Shown("Canvas/getMissile")) + int(Shown("Canvas/getAirAttack")) + int(Shown("Canvas/getHealthKit"));
  };
  open_all();
  // Proves that all three were open; without it the zero after the sinking would mean nothing.
  ASSERT_EQ(offers_shown(), 3);
  SinkBoat();
  EXPECT_EQ(offers_shown(), 0) << "after sinking";
  ASSERT_TRUE(ClickWatch());
  videos->End(RewardedVideoEnd::Watched);
  Frames(0.1);
  open_all();
  for (engine::Object* gun : world->find_with_tag("Enemy"))
    if (gun->name() == "CoastalGun") Hit(*gun, 10000);
  Frames(0.1);
  EXPECT_EQ(offers_shown(), 0) << "after winning";
}

// A missile press with none left opens the offer of a video; the battle waits while it is
// open (the boat at full throttle does not move, the clock does not run, a pause and resume
// in between does not start it) and runs on once it is closed.
TEST_F(ContinueAfterDefeat, an_offer_of_more_missiles_holds_the_battle_until_it_is_closed) {
  // The input service is in place before the scene loads, and the reference lets the test feed it
  // afterwards.
  auto& input = world->emplace_service<engine::Input>();
  StartBattle("CareerMode", 0);
  // Both the running count and the saved one are emptied, so the press finds no missile in either.
  GlobalConstant::missileAmmo = 0;
  prefs().set_int("missileAmmo", 0);
  // One second at full throttle gets the boat moving, so standing still later can only come from
  // the offer.
  input.set_axis("Vertical", 1.0f);
  Frames(1.0);
  input.press("Fire2");
  Frames(0.1);
  ASSERT_TRUE(Shown("Canvas/getMissile"));
  const engine::Vec3 at = boat->position();
  const double game_time = world->time().time;
  Frames(3.0);
  EXPECT_LT(glm::length(boat->position() - at), 0.01f) << "the boat sailed on under the offer";
  // Exact equality is right here: a held clock adds nothing at all, however many frames run.
  EXPECT_EQ(world->time().time, game_time);
  // Resuming lifts the pause but must leave the hold of the offer in force.
  ASSERT_TRUE(Click("Canvas/controlCanvas/btnPause"));
  ASSERT_TRUE(Click("Canvas/pausePanel/btnResume"));
  Frames(1.0);
  EXPECT_EQ(world->time().time, game_time) << "resumed under an open offer";
  ASSERT_TRUE(Click("Canvas/getMissile/btnCloseMissile"));
  Frames(1.0);
  // One second of frames should add about one second of game time; 0.9 leaves room for frame
  // steps.
  EXPECT_GT(world->time().time, game_time + 0.9);
  EXPECT_GT(glm::length(boat->position() - at), 1.0f) << "the battle runs on once the offer is closed";
}

TEST_F(ContinueAfterDefeat, a_second_sinking_offers_no_second_revive) {
  StartBattle("CareerMode", 0);
  SinkBoat();
  ASSERT_TRUE(ClickWatch());
  videos->End(RewardedVideoEnd::Watched);
  Frames(1);
  SinkBoat();
  EXPECT_TRUE(Shown("Canvas/watchVideoToContinue"));
  EXPECT_FALSE(Shown("Canvas/watchVideoToContinue/btnWatchVideoToCountinue"));
  EXPECT_EQ(Label("Canvas/watchVideoToContinue/continueTitle"), "NO CONTINUE LEFT");
  // Calls the handler directly, since Click refuses a hidden button. The count stays at the one
  // video of the first revive.
  play->gameplayBtnClick("btnWatchVideoToCountinue");
  EXPECT_EQ(videos->shown, 1);
  // SinkBoat has used 2.5 seconds of the delay. With five seconds that leaves 2.5, and the extra
  // 0.1 carries the test past the moment the panel appears.
  Frames(double(GamePlay::kDefeatDelay) - 2.5 + 0.1);
  EXPECT_TRUE(Shown("Canvas/gameOverPanel"));
  EXPECT_FALSE(Shown("Canvas/watchVideoToContinue"));
}

TEST_F(ContinueAfterDefeat, an_idle_player_sees_the_countdown_then_the_defeat_panel_at_five_seconds_paid_once) {
  StartBattle("CashMode", 3);
  GlobalConstant::cashModeCash = 70;
  // Worked out before the defeat: the cash collected plus the amount the level itself adds.
  const int32_t payout = 70 + TargetKillManager::Instance->cashAmmount;
  Hit(*boat, 10000);
  Frames(2.0 / 60);  // the boat's frame sees it sink, the HUD's sees the defeat
  ASSERT_TRUE(Shown("Canvas/watchVideoToContinue"));
  EXPECT_TRUE(Shown("Canvas/watchVideoToContinue/btnWatchVideoToCountinue"));
  // With a five-second delay, 0.03 + 4.78 = 4.82 seconds have passed, so the panel is still about
  // 0.18 away. The label reads 0 here but 3 at 2.5 seconds left, so it shows the nearest whole
  // second.
  Frames(double(GamePlay::kDefeatDelay) - 0.2 - 1.0 / 60);
  EXPECT_FALSE(Shown("Canvas/gameOverPanel"));
  EXPECT_EQ(Label("Canvas/watchVideoToContinue/countDownTimeText"), "0");
  Frames(0.3);
  EXPECT_TRUE(Shown("Canvas/gameOverPanel"));
  EXPECT_FALSE(Shown("Canvas/watchVideoToContinue"));
  EXPECT_EQ(PlayPartsShown(), "") << "under the defeat panel";
  EXPECT_FALSE(play->countDownStart);
  // Long enough for a second payment to show up in the exact comparison of the coins.
  Frames(6);
  EXPECT_EQ(prefs().get_int("Coins"), payout);
  EXPECT_EQ(videos->shown, 0);
}

TEST_F(ContinueAfterDefeat, a_video_not_watched_to_the_end_shows_the_defeat_panel_at_once_paid_once) {
  for (RewardedVideoEnd end : {RewardedVideoEnd::Skipped, RewardedVideoEnd::Failed, RewardedVideoEnd::NotAvailable}) {
    SCOPED_TRACE(int(end));
    // The test framework has already called SetUp once and will call TearDown at the end, so
    // tearing down first keeps the calls paired and gives each ending a fresh world.
    TearDown();
    SetUp();
    // The exact comparison below needs a balance of zero, whatever the previous round paid.
    prefs().set_int("Coins", 0);
    StartBattle("CashMode", 3);
    GlobalConstant::cashModeCash = 40;
    const int32_t payout = 40 + TargetKillManager::Instance->cashAmmount;
    SinkBoat();
    ASSERT_TRUE(ClickWatch());
    // Together with the sinking this makes 5.5 seconds, past the five-second delay, so the missing
    // panel shows that the video holds the defeat back.
    Frames(3);
    EXPECT_FALSE(Shown("Canvas/gameOverPanel"));
    videos->End(end);
    EXPECT_TRUE(Shown("Canvas/gameOverPanel"));
    EXPECT_FALSE(Shown("Canvas/watchVideoToContinue"));
    EXPECT_TRUE(GlobalConstant::isGameOver);
    EXPECT_FALSE(Health().isAlive);
    // Runs on past the time of the ordinary defeat step, which must not pay again after the early
    // panel.
    Frames(8);
    EXPECT_EQ(prefs().get_int("Coins"), payout);
  }
}

TEST_F(ContinueAfterDefeat, defeats_by_the_clock_or_the_escort_offer_no_revive) {
  struct Case {
    const char* name;
    int32_t level;  // career: 2 escorts a freighter, 4 runs against a 180 s clock
    const char* title;
  };
  for (const Case& c : {Case{"clock", 4, "TIME IS UP"}, Case{"escort", 2, "ESCORT LOST"}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartBattle("CareerMode", 0, c.level);
    if (c.level == 4) {
      // Leaves the clock so little that it runs out within the 0.2 seconds of frames below.
      play->levelTimer->totalTime = 0.05f;
    } else {
      Hit(*LevelHandler::Instance->ship_Protected, 100000);
    }
    Frames(0.2);
    ASSERT_TRUE(GlobalConstant::isGameOver);
    // The boat sinking on top of it changes nothing: the battle is lost either way.
    Hit(*boat, 10000);
    Frames(0.5);
    EXPECT_TRUE(Shown("Canvas/watchVideoToContinue"));
    EXPECT_FALSE(Shown("Canvas/watchVideoToContinue/btnWatchVideoToCountinue"));
    EXPECT_EQ(Label("Canvas/watchVideoToContinue/continueTitle"), c.title);
    // Opened right before the call, so the message found must come from this click and not from
    // the defeat before it.
    engine::LogCapture log;
    play->gameplayBtnClick("btnWatchVideoToCountinue");
    EXPECT_TRUE(log.contains("Continue: this defeat cannot be undone by a video"));
    EXPECT_EQ(videos->shown, 0);
    Frames(double(GamePlay::kDefeatDelay));
    EXPECT_TRUE(Shown("Canvas/gameOverPanel"));
    EXPECT_TRUE(GlobalConstant::isGameOver);
  }
}

TEST_F(ContinueAfterDefeat, a_clock_that_runs_out_while_the_video_plays_keeps_the_defeat) {
  StartBattle("CareerMode", 0, 4);
  // The boat sinks while time remains, so the defeat can still be undone and the button is
  // offered. The clock then runs out behind the video, and even a video watched to the end no
  // longer revives.
  SinkBoat();
  ASSERT_TRUE(ClickWatch());
  play->levelTimer->totalTime = 0.05f;
  Frames(0.2);
  videos->End(RewardedVideoEnd::Watched);
  EXPECT_TRUE(Shown("Canvas/gameOverPanel"));
  EXPECT_TRUE(GlobalConstant::isGameOver);
  EXPECT_FALSE(Health().isAlive);
}
