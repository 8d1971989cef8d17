// Battles played through their real scenes the way a player meets them: fingers on the
// controls and on the adverts, the clock run out, the traffic left to fill the sea.
#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/packages/boat/boat.hpp"
#include "engine/render/render.hpp"
#include "game/combat/unit_health/camera_shake.hpp"
#include "game/control/input_handler.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {

class BattlePlay : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    world->emplace_service<engine::Input>();  // as the executable installs it
  }

  void StartBattle(const char* scene, int mode) {
    LoadBattleScene(scene, mode);
    ReadBriefing();
    Frames(0.1);
    ASSERT_FALSE(world->find_path("Canvas/briefingPanel")->active_self());
  }

  InputHandler* PlayerHelm() const {
    engine::Object* boat = world->find_first_with_tag("Player");
    auto* controller = boat ? boat->get_component<engine::ShipController>() : nullptr;
    return controller ? controller->input_as<InputHandler>() : nullptr;
  }
};

}  // namespace

TEST_F(BattlePlay, the_lever_left_anywhere_is_the_throttle_the_boat_gets) {
  for (int controls : {1, 2}) {  // tilt (the stick where no sensor is) and wheel
    SCOPED_TRACE(controls);
    ResetProcessState();
    prefs().set_int("Controls", controls);
    StartBattle("CareerMode", 0);
    auto* touch = world->find_components<engine::TouchControls>().front();
    engine::Object* lever = touch->part("Lever");
    if (!lever) {
      EXPECT_EQ(touch->shown_scheme(), engine::ControlScheme::Buttons);
      continue;
    }
    InputHandler* helm = PlayerHelm();
    ASSERT_NE(helm, nullptr);
    const engine::ui::ScreenRect track = engine::ui::compute_rect(*lever);
    // A track fraction of the way up from the bottom.
    auto at = [&](float up) { return engine::Vec2{track.center().x, track.y + track.height * (1.0f - up)}; };
    auto& pointers = engine::Pointers::of(*world);
    pointers.down(7, at(1.02f));  // at the very top, a little past it
    Frames(0.5);
    EXPECT_NEAR(helm->throttle, 1.0f, 0.01f);
    // Back to the middle of the track and let go: the boat slows to the lever's setting.
    const float middle = engine::TouchControls::kLeverMin + 0.5f * (1.0f - engine::TouchControls::kLeverMin);
    pointers.move(7, at(0.5f));
    pointers.up(7, at(0.5f));
    Frames(0.5);
    EXPECT_NEAR(helm->throttle, middle, 0.01f);
    Frames(3);
    EXPECT_NEAR(helm->throttle, middle, 0.01f) << "the throttle holds where the lever was left";
    // Up a little, then down to the stop strip: stopped at once.
    pointers.down(8, at(0.5f));
    pointers.move(8, at(0.8f));
    Frames(0.2);
    EXPECT_NEAR(helm->throttle, engine::TouchControls::kLeverMin + 0.8f * (1.0f - engine::TouchControls::kLeverMin),
                0.01f);
    pointers.move(8, at(0.05f));
    pointers.up(8, at(0.05f));
    Frames(0.1);
    EXPECT_LT(helm->throttle, 1e-6f);
  }
}

TEST_F(BattlePlay, the_level_clock_stops_at_its_last_value_when_time_is_up) {
  GlobalConstant::selectedLevel = 2;  // a 30 s race
  StartBattle("TimeAttack", 1);
  engine::Object* clock = world->find_path("Canvas/controlCanvas/TimerText");
  const auto* text = world->find_path("Canvas/controlCanvas/TimerText/timer")->get_component<engine::ui::Text>();
  for (int i = 0; i < 40 * 60 && !GlobalConstant::isGameOver; ++i) world->step(1.0 / 60);
  ASSERT_TRUE(GlobalConstant::isGameOver);
  const std::string last = text->text;
  EXPECT_EQ(last, "00:00");
  for (double seconds : {0.5, 6.0}) {  // under the continue offer, then the defeat panel
    Frames(seconds);
    EXPECT_TRUE(clock->active_in_hierarchy()) << seconds;
    EXPECT_TRUE(text->enabled());
    EXPECT_EQ(text->text, last);
  }
  EXPECT_TRUE(world->find_path("Canvas/gameOverPanel")->active_self());
  EXPECT_FALSE(world->find_path("Canvas/controlCanvas/missileCount")->active_in_hierarchy());
}

TEST_F(BattlePlay, live_traffic_never_passes_the_levels_limit_when_its_fixed_small_boats_sink) {
  GlobalConstant::selectedLevel = 2;  // two fixed small boats, at most two in traffic
  StartBattle("TimeAttack", 1);
  const LevelData* level = LevelHandler::Current();
  ASSERT_NE(level, nullptr);
  const size_t most = size_t(level->maxEnemy);
  std::vector<engine::Handle<engine::Object>> fixed;
  // The fixed boats are still where the level placed them; traffic appears around a point
  // ahead of the player's boat.
  for (engine::Object* o : world->find_with_tag("Enemy"))
    for (const engine::Vec3& at : level->EnemeyPos)
      if (o->name() == level->Enemey &&
          glm::distance(glm::vec2(o->position().x, o->position().z), glm::vec2(at.x, at.z)) < 5.0f)
        fixed.emplace_back(o);
  ASSERT_EQ(fixed.size(), level->EnemeyPos.size());
  auto traffic = [&] {
    size_t live = 0;
    for (engine::Object* o : world->find_with_tag("Enemy"))
      if (std::none_of(fixed.begin(), fixed.end(), [o](const auto& f) { return f.get() == o; })) ++live;
    return live;
  };
  size_t peak = 0;
  for (int i = 0; i < 2 * 60; ++i) {
    world->step(1.0 / 60);
    peak = std::max(peak, traffic());
  }
  EXPECT_EQ(peak, most) << "the spawner fills its places";
  for (auto& f : fixed) Hit(*f, 100000);
  for (int i = 0; i < 10 * 60 && !GlobalConstant::isGameOver; ++i) {
    world->step(1.0 / 60);
    peak = std::max(peak, traffic());
  }
  EXPECT_EQ(peak, most);
}

TEST_F(BattlePlay, a_death_shakes_the_camera_the_player_sees_through_and_puts_it_back) {
  StartBattle("CareerMode", 0);
  const auto cameras = world->find_components<engine::render::Camera>();
  ASSERT_EQ(cameras.size(), 1u);
  engine::Object* rig = cameras[0]->object().parent();
  ASSERT_NE(rig, nullptr);
  auto* follow = rig->get_component<engine::CameraFollow>();
  ASSERT_TRUE(CameraShake::Instance);
  ASSERT_EQ(&CameraShake::Instance->object(), rig);
  const engine::Vec3 rest = rig->local_position();
  Hit(*world->find_with_tag("Enemy").front(), 100000);
  world->step(1.0 / 60);
  EXPECT_FALSE(follow->enabled()) << "the follow waits while the rig shakes";
  const engine::Vec3 shaken = rig->local_position();
  EXPECT_NE(shaken, rest);
  EXPECT_LE(std::abs(shaken.x - rest.x), 0.1f + 1e-4f);
  EXPECT_LE(std::abs(shaken.y - rest.y), 0.1f + 1e-4f);
  EXPECT_EQ(shaken.z, rest.z);
  Frames(0.2);
  EXPECT_TRUE(follow->enabled());
}
