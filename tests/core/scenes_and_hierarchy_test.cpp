/*
 * Checks how scenes replace each other and how objects relate inside a world: parent and child
 * poses, tag lists and destruction that spreads downwards. Scenes are registered as builder
 * functions, which a load runs to fill the world after the old scene's objects have gone. Handles
 * taken before a change show afterwards what survived it. The manager's static handle is shared by
 * every world in the process, while the rest of the state belongs to one test.
 */
#include <gtest/gtest.h>

#include "tests/core/recorder.hpp"

using engine::Handle;
using engine::Object;
using engine::Vec3;
using engine::World;

namespace {

struct Manager : engine::Component {
  inline static Handle<Manager> Instance;
  void awake() override {
    // The first manager to awaken claims the handle and later ones leave it alone. The handle
    // empties when its manager is destroyed, so a new scene's manager can claim it only if the old
    // scene is torn down before the new one is built.
    if (!Instance) Instance = this;
  }
};

struct Survivor : engine::Component {
  void awake() override { object().keep_across_scenes(); }
};

}  // namespace

TEST(Scenes, LoadingDestroysTheOldSceneButKeepsSurvivorsAndHandsInstanceOn) {
  World world;
  int builds = 0;
  world.register_scene("A", [&](World& w) {
    ++builds;
    w.create("manager").add_component<Manager>();
    // The keeper outlives its scene, so building "A" again without this check would add a second
    // one.
    if (!w.find_path("keeper")) w.create("keeper").add_component<Survivor>();
  });
  world.register_scene("B", [&](World& w) { w.create("manager").add_component<Manager>(); });
  ASSERT_TRUE(world.load_scene("A"));
  Handle<Manager> first = Manager::Instance;
  Handle<Object> keeper(world.find_path("keeper"));
  ASSERT_TRUE(first);
  world.step(kFrame);

  world.load_scene("B");  // inside no frame: at once
  EXPECT_EQ(world.scene_name(), "B");
  EXPECT_FALSE(first);             // the old scene's manager is gone...
  ASSERT_TRUE(Manager::Instance);  // ...and the new scene's took its place
  EXPECT_TRUE(keeper);

  // Reloading runs the builder of "B" again, not that of "A", so builds stays at 1. The old
  // manager is replaced and the keeper is not duplicated, which leaves two roots.
  world.reload_scene();
  EXPECT_EQ(world.scene_name(), "B");
  EXPECT_EQ(world.roots().size(), 2u);  // keeper + the new manager
  EXPECT_EQ(builds, 1);
}

TEST(Scenes, ALoadAskedDuringAFrameHappensAtItsEnd) {
  struct Loader : engine::Component {
    // Asks for a load from inside the loader's own update, which would destroy the running
    // component if it happened at once. The switch is complete by the time step returns.
    void update() override { world().load_scene("Next"); }
  };
  World world;
  world.register_scene("First", [](World& w) { w.create("loader").add_component<Loader>(); });
  world.register_scene("Next", [](World& w) { w.create("next"); });
  world.load_scene("First");
  world.step(kFrame);
  EXPECT_EQ(world.scene_name(), "Next");
  ASSERT_NE(world.find_path("next"), nullptr);
  EXPECT_EQ(world.find_path("loader"), nullptr);
  engine::LogCapture log;
  EXPECT_FALSE(world.load_scene("Nowhere"));
  EXPECT_TRUE(log.contains("no scene named \"Nowhere\""));
}

