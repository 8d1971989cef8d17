#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "game/combat/boat_ai/turret_turn.hpp"
#include "game/combat/weapons/aim.hpp"

namespace {

engine::Quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vec3{0, 1, 0}); }

// Largest component difference of two rotations (q and -q are the same rotation).
float Difference(engine::Quat a, engine::Quat b) {
  if (glm::dot(a, b) < 0.0f) b = -b;
  return std::max({std::abs(a.w - b.w), std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
}

// Up to kCapacity turns in arrays of their own, turned together as the game's rows are: add
// the turns, turn them all, read each result by its index.
class TurretTurnBatch {
 public:
  static constexpr size_t kCapacity = 16;  // a multiple of the widest lanes

  // The turn's index; the batch must not be full.
  size_t add(const TurretTurnInput& turn) {
    const size_t i = size_++;
    const float floats[kTurretInputRows] = {turn.target.x,          turn.target.y,          turn.target.z,
                                            turn.parent_position.x, turn.parent_position.y, turn.parent_position.z,
                                            turn.parent.w,          turn.parent.x,          turn.parent.y,
                                            turn.parent.z,          turn.local_position.x,  turn.local_position.y,
                                            turn.local_position.z,  turn.local.w,           turn.local.x,
                                            turn.local.y,           turn.local.z,           turn.fraction};
    for (size_t row = 0; row < kTurretInputRows; ++row) rows_[row][i] = floats[row];
    return i;
  }
  // Turns every turn added in the given (available) lanes and empties the batch; returns how
  // many it turned, whose results stay until the next turn().
  size_t turn(TurretLanes lanes) {
    const size_t count = size_;
    size_ = 0;
    TurretRows rows;
    for (size_t row = 0; row < kTurretInputRows; ++row) rows.in[row] = rows_[row].data();
    for (size_t row = 0; row < kTurretResultRows; ++row) rows.out[row] = results_[row].data();
    aimed_ = TurnTurretRows(rows, count, lanes);
    return count;
  }
  TurretTurnResult result(size_t i) const {
    return {engine::Quat{results_[kResultW][i], results_[kResultX][i], results_[kResultY][i], results_[kResultZ][i]},
            (aimed_ >> i & 1) != 0};
  }

 private:
  alignas(32) std::array<std::array<float, kCapacity>, kTurretInputRows> rows_{};
  alignas(32) std::array<std::array<float, kCapacity>, kTurretResultRows> results_{};
  uint32_t aimed_ = 0;  // bit i: turn i is aimed
  size_t size_ = 0;
};

// The turret's turn must land where the trigonometric slerp lands, for near and wide arcs,
// either sign of the quaternion, and the ends of the fraction.
TEST(SlerpClamped, matches_the_trigonometric_slerp_on_every_arc) {
  const engine::Quat from = Yaw(10.0f) * glm::angleAxis(0.2f, engine::Vec3{1, 0, 0});
  for (float arc : {0.0f, 0.01f, 1.0f, 30.0f, 90.0f, 119.0f, 121.0f, 179.0f, 250.0f}) {
    for (float fraction : {0.0f, 0.05f, 0.5f, 0.97f, 1.0f}) {
      for (float sign : {1.0f, -1.0f}) {
        const engine::Quat to = sign * (Yaw(arc) * from);
        const engine::Quat expected = glm::normalize(glm::slerp(from, to, fraction));
        const engine::Quat got = glm::normalize(SlerpClamped(from, to, fraction));
        EXPECT_LT(Difference(expected, got), 2e-6f) << "arc " << arc << " fraction " << fraction;
      }
    }
  }
}

TEST(SlerpClamped, holds_the_fraction_inside_zero_and_one) {
  const engine::Quat from = Yaw(0.0f), to = Yaw(40.0f);
  EXPECT_LT(Difference(SlerpClamped(from, to, 3.0f), to), 1e-6f);
  EXPECT_LT(Difference(SlerpClamped(from, to, -2.0f), from), 1e-6f);
}

// The turret's aim must be the upright look rotation on every bearing: ahead, abeam,
// astern (where one half-angle form cancels), steep, and at very short and long range.
TEST(LookRotation, is_the_upright_look_rotation_in_every_direction) {
  for (engine::Vec3 d :
       {engine::Vec3{0, 0, 1}, engine::Vec3{3, 0, 4}, engine::Vec3{1, 0, 0}, engine::Vec3{-1, 0, 0},
        engine::Vec3{2, -1, -7}, engine::Vec3{-2, 1, -7}, engine::Vec3{0, 0, -5}, engine::Vec3{1e-3f, 0, -1},
        engine::Vec3{-1e-3f, 0, -1}, engine::Vec3{1, 30, 1}, engine::Vec3{-4, -9, 0.5f},
        engine::Vec3{2e-4f, 1e-4f, -3e-4f}, engine::Vec3{-900, 40, 1200}}) {
    const engine::Quat expected = glm::quatLookAtLH(glm::normalize(d), engine::Vec3{0, 1, 0});
    const engine::Quat got = LookRotation(d);
    EXPECT_LT(Difference(expected, got), 2e-6f) << d.x << " " << d.y << " " << d.z;
    EXPECT_NEAR(glm::length(got), 1.0f, 1e-6f);
  }
  EXPECT_EQ(LookRotation(engine::Vec3{0.0f}), engine::kIdentityRotation);
}

// Turrets turned together must land exactly where each lands turned alone: near and wide
// arcs, targets behind, ahead, straight up and on the turret itself, rotated parents, the
// fraction's ends and beyond, and batches whose last group of four is not full; in every
// width of lanes the build and the processor offer, and without lanes.
TEST(TurnTurretRows, turns_each_turret_exactly_as_it_turns_alone) {
  std::vector<TurretTurnInput> turns;
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return float(state) / 4294967296.0f * 2.0f - 1.0f;
  };
  for (int i = 0; i < 60; ++i) {
    const engine::Vec3 target{next() * 900.0f, next() * 30.0f, next() * 900.0f};
    const engine::Vec3 boat{next() * 300.0f, 0.0f, next() * 300.0f}, offset{next() * 4.0f, 1.0f, next() * 4.0f};
    const engine::Quat parent = Yaw(next() * 180.0f) * glm::angleAxis(next() * 0.1f, engine::Vec3{1, 0, 0});
    // Mostly near the aim (the series), some far from it (the trigonometric slerp).
    const engine::Quat look = glm::conjugate(parent) * LookRotation(target - (boat + parent * offset));
    const engine::Quat local = glm::normalize(Yaw(i % 5 == 0 ? next() * 180.0f : next() * 5.0f) * look);
    turns.push_back({target, boat, parent, offset, i % 7 == 0 ? -local : local, i % 11 == 0 ? 1.5f : 0.05f});
  }
  const engine::Quat level = engine::kIdentityRotation;
  const engine::Vec3 origin{0.0f}, here{3, 0, 3};
  turns.push_back({here, origin, level, here, level, 0.05f});
  turns.push_back({engine::Vec3{0, 40, 0}, origin, level, origin, level, 0.05f});
  turns.push_back({engine::Vec3{0, 0, -10}, origin, level, origin, level, -1.0f});
  turns.push_back({engine::Vec3{5, 0, 5}, origin, level, origin, Yaw(45.0f), 0.05f});
  // Batches of one, of three, of five and full ones; a batch's rows keep the turns of the
  // one before it past its own.
  ASSERT_EQ(AvailableTurretLanes().front(), TurretLanes::kNone);
  for (const TurretLanes lanes : AvailableTurretLanes()) {
    TurretTurnBatch batch;
    for (size_t count : {size_t(1), size_t(3), size_t(5), turns.size()}) {
      const std::span<const TurretTurnInput> asked(turns.data() + turns.size() - count, count);
      for (size_t first = 0; first < count; first += TurretTurnBatch::kCapacity) {
        const size_t size = std::min(count - first, TurretTurnBatch::kCapacity);
        for (size_t i = 0; i < size; ++i) EXPECT_EQ(batch.add(asked[first + i]), i);
        ASSERT_EQ(batch.turn(lanes), size);
        for (size_t i = 0; i < size; ++i) {
          const TurretTurnResult alone = TurnTurret(asked[first + i]), together = batch.result(i);
          const auto where = ::testing::Message()
                             << "lanes " << int(lanes) << ", turn " << first + i << " of " << count;
          // Bit for bit: a lane must turn exactly as the turret does alone.
          // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
          EXPECT_EQ(std::memcmp(&alone.local, &together.local, sizeof alone.local), 0) << where;
          EXPECT_EQ(alone.aimed, together.aimed) << where;
        }
      }
    }
  }
}

}  // namespace
