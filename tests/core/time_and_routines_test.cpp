/*
 * Checks game time, delayed calls, coroutine routines and seeded random numbers by stepping a
 * world in fixed frames of 1/60 s. Components count their ticks or append marks to a list, and the
 * tests compare those with what the elapsed game time should give. Routines begin inside
 * start_routine and are resumed by later steps, so what has run depends on how many frames were
 * stepped since.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/recorder.hpp"

using engine::Object;
using engine::Routine;
using engine::World;

namespace {

struct Stepper : engine::Component {
  int fixed = 0;
  void fixed_update() override { ++fixed; }
};

struct Waiter : engine::Component {
  std::vector<std::string> seen;
  // The mark is taken by value because the routine outlives the call that made it: the copy lives
  // in the coroutine frame, where a reference to the caller's temporary would dangle after the
  // first wait.
  Routine WaitThenMark(double seconds, std::string mark) {
    co_await engine::wait_seconds(seconds);
    seen.push_back(mark);
  }
  void Marked() { seen.push_back("invoked"); }
};

void run_frames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.step(kFrame);
}

}  // namespace

TEST(Time, FiftyPhysicsStepsRunPerSecondOfGameTime) {
  World world;
  auto& stepper = world.create("s").add_component<Stepper>();
  run_frames(world, 60);
  // Physics steps are 0.02 s and frames 1/60 s, so 60 frames hold 50 steps and some frames run
  // none.
  EXPECT_EQ(stepper.fixed, 50);
  EXPECT_NEAR(world.time().time, 1.0, 1e-9);
}

TEST(Time, TimeScaleZeroFreezesPhysicsWaitsAndDelayedCalls) {
  World world;
  Object& o = world.create("o");
  auto& stepper = o.add_component<Stepper>();
  auto& waiter = o.add_component<Waiter>();
  world.step(kFrame);
  waiter.start_routine(waiter.WaitThenMark(0.5, "waited"));
  waiter.invoke("Marked", 0.5f, &Waiter::Marked);
  // Counted after the first ordinary frame, so the comparison covers only the frozen ones. Those
  // 120 frames would be 2 s at normal speed, four times the 0.5 s that both waits need.
  int steps_before = stepper.fixed;
  world.set_time_scale(0.0f);
  run_frames(world, 120);
  EXPECT_EQ(stepper.fixed, steps_before);
  EXPECT_TRUE(waiter.seen.empty());
  EXPECT_EQ(world.time().delta_time, 0.0f);
  EXPECT_TRUE(waiter.is_invoking("Marked"));
  world.set_time_scale(1.0f);
  // 30 frames make up the 0.5 s and one more absorbs rounding. The delayed call is expected ahead
  // of the routine, although the routine was started first.
  run_frames(world, 31);
  EXPECT_EQ(waiter.seen, (std::vector<std::string>{"invoked", "waited"}));
}

TEST(Time, DelayedCallsRepeatAndCancelByName) {
  World world;
  auto& waiter = world.create("o").add_component<Waiter>();
  waiter.invoke("Marked", 0.1f, &Waiter::Marked, 0.1f);
  run_frames(world, 31);  // ~0.52 s: fires at 0.1, 0.2, 0.3, 0.4, 0.5
  EXPECT_EQ(waiter.seen.size(), 5u);
  waiter.cancel_invoke("Marked");
  // Brings the clock to about 1.02 s, past the times 0.6 to 1.0 at which five more calls would
  // have come.
  run_frames(world, 30);
  EXPECT_EQ(waiter.seen.size(), 5u);
  EXPECT_FALSE(waiter.is_invoking("Marked"));
}

TEST(Routines, WaitForFramesSecondsEndOfFrameAndChildren) {
  struct Sequencer : engine::Component {
    std::vector<std::string> steps;
    Routine Child() {
      steps.push_back("child-begin");
      co_await engine::next_frame();
      steps.push_back("child-end");
    }
    Routine Main() {
      steps.push_back("begin");  // a routine runs at once up to its first wait
      co_await engine::next_frame();
      steps.push_back("frame");
      // The child runs at once up to its own first wait, so "child-begin" falls in the same frame
      // as "frame". When it ends, the parent goes on in that frame too, without waiting for
      // another.
      co_await Child();
      steps.push_back("after-child");
      co_await engine::end_of_frame();
      steps.push_back("end-of-frame");
      // The lambda reads the flag through the component, so the condition is tested again as
      // frames pass. Two frames with the flag down must leave the routine waiting.
      co_await engine::wait_until([this] { return flag; });
      steps.push_back("condition");
    }
    void late_update() override { steps.push_back("late"); }
    bool flag = false;
  };
  World world;
  auto& s = world.create("o").add_component<Sequencer>();
  // Gets the component's first frame out of the way; the "late" it records is cleared before the
  // routine starts.
  world.step(kFrame);
  s.steps.clear();
  s.start_routine(s.Main());
  EXPECT_EQ(s.steps, (std::vector<std::string>{"begin"}));
  world.step(kFrame);  // frame, child-begin, late
  world.step(kFrame);  // child-end, after-child, late, end-of-frame
  EXPECT_EQ(s.steps, (std::vector<std::string>{"begin", "frame", "child-begin", "late", "child-end", "after-child",
                                               "late", "end-of-frame"}));
  world.step(kFrame);
  world.step(kFrame);
  EXPECT_EQ(std::count(s.steps.begin(), s.steps.end(), "condition"), 0) << "not before the flag";
  s.flag = true;
  world.step(kFrame);
  EXPECT_EQ(std::count(s.steps.begin(), s.steps.end(), "condition"), 1);
}

TEST(Routines, LongChainsOfImmediateChildrenDoNotGrowTheStack) {
  struct Chain : engine::Component {
    int done = 0;
    Routine Leaf() {
      ++done;
      co_return;
    }
    Routine Many() {
      // No leaf ever suspends, so the whole loop runs inside start_routine. If each finished child
      // resumed its parent by a nested call, 200000 of them would pile up on the native stack.
      for (int i = 0; i < 200000; ++i) co_await Leaf();
    }
  };
  World world;
  auto& chain = world.create("o").add_component<Chain>();
  chain.start_routine(chain.Many());
  EXPECT_EQ(chain.done, 200000);
}

TEST(Routines, StopWhenTheirObjectIsDeactivatedOrDestroyed) {
  struct Counter : engine::Component {
    int ticks = 0;
    int* alive_guards = nullptr;
    struct Guard {
      int* count;
      // The routine loops forever, so this destructor runs only when the coroutine frame itself is
      // destroyed. The shared count therefore tells a routine that was really released from one
      // that merely stopped being resumed.
      ~Guard() { --*count; }
    };
    Routine Count() {
      ++*alive_guards;
      Guard guard{alive_guards};  // NOLINT(clang-analyzer-deadcode.DeadStores): it counts by living
      for (;;) {
        co_await engine::next_frame();
        ++ticks;
      }
    }
  };
  int guards = 0;
  World world;
  Object& a = world.create("a");
  auto& counter_a = a.add_component<Counter>();
  counter_a.alive_guards = &guards;
  Object& b = world.create("b");
  auto& counter_b = b.add_component<Counter>();
  counter_b.alive_guards = &guards;
  counter_a.start_routine(counter_a.Count());
  counter_b.start_routine(counter_b.Count());
  run_frames(world, 3);
  EXPECT_EQ(counter_a.ticks, 3);
  EXPECT_EQ(guards, 2);

  a.set_active(false);
  // The reference counter_b dangles from here on, so only counter_a and the shared guard count are
  // read afterwards.
  b.destroy();
  run_frames(world, 3);
  a.set_active(true);
  run_frames(world, 3);
  EXPECT_EQ(counter_a.ticks, 3);  // not resumed by reactivation either
  EXPECT_EQ(guards, 0);           // both routine frames were destroyed
  EXPECT_EQ(world.scheduler().active_count(), 0u);
}

TEST(Routines, DisablingTheComponentAloneKeepsItsRoutinesRunning) {
  World world;
  auto& waiter = world.create("o").add_component<Waiter>();
  waiter.start_routine(waiter.WaitThenMark(0.1, "done"));
  // Unlike deactivating the object, this leaves the routine alive; 10 frames are well past the 6
  // that 0.1 s takes.
  waiter.set_enabled(false);
  run_frames(world, 10);
  EXPECT_EQ(waiter.seen, (std::vector<std::string>{"done"}));
}

TEST(Random, StreamsOfAPurposeDifferFromEachOtherAndRepeatWithTheRunsSeedWithoutTouchingItsSource) {
  // Takes the generator by value, so drawing advances only a copy. That is why the same source can
  // be sampled before and after the streams are made and still be expected to match.
  auto draws = [](engine::Random r) {
    std::vector<uint32_t> out;
    out.reserve(4);
    for (int i = 0; i < 4; ++i) out.push_back(r.next_u32());
    return out;
  };
  engine::World one({.seed = 7}), again({.seed = 7}), other({.seed = 8});
  const auto battle_before = draws(one.random());
  const auto first = draws(one.new_random_stream("adverts"));
  const auto second = draws(one.new_random_stream("adverts"));
  EXPECT_NE(first, second);
  EXPECT_NE(first, draws(one.new_random_stream("promotion")));
  // The second world asks for "adverts" in the same order, so its first and second streams must
  // match those of the first world one for one.
  EXPECT_EQ(first, draws(again.new_random_stream("adverts")));
  EXPECT_EQ(second, draws(again.new_random_stream("adverts")));
  EXPECT_NE(first, draws(other.new_random_stream("adverts")));
  EXPECT_EQ(draws(one.random()), battle_before) << "a stream never draws from the battle's source";
}

TEST(Random, TheSameSeedGivesTheSameSequenceAndRangesHoldTheirBounds) {
  engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    int x = a.range(0, 3);
    EXPECT_EQ(x, b.range(0, 3));
    // With three possible values two seeds often agree by chance, so a single difference in 1000
    // rounds is enough.
    differs |= x != c.range(0, 3);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 3);
    float f = a.range(2.0f, 2.5f);
    // The results are dropped, but the draws keep b and c in step with a; without them the next
    // round's comparison with b would fail.
    b.range(2.0f, 2.5f);
    c.range(2.0f, 2.5f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 2.5f);
    engine::Vec3 p = a.inside_unit_sphere();
    b.inside_unit_sphere();
    c.inside_unit_sphere();
    EXPECT_LE(glm::length(p), 1.0f + 1e-6f);
  }
  EXPECT_TRUE(differs);
  // Equal bounds give the bound itself, although the upper end of an integer range is otherwise
  // excluded.
  EXPECT_EQ(a.range(5, 5), 5);  // empty range
}