TEST(Hierarchy, WorldTransformsComposeAndDetachingKeepsTheWorldPose) {
  World world;
  Object& ship = world.create("ship");
  ship.set_position({100, 0, 0});
  ship.set_rotation(engine::euler_degrees(0, 90, 0));  // facing +X
  Object& gun = world.create("gun", &ship);
  gun.set_local_position({0, 2, 10});  // 10 ahead of the ship
  // The quarter turn maps the gun's local +Z onto world +X, so 10 ahead becomes 100 + 10 = 110 in
  // x, the height of 2 is unchanged and z comes to 0.
  Vec3 p = gun.position();
  EXPECT_NEAR(p.x, 110, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_NEAR(gun.forward().x, 1, 1e-5);

  gun.set_parent(nullptr);
  EXPECT_NEAR(gun.position().x, 110, 1e-4);
  EXPECT_NEAR(gun.forward().x, 1, 1e-5);
  EXPECT_EQ(gun.path(), "gun");

  // Attaching keeps the world pose as well: the local position is worked out again from (110, 2,
  // 0) and comes back as 10 ahead of the ship.
  gun.set_parent(&ship);
  EXPECT_NEAR(gun.local_position().z, 10, 1e-4);
  EXPECT_EQ(gun.path(), "ship/gun");
  EXPECT_EQ(world.find_path("ship/gun"), &gun);
}

// The world pose of a grandchild is kept between reads; every kind of change above it
// (move, turn, scale, a new parent) must show in the next read, as a fresh composition of
// the local transforms gives it.
TEST(Hierarchy, WorldPosesFollowEveryChangeOfAnAncestor) {
  World world;
  Object& ship = world.create("ship");
  Object& turret = world.create("turret", &ship);
  Object& barrel = world.create("barrel", &turret);
  Object& other = world.create("other");
  other.set_position({-5, 1, 7});
  turret.set_local_position({0, 2, 4});
  turret.set_local_rotation(engine::euler_degrees(0, 30, 0));
  barrel.set_local_position({0, 0, 3});
  auto local = [](const Object& o) {
    return glm::translate(engine::Mat4(1.0f), o.local_position()) * glm::mat4_cast(o.local_rotation()) *
           glm::scale(engine::Mat4(1.0f), o.local_scale());
  };
  // Rebuilds the barrel's matrix from local transforms alone, multiplying each parent in from the
  // left up to the root, and compares it with what the object reports. The test point lies off all
  // three axes, so an error in turn or scale moves it too.
  auto expect_fresh = [&](const char* after) {
    engine::Mat4 m = local(barrel);
    for (const Object* o = barrel.parent(); o; o = o->parent()) m = local(*o) * m;
    const Vec3 tip{1, -2, 5};
    const Vec3 expected = Vec3(m * glm::vec4(tip, 1.0f));
    const Vec3 got = barrel.transform_point(tip);
    EXPECT_NEAR(glm::distance(got, expected), 0.0f, 1e-3f) << after;
    EXPECT_NEAR(glm::distance(barrel.position(), Vec3(m[3])), 0.0f, 1e-3f) << after;
    const Vec3 forward = glm::normalize(Vec3(m * glm::vec4(0, 0, 1, 0)));
    // An uneven ship scale such as (2, 1, 0.5) skews directions taken through the matrix, so
    // forward is compared only while the ship is unscaled.
    if (ship.local_scale() == Vec3{1.0f}) {
      EXPECT_NEAR(glm::distance(barrel.forward(), forward), 0.0f, 1e-5f) << after;
    }
  };
  // This read also fills the kept pose, as does each later check, so the change that follows has
  // something stale to expose.
  expect_fresh("start");
  ship.set_position({100, 0, -20});
  expect_fresh("ship moved");
  ship.set_rotation(engine::euler_degrees(10, 90, 0));
  expect_fresh("ship turned");
  turret.set_local_rotation(engine::euler_degrees(-5, -60, 0));
  expect_fresh("turret turned");
  ship.set_local_scale({2, 1, 0.5f});
  expect_fresh("ship scaled");
  ship.set_local_scale({1, 1, 1});
  expect_fresh("ship unscaled");
  turret.set_parent(&other, false);
  expect_fresh("turret moved to another parent");
  other.set_position({0, 0, 0});
  expect_fresh("new parent moved");
  turret.set_parent(nullptr);
  expect_fresh("turret detached");
}

TEST(Hierarchy, TagListsHoldActiveTaggedObjectsInCreationOrder) {
  World world;
  Object& a = world.create("a");
  Object& b = world.create("b");
  Object& c = world.create("c");
  c.set_tag("Enemy");
  a.set_tag("Enemy");
  b.set_tag("Enemy");
  // Tags were set in the order c, a, b, yet the list follows creation: a, b, c.
  EXPECT_EQ(world.find_with_tag("Enemy"), (std::vector<Object*>{&a, &b, &c}));
  b.set_active(false);
  a.set_tag("Untagged");
  EXPECT_EQ(world.find_with_tag("Enemy"), (std::vector<Object*>{&c}));
  c.destroy();
  EXPECT_TRUE(world.find_with_tag("Enemy").empty());
  EXPECT_EQ(world.find_first_with_tag("Enemy"), nullptr);
}

// Tags are interned once per name: objects compare by id, names read back unchanged, and a
// name nobody used is not made by looking for it.
TEST(Hierarchy, TagsAreInternedIdsThatReadBackAsTheirNames) {
  World world;
  Object& a = world.create("a");
  Object& b = world.create("b");
  a.set_tag("Convoy");
  // Joined at run time, so equal ids must come from the characters and not from two literals
  // sharing an address.
  b.set_tag(std::string("Con") + "voy");
  EXPECT_EQ(a.tag_id(), b.tag_id());
  EXPECT_EQ(a.tag_id(), engine::intern_tag("Convoy"));
  EXPECT_TRUE(a.compare_tag(b.tag_id()));
  EXPECT_TRUE(a.compare_tag("Convoy"));
  EXPECT_EQ(b.tag(), "Convoy");
  EXPECT_EQ(world.create("c").tag(), engine::kUntagged);
  // Searched before find_tag is asked, which then shows that the search itself created no id.
  EXPECT_EQ(world.find_with_tag("NeverUsedTag"), std::vector<Object*>{});
  EXPECT_EQ(engine::find_tag("NeverUsedTag"), engine::kNoTag);
}

TEST(Hierarchy, DestroyingAParentDestroysItsChildrenAndEmptiesTheirHandles) {
  Journal j;
  World world;
  Object& parent = world.create("p");
  Object& child = world.create("c", &parent);
  child.add_component<Recorder>(j, "c");
  Handle<Object> child_handle(child);
  Handle<Recorder> recorder(child.get_component<Recorder>());
  parent.destroy();
  EXPECT_FALSE(child_handle);
  EXPECT_FALSE(recorder);
  EXPECT_EQ(j.count("c.destroy"), 1);
  EXPECT_TRUE(world.objects().empty());
}
