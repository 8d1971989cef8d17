// The battle camera frames the nearest threat with the player's boat and lets the player
// look around; a small scene: a boat at rest heading +Z, its camera rig, maybe an enemy.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/packages/boat/boat.hpp"
#include "engine/packages/weapons/weapons.hpp"
#include "engine/render/render.hpp"
#include "game/combat/setup/islands.hpp"
#include "game/control/battle_camera.hpp"

namespace {

class BattleCameraScene : public ::testing::Test {
 protected:
  BattleCameraScene() {
    engine::weapons::install_weapons(world, {"Dead"});
    boat.set_tag("Player");
    follow.offset = {0.0f, 6.0f, -18.0f};
    rig.add_component<BattleCamera>();
    world.create("Camera", &rig).add_component<engine::render::Camera>();
  }
  void Seconds(float s) {
    for (int i = 0; i < int(s * 60.0f); ++i) world.step(1.0 / 60.0);
  }
  engine::Object& Enemy(engine::Vec3 at) {
    auto& enemy = world.create("Enemy");
    enemy.set_tag("Enemy");
    enemy.set_position(at);
    return enemy;
  }
  float Height() const { return rig.position().y; }
  float Back() const { return -rig.position().z; }

  // Members are built in this order and each uses the one before it, so the world must stay first
  // and `follow` last.
  engine::World world;
  engine::Object& boat = world.create("Boat");
  engine::Object& rig = world.create("CameraRig", &boat);
  engine::CameraFollow& follow = rig.add_component<engine::CameraFollow>();
};

TEST_F(BattleCameraScene, with_no_threat_near_the_camera_sits_behind_the_boat) {
  Enemy({0, 0, 2000});  // far beyond the threat range
  Seconds(4);
  EXPECT_FALSE(follow.focus);
  EXPECT_NEAR(Height(), 6.0f, 0.01f);
  EXPECT_NEAR(Back(), 18.0f, 0.01f);
  EXPECT_NEAR(rig.position().x, 0.0f, 0.01f);
}

TEST_F(BattleCameraScene, a_near_threat_raises_and_pulls_back_the_view_towards_it_smoothly_and_it_returns_when_gone) {
  Seconds(1);
  engine::Handle<engine::Object> enemy(&Enemy({80, 0, 120}));
  Seconds(0.1f);
  // Six frames in, the rig may have risen by less than 0.6, although it ends more than 2.5 higher.
  EXPECT_LT(Height(), 6.6f) << "the change is eased, not a jump";
  Seconds(5);
  EXPECT_GT(follow.framing(), 0.5f);
  EXPECT_GT(Height(), 8.5f);
  // Measured over the ground, where the usual distance is 18.
  EXPECT_GT(std::hypot(rig.position().x, rig.position().z), 25.0f);
  // Turned towards the threat (off the starboard bow): the rig swings to port, the view to starboard.
  EXPECT_LT(rig.position().x, -2.0f);
  const engine::Vec3 view = rig.forward();
  EXPECT_GT(view.x, 0.1f);
  EXPECT_GT(view.z, 0.5f) << "the boat stays ahead";

  world.destroy(*enemy);
  Seconds(8);
  EXPECT_NEAR(Height(), 6.0f, 0.3f);
  EXPECT_NEAR(rig.position().x, 0.0f, 0.5f);
}

TEST_F(BattleCameraScene, dragging_over_open_water_turns_the_view_and_it_swings_back_after) {
  auto& pointers = world.emplace_service<engine::Pointers>();
  pointers.down(1, {640, 400});
  // A frame passes with the finger down and still, so the press is seen before the drag.
  world.step(1.0 / 60.0);
  for (int i = 0; i < 30; ++i) {
    // One move a frame, 30 moves of 8 pixels, takes the finger from 640 to 880, where it is later
    // lifted.
    pointers.move(1, {640.0f + 8.0f * float(i + 1), 400});
    world.step(1.0 / 60.0);
  }
  EXPECT_GT(follow.look_yaw, 60.0f);
  // The finger is still down, so the view holds its angle while the rig comes round.
  Seconds(1);
  EXPECT_LT(rig.position().x, -5.0f) << "the rig went round to port";
  EXPECT_GT(rig.forward().x, 0.3f) << "looking to starboard";
  pointers.up(1, {880, 400});
  Seconds(6);
  EXPECT_NEAR(follow.look_yaw, 0.0f, 1.0f);
  EXPECT_NEAR(rig.position().x, 0.0f, 0.6f);
}

TEST_F(BattleCameraScene, the_right_stick_points_the_view_and_it_swings_back_when_let_go) {
  auto& input = world.emplace_service<engine::Input>();
  input.set_axis(engine::kCameraLookAxis, -0.5f);
  Seconds(2);
  // The stick sets an angle and not a speed of turning: half deflection settles at half of
  // maxLookDegrees, however long it is held.
  EXPECT_NEAR(follow.look_yaw, -0.5f * rig.get_component<BattleCamera>()->maxLookDegrees, 2.0f);
  EXPECT_LT(rig.forward().x, -0.3f) << "looking to port";
  input.set_axis(engine::kCameraLookAxis, 0.0f);
  world.step(1.0 / 60.0);
  const float just_released = follow.look_yaw;
  EXPECT_LT(just_released, -60.0f) << "no jump back";
  Seconds(6);
  EXPECT_NEAR(follow.look_yaw, 0.0f, 1.0f);
}

// Whether every point of the line from a to b, up to share upto, is clear of the land by clearance.
bool LineClear(const std::vector<Island>& islands, engine::Vec3 a, engine::Vec3 b, float upto, float clearance) {
  for (int i = 0; i <= 100; ++i) {
    const engine::Vec3 p = glm::mix(a, b, upto * float(i) / 100.0f);
    const float land = IslandGround(islands, {p.x, p.z});
    if (land > 0.0f && p.y < land + clearance) return false;
  }
  return true;
}

TEST_F(BattleCameraScene, an_island_astern_lifts_the_view_clear_of_the_land_and_it_comes_back_down_after) {
  // The boat lies off the beach heading out to sea; the rig's usual place is over the slope.
  const std::vector<Island> islands{{{0.0f, -152.0f}, 150.0f}};
  world.emplace_service<engine::Physics>(world);
  AddIslands(world, islands, 0.0f);
  ASSERT_GT(IslandGround(islands, {0.0f, -18.0f}), 6.0f) << "the usual place is inside the hill";
  Seconds(2);
  EXPECT_TRUE(LineClear(islands, {0.0f, 2.0f, 0.0f}, rig.position(), 1.0f, 2.9f))
      << "the view or its line to the boat is in the rock";
  EXPECT_GT(Back(), 15.0f) << "risen over the slope, not pulled in close to the boat";
  EXPECT_GT(rig.forward().z, 0.5f) << "looking at the boat";

  boat.set_position({0.0f, 0.0f, 200.0f});
  Seconds(6);
  EXPECT_NEAR(rig.position().z, 200.0f - 18.0f, 0.3f);
  EXPECT_NEAR(Height(), 6.0f, 0.3f);
}

TEST_F(BattleCameraScene, a_gun_ashore_behind_the_shoulder_of_a_hill_is_seen_over_it) {
  // The boat runs past the island; the gun stands on its far beach, behind the hill
  // from where the rig usually sits.
  const std::vector<Island> islands{{{-80.0f, 60.0f}, 60.0f}};
  world.emplace_service<engine::Physics>(world);
  AddIslands(world, islands, 0.0f);
  const engine::Vec3 gun{-55.0f, 0.0f, 120.0f};
  const float ashore = IslandGround(islands, {gun.x, gun.z});
  Enemy({gun.x, ashore, gun.z});
  const engine::Vec3 usual{0.0f, 6.0f * 1.8f, -18.0f * 1.8f};
  ASSERT_FALSE(LineClear(islands, usual, {gun.x, ashore + 2.0f, gun.z}, 0.9f, 0.0f))
      << "the hill hides the gun from the usual place";
  Seconds(6);
  EXPECT_TRUE(LineClear(islands, rig.position(), {gun.x, ashore + 2.0f, gun.z}, 0.9f, 0.0f))
      << "the view sees over the hill";
  EXPECT_TRUE(LineClear(islands, rig.position(), {0.0f, 2.0f, 0.0f}, 1.0f, 2.9f));
  EXPECT_GT(rig.forward().z, 0.3f) << "the boat stays ahead";
}

TEST_F(BattleCameraScene, land_off_one_side_turns_the_view_to_the_open_water_and_it_turns_back_after) {
  // The boat runs along the island's shore with the land to port.
  const std::vector<Island> islands{{{-140.0f, 60.0f}, 100.0f}};
  world.emplace_service<engine::Physics>(world);
  AddIslands(world, islands, 0.0f);
  Seconds(5);
  EXPECT_GT(rig.forward().x, 0.25f) << "looking to starboard, away from the land";
  EXPECT_GT(rig.forward().z, 0.3f) << "the boat stays ahead";
  EXPECT_TRUE(LineClear(islands, rig.position(), {0.0f, 2.0f, 0.0f}, 1.0f, 2.9f));

  boat.set_position({600.0f, 0.0f, 0.0f});
  Seconds(6);
  EXPECT_NEAR(rig.forward().x, 0.0f, 0.05f);
  EXPECT_NEAR(Height(), 6.0f, 0.3f);
}

// What the camera shows at an aspect ratio, by rays through a grid over the frame: the share
// that meets an island before the sea or the sky, and whether points stand inside the frame.
struct View {
  engine::Mat4 view_projection;
  engine::Vec3 eye;

