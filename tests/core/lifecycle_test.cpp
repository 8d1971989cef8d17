/*
 * Steps small worlds by hand and checks which hooks run, how often and in what order, and what
 * handles, messages and services do around them. Recording components write one line per hook into
 * a journal; a test compares the whole journal where order matters and counts lines where only the
 * number does. Clearing the journal between phases limits a comparison to what came after. A
 * journal is declared ahead of its world, so it is destroyed after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/recorder.hpp"

using engine::Object;
using engine::World;
using Lines = std::vector<std::string>;

// Awake and enable run inside add_component, before any step, while start waits for the first
// step. Destroying outside a frame runs disable and then destroy before the call returns.
TEST(Lifecycle, HooksRunInTheDocumentedOrder) {
  Journal j;
  World world;
  Object& o = world.create("o");
  o.add_component<Recorder>(j, "a");
  EXPECT_EQ(j.lines, (Lines{"a.awake", "a.enable"}));
  j.lines.clear();
  world.step(0.02);  // exactly one physics step
  EXPECT_EQ(j.lines, (Lines{"a.start", "a.fixed", "a.update", "a.late"}));
  j.lines.clear();
  o.destroy();
  EXPECT_EQ(j.lines, (Lines{"a.disable", "a.destroy"}));
}

// An instance that says it needs no update still starts and gets its other hooks; one of
// the same class that does is updated.
TEST(Lifecycle, AnInstanceThatNeedsNoUpdateGetsEveryOtherHook) {
  struct Quiet : Recorder {
    using Recorder::Recorder;
    // Changed on "r" only after add_component has returned, so the world has to take the answer of
    // needs_update later than that for r.update to reach 2.
    bool quiet = true;
    bool needs_update() const override { return !quiet; }
  };
  Journal j;
  World world;
  world.create("q").add_component<Quiet>(j, "q");
  world.create("r").add_component<Quiet>(j, "r").quiet = false;
  j.lines.clear();
  world.step(0.02);
  world.step(0.02);
  EXPECT_EQ(j.count("q.start"), 1);
  EXPECT_EQ(j.count("q.update"), 0);
  EXPECT_EQ(j.count("q.late"), 2);
  EXPECT_EQ(j.count("r.update"), 2);
}

TEST(Lifecycle, ObjectsSpawnedDuringAFrameStartOnTheNextOne) {
  // The child gets awake and enable while the spawner's update is still running, but its start,
  // update and late wait for the next step. The first comparison covers the whole journal, so a
  // stray b.late in the spawning frame would fail it.
  struct Spawner : engine::Component {
    Journal* j = nullptr;
    bool done = false;
    void update() override {
      j->add("spawner.update");
      if (done) return;
      done = true;
      world().create("child").add_component<Recorder>(*j, "b");
    }
  };
  Journal j;
  World world;
  world.create("s").add_component<Spawner>().j = &j;
  world.step(kFrame);
  EXPECT_EQ(j.lines, (Lines{"spawner.update", "b.awake", "b.enable"}));
  j.lines.clear();
  world.step(kFrame);
  EXPECT_EQ(j.count("b.start"), 1);
  EXPECT_EQ(j.count("b.update"), 1);
  EXPECT_EQ(j.count("spawner.update"), 1);
}

TEST(Lifecycle, DestroyingDuringAFrameNeitherSkipsNorDoubleCallsOthers) {
  // The first component destroys the second and third objects mid-frame; the fourth
  // must still run exactly once, the destroyed ones never again.
  struct Killer : engine::Component {
    // The list is not emptied, so the third step walks it again; the handles are empty by then and
    // are skipped, where plain pointers would dangle.
    std::vector<engine::Handle<Object>> victims;
    void update() override {
      for (auto& v : victims)
        if (v) v->destroy();
    }
  };
  Journal j;
  World world;
  auto& killer = world.create("k").add_component<Killer>();
  Object& b = world.create("b");
  b.add_component<Recorder>(j, "b");
  Object& c = world.create("c");
  c.add_component<Recorder>(j, "c");
  world.create("d").add_component<Recorder>(j, "d");
  world.step(kFrame);
  killer.victims = {&b, &c};
  j.lines.clear();
  world.step(kFrame);
  EXPECT_EQ(j.count("b.update"), 0);
  EXPECT_EQ(j.count("c.update"), 0);
  // "d" was created after the removed objects, so it is the one a list that shrank during the walk
  // would skip.
  EXPECT_EQ(j.count("d.update"), 1);
  EXPECT_EQ(j.count("b.destroy"), 1);
  world.step(kFrame);
  EXPECT_EQ(j.count("d.update"), 2);
  EXPECT_EQ(world.objects().size(), 2u);
}

namespace {
struct Late : engine::Component {
  Journal* j;
  void start() override { j->add("late.start"); }
  void update() override { j->add("late.update"); }
};
struct Early : engine::Component {
  static constexpr int execution_order = -100;
  Journal* j;
  void start() override { j->add("early.start"); }
  void update() override { j->add("early.update"); }
};
}  // namespace

TEST(Lifecycle, ExecutionOrderRunsFirstWhateverTheCreationOrder) {
  Journal j;
  World world;
  world.create("a").add_component<Late>().j = &j;
  world.create("b").add_component<Early>().j = &j;
  world.step(kFrame);
  // The order applies within each phase: both starts come before either update, rather than one
  // component doing start and update before the other begins.
  EXPECT_EQ(j.lines, (Lines{"early.start", "late.start", "early.update", "late.update"}));
}

TEST(Lifecycle, DeactivationDisablesTheHierarchyAndReactivationEnablesWithoutANewStart) {
  Journal j;
  World world;
  Object& parent = world.create("p");
  Object& child = world.create("c", &parent);
  child.add_component<Recorder>(j, "c");
  world.step(kFrame);
  j.lines.clear();
  // The child is switched off only through its parent. The step taken while it is inactive adds
  // nothing to the journal, and the later enable runs inside set_active, without a step.
  parent.set_active(false);
  EXPECT_FALSE(child.active_in_hierarchy());
  world.step(kFrame);
  EXPECT_EQ(j.lines, (Lines{"c.disable"}));
  j.lines.clear();
  parent.set_active(true);
  EXPECT_EQ(j.lines, (Lines{"c.enable"}));
  world.step(kFrame);
  EXPECT_EQ(j.count("c.start"), 0);
  EXPECT_EQ(j.count("c.update"), 1);
}

TEST(Lifecycle, AComponentOnAnInactiveObjectAwakensWhenFirstActivated) {
  Journal j;
  World world;
  Object& o = world.create("o");
  // Deactivated before the component is added, because on an active object add_component runs
  // awake at once. Here awake and enable are both held back until set_active(true).
  o.set_active(false);
  o.add_component<Recorder>(j, "a");
  world.step(kFrame);
  EXPECT_TRUE(j.lines.empty());
  o.set_active(true);
  EXPECT_EQ(j.lines, (Lines{"a.awake", "a.enable"}));
}

TEST(Lifecycle, ASpawnedTemplateAwakensOnlyOnceItIsWholeAndInPlace) {
  struct SeesSibling : engine::Component {
    bool saw_child = false;
    engine::Vec3 seen_position{};
    void awake() override {
      saw_child = object().find_child("gun") != nullptr;
      seen_position = object().position();
    }
  };
  World world;
  world.register_template("boat", [](Object& root) {
    // Added before the child exists, so an awake run inside add_component, as on a plain active
    // object, would find no "gun". Spawning has to hold awake back until the child is there and
    // the position is set.
    root.add_component<SeesSibling>();
    root.world().create("gun", &root);
  });
  Object* boat = world.spawn("boat", {10, 0, 5}, engine::kIdentityRotation);
  ASSERT_NE(boat, nullptr);
  auto* seen = boat->get_component<SeesSibling>();
  EXPECT_TRUE(seen->saw_child);
  EXPECT_EQ(seen->seen_position, (engine::Vec3{10, 0, 5}));
  engine::LogCapture log;
  EXPECT_EQ(world.spawn("no-such", {}, engine::kIdentityRotation), nullptr);
  EXPECT_TRUE(log.contains("no template named \"no-such\""));
}

TEST(Lifecycle, DelayedDestroyHappensAfterItsScaledDelay) {
  World world;
  Object& o = world.create("o");
  engine::Handle<Object> handle(o);
  o.destroy(0.5f);
  // 29 frames of 1/60 s make about 0.483 s, short of the 0.5 s delay. The thirtieth reaches it,
  // and one more leaves room for rounding in the summed times.
  for (int i = 0; i < 29; ++i) world.step(kFrame);
  EXPECT_TRUE(handle);
  world.step(kFrame);
  world.step(kFrame);
  EXPECT_FALSE(handle);
}

// Handles of a destroyed object stay empty when its place is taken by new objects, and
// the new objects' handles are unaffected; copies behave as the original.
TEST(Lifecycle, HandlesOfDestroyedObjectsStayEmptyWhenTheirPlaceIsReused) {
  World world;
  std::vector<engine::Handle<Object>> gone;
  for (int i = 0; i < 64; ++i) {
    Object& o = world.create("gone");
    gone.emplace_back(o);
    o.destroy();
  }
  std::vector<engine::Handle<Object>> fresh;
  fresh.reserve(64);
  for (int i = 0; i < 64; ++i) fresh.emplace_back(world.create("fresh"));
  for (const auto& handle : gone) EXPECT_FALSE(handle);
  for (const auto& handle : fresh) {
    engine::Handle<Object> copy = handle;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "fresh");
  }
  EXPECT_FALSE(engine::Handle<Object>(gone.front().get()));
}

// A component destroyed mid-frame is flagged at once (no more ticks, not found), and its
// disable and destroy hooks run at the end of the frame, once, even when its object goes
// in the same frame. Outside a frame the hooks run at once.
TEST(Lifecycle, DestroyingAComponentRunsItsHooksAtTheEndOfTheFrame) {
  struct Remover : engine::Component {
    Journal* j = nullptr;
    engine::Handle<engine::Component> victim;
    bool also_object = false;
    // The lookup directly follows the destroy to show the component is hidden before its hooks
    // run. With also_object set, the remover destroys its own object and then still resets its
    // handle, so its memory has to outlast that call.
    void update() override {
      if (!victim) return;
      world().destroy(*victim);
      j->add(object().get_component<Recorder>() ? "victim still found" : "removed");
      if (also_object) object().destroy();
      victim.reset();
    }
  };
  for (bool also_object : {false, true}) {
    SCOPED_TRACE(also_object ? "with its object" : "alone");
    Journal j;
    World world;
    Object& o = world.create("o");
    auto& remover = o.add_component<Remover>();
    remover.j = &j;
    auto& victim = o.add_component<Recorder>(j, "a");
    world.create("z").add_component<Recorder>(j, "z");
    world.step(kFrame);
    remover.victim = &victim;
    remover.also_object = also_object;
    engine::Handle<Recorder> handle(victim);
    j.lines.clear();
    world.step(kFrame);
    EXPECT_EQ(j.count("a.update") + j.count("a.late"), 0);
    EXPECT_EQ(j.count("a.disable"), 1);
    EXPECT_EQ(j.count("a.destroy"), 1);
    // Gives the index of the first matching line, or the journal's length if there is none. A
    // missing "a.disable" would pass as late, so the counts above have to rule that out; a missing
    // "removed" fails the comparison below.
    const auto at = [&j](const char* line) {
      return std::find(j.lines.begin(), j.lines.end(), line) - j.lines.begin();
    };
    EXPECT_LT(at("removed"), at("z.update"));
    EXPECT_LT(at("z.late"), at("a.disable"));
    EXPECT_LT(at("a.disable"), at("a.destroy"));
    EXPECT_FALSE(handle);
  }

  Journal j;
  World world;
  Object& o = world.create("o");
  auto& idle = o.add_component<Recorder>(j, "b");
  world.step(kFrame);
  j.lines.clear();
  world.destroy(idle);
  EXPECT_EQ(j.lines, (Lines{"b.disable", "b.destroy"}));
  EXPECT_EQ(o.get_component<Recorder>(), nullptr);
}

TEST(Messages, ReachEveryComponentThatImplementsTheInterfaceAndSkipOthers) {
  // A plain interface, not a component: send is given a member of Hit and has to find the
  // components that also derive from it.
  struct Hit {
    virtual void ApplyDamage(int amount) = 0;
  };
  struct Hull : engine::Component, Hit {
    int taken = 0;
    void ApplyDamage(int amount) override { taken += amount; }
  };
  struct Plain : engine::Component {};
  World world;
  Object& o = world.create("o");
  auto& a = o.add_component<Hull>();
  o.add_component<Plain>();
  auto& b = o.add_component<Hull>();
  o.send(&Hit::ApplyDamage, 7);
  EXPECT_EQ(a.taken, 7);
  EXPECT_EQ(b.taken, 7);
  Object& other = world.create("plain");
  other.add_component<Plain>();
  other.send(&Hit::ApplyDamage, 3);  // nobody handles it: nothing happens
}

TEST(Services, OneUsedBeforeItIsInstalledStopsTheProgramNamingIt) {
  struct Radar {};
  World world;
#if GTEST_HAS_DEATH_TEST  // none under node
  // The death check runs its statement in a child process, so this world is still usable for the
  // installed case below.
  EXPECT_DEATH(world.installed<Radar>("radar"), "the radar service is used before it is installed");
#endif
  world.emplace_service<Radar>();
  EXPECT_EQ(&world.installed<Radar>("radar"), world.service<Radar>());
}
