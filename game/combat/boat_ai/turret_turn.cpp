/*
 * Works out one frame's turn of a turret toward its target, either for one turret or for a block
 * of them held in rows of floats. TurnTurret is the scalar arithmetic that the lane code has to
 * match. The lane code comes from one included source, compiled under a separate name for each
 * vector width. TurnTurretRows runs the chosen lanes, then puts the turns they flag as unusual
 * through TurnTurret and patches those results and aimed bits in place.
 */
#include "game/combat/boat_ai/turret_turn.hpp"

#include <bit>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__SSE__)
#include <immintrin.h>
#endif

#include "game/combat/weapons/aim.hpp"

namespace {

// Cosine of the widest angle that still counts as aimed: acos(0.9) is about 25.8 degrees.
constexpr float kAimedDot = 0.9f;

#ifndef SEAWICK_TURRET_LANES
#define SEAWICK_TURRET_LANES 1
#endif

#if SEAWICK_TURRET_LANES
#define TURN_LANE_BYTES 16
#define TURN_LANES four_lanes
#include "game/combat/boat_ai/turret_turn_lanes.inl"
#undef TURN_LANES
#undef TURN_LANE_BYTES

// Machines with AVX2 turn eight turrets through each step: twice the work for each
// instruction, with the same arithmetic in every lane and so the same results. Only the
// code between here and the end of the target is built for it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TURN_EIGHT_LANES 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define TURN_LANE_BYTES 32
#define TURN_LANES eight_lanes
#include "game/combat/boat_ai/turret_turn_lanes.inl"
#undef TURN_LANES
#undef TURN_LANE_BYTES
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
#endif

// Starts with kNone already counted, so the list is never empty and its last element can be taken
// unchecked.
struct LaneChoices {
  std::array<TurretLanes, 3> ways{TurretLanes::kNone};
  size_t count = 1;
};

LaneChoices FindLanes() {
  LaneChoices found;
#if SEAWICK_TURRET_LANES
  found.ways[found.count++] = TurretLanes::kFour;
#if TURN_EIGHT_LANES
  // Asked at run time because the eight-lane code is built whatever the processor; running it
  // without AVX2 would stop on an illegal instruction.
  if (__builtin_cpu_supports("avx2")) found.ways[found.count++] = TurretLanes::kEight;
#endif
#endif
  return found;
}

}  // namespace

TurretTurnResult TurnTurret(const TurretTurnInput& turn) {
  const engine::Vec3 to_target = turn.target - (turn.parent_position + turn.parent * turn.local_position);
  // The conjugate undoes the parent's rotation only while that rotation has unit length.
  const engine::Quat wanted = glm::conjugate(turn.parent) * LookRotation(to_target);
  const engine::Quat local = glm::normalize(SlerpClamped(turn.local, wanted, turn.fraction));
  const engine::Vec3 forward = turn.parent * ForwardAxis(local);
  // dot(unit direction, forward) > 0.9, without the square root.
  const float along = glm::dot(to_target, forward);
  // Squaring loses the sign, so along > 0 is what rejects a target behind the turret. At distance
  // 10 with along 9.5, 90.25 > 81 counts as aimed; a target exactly at the pivot gives 0 and does
  // not.
  const bool aimed = along > 0.0f && along * along > kAimedDot * kAimedDot * glm::dot(to_target, to_target);
  return {local, aimed};
}

std::span<const TurretLanes> AvailableTurretLanes() {
  // Static because the returned span points into it.
  static const LaneChoices lanes = FindLanes();
  return {lanes.ways.data(), lanes.count};
}

TurretTurnInput TurretRows::operator[](size_t i) const {
  // Both readers step through neighbouring rows, so TurretInputRow must keep x, y, z together and
  // quaternions in w, x, y, z order.
  auto vec = [this, i](TurretInputRow x) { return engine::Vec3{in[x][i], in[x + 1][i], in[x + 2][i]}; };
  auto quat = [this, i](TurretInputRow w) { return engine::Quat{in[w][i], in[w + 1][i], in[w + 2][i], in[w + 3][i]}; };
  return {vec(kTargetX), vec(kParentPositionX), quat(kParentW), vec(kLocalPositionX), quat(kLocalW), in[kFraction][i]};
}

uint32_t TurnTurretRows(const TurretRows& rows, size_t count, TurretLanes lanes) {
  // The turns the lanes leave to TurnTurret: all of them without lanes.
  uint32_t unusual = ~uint32_t(0);
  uint32_t aimed = 0;
#if SEAWICK_TURRET_LANES
  if (lanes == TurretLanes::kFour) aimed = four_lanes::TurnRows(rows, count, unusual);
#if TURN_EIGHT_LANES
  if (lanes == TurretLanes::kEight) aimed = eight_lanes::TurnRows(rows, count, unusual);
#endif
#else
  (void)lanes;
#endif
  // Drops the bits past the last turn: a count of 5 keeps the mask 11111 in binary. A full block
  // skips this, since shifting a 32-bit value by 32 is undefined.
  if (count < kMaxRowTurns) unusual &= (uint32_t(1) << count) - 1;
  for (; unusual != 0; unusual &= unusual - 1) {
    const auto i = size_t(std::countr_zero(unusual));
    const TurretTurnResult alone = TurnTurret(rows[i]);
    rows.out[kResultW][i] = alone.local.w;
    rows.out[kResultX][i] = alone.local.x;
    rows.out[kResultY][i] = alone.local.y;
    rows.out[kResultZ][i] = alone.local.z;
    // The old bit is cleared first, because the lanes may have set it for a turn they could not
    // finish.
    aimed = (aimed & ~(uint32_t(1) << i)) | uint32_t(alone.aimed) << i;
  }
  return aimed;
}