  View(const engine::Object& camera_object, float aspect) : eye(camera_object.position()) {
    view_projection = engine::render::camera_view_projection(
        camera_object, *camera_object.get_component<engine::render::Camera>(), aspect);
  }
  float LandShare(const std::vector<Island>& islands) const {
    const engine::Mat4 inverse = glm::inverse(view_projection);
    int land = 0, rays = 0;
    for (int row = 0; row < 36; ++row)
      for (int column = 0; column < 64; ++column, ++rays) {
        const engine::Vec4 far = inverse * engine::Vec4((float(column) + 0.5f) / 32.0f - 1.0f,
                                                        (float(row) + 0.5f) / 18.0f - 1.0f, 1.0f, 1.0f);
        const engine::Vec3 dir = glm::normalize(engine::Vec3(far) / far.w - eye);
        for (float t = 0.5f; t < 1500.0f; t += 1.0f + t * 0.01f) {
          const engine::Vec3 p = eye + dir * t;
          if (p.y <= 0.0f) break;  // the sea
          if (p.y < IslandGround(islands, {p.x, p.z})) {
            ++land;
            break;
          }
        }
      }
    return float(land) / float(rays);
  }
  bool Shows(engine::Vec3 point, float margin = 0.9f) const {
    const engine::Vec4 clip = view_projection * engine::Vec4(point, 1.0f);
    return clip.w > 0.0f && std::abs(clip.x / clip.w) < margin && std::abs(clip.y / clip.w) < margin;
  }
};

TEST_F(BattleCameraScene,
       beside_a_beach_the_island_takes_a_modest_share_of_the_view_with_the_boat_and_its_target_in_it) {
  // The boat lies 14 m off a big island's beach, the land to port and rising ahead along the
  // shore; its target is ahead along the shore, off the starboard bow, or beyond the island's point.
  const std::vector<Island> islands{{{-153.0f, 60.0f}, 150.0f}};
  world.emplace_service<engine::Physics>(world);
  AddIslands(world, islands, 0.0f);
  ASSERT_GT(IslandGround(islands, {-60.0f, 40.0f}), 20.0f) << "the hill rises close by";
  const engine::Object& camera = *world.find_path("Boat/CameraRig/Camera");
  const engine::Vec3 targets[] = {{5.0f, 0.0f, 260.0f}, {140.0f, 0.0f, 170.0f}, {-60.0f, 0.0f, 330.0f}};
  for (const engine::Vec3 target : targets) {
    SCOPED_TRACE(testing::Message() << "target at " << target.x << ", " << target.z);
    engine::Handle<engine::Object> enemy(&Enemy(target));
    Seconds(6);
    for (const float aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
      const View view(camera, aspect);
      EXPECT_LT(view.LandShare(islands), 0.12f) << "aspect " << aspect;
      EXPECT_TRUE(view.Shows({0.0f, 1.0f, 0.0f})) << "the boat, aspect " << aspect;
      EXPECT_TRUE(view.Shows(target + engine::Vec3{0.0f, 2.0f, 0.0f})) << "its target, aspect " << aspect;
    }
    EXPECT_GT(rig.forward().z, 0.3f) << "the boat stays ahead";
    EXPECT_TRUE(LineClear(islands, rig.position(), {0.0f, 2.0f, 0.0f}, 1.0f, 2.9f));
    world.destroy(*enemy);
    Seconds(6);
  }
}

}  // namespace
