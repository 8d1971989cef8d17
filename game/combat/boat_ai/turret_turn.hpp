#pragma once
// One frame's turn of a computer turret toward its target: the slerp toward the look
// rotation, in the parent's frame, by a fraction of the way. TurnTurretRows turns many at
// once from rows of floats, four or eight through each arithmetic step together, with
// results equal to TurnTurret's bit for bit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/math.hpp"

// The turret's pivot is parent_position + parent * local_position, as its world position
// is worked out; a turret under a scaled parent gives its world position and no offset.
struct TurretTurnInput {
  engine::Vec3 target;           // the target's world position
  engine::Vec3 parent_position;  // the parent's world position (the origin without one)
  engine::Quat parent;           // the parent's world rotation
  engine::Vec3 local_position;   // the turret's position in the parent's frame
  engine::Quat local;            // the turret's rotation in the parent's frame
  float fraction;                // of the way to turn, held to [0, 1]
};

struct TurretTurnResult {
  engine::Quat local;  // the new rotation in the parent's frame, of unit length
  bool aimed;          // the turret's forward axis within about 25 degrees of its target
};

TurretTurnResult TurnTurret(const TurretTurnInput& turn);

// How a batch is turned: each turn alone through TurnTurret, or four or eight together.
enum class TurretLanes : uint8_t { kNone, kFour, kEight };
// The ways this build (SEAWICK_TURRET_LANES) and this processor can turn a batch, narrowest
// first; the last is the one the game turns with.
std::span<const TurretLanes> AvailableTurretLanes();

// The rows turns are laid out in for the lanes: one float of every turn each.
// One line for each vector of the turn.
// clang-format off
enum TurretInputRow : uint8_t {
  kTargetX,
  kTargetY,
  kTargetZ,
  kParentPositionX,
  kParentPositionY,
  kParentPositionZ,
  kParentW,
  kParentX,
  kParentY,
  kParentZ,
  kLocalPositionX,
  kLocalPositionY,
  kLocalPositionZ,
  kLocalW,
  kLocalX,
  kLocalY,
  kLocalZ,
  kFraction,
  kTurretInputRows
};
// clang-format on
enum TurretResultRow : uint8_t { kResultW, kResultX, kResultY, kResultZ, kTurretResultRows };

// Where the rows of some turns begin: each row holds room for whole lanes past the last turn.
struct TurretRows {
  std::array<const float*, kTurretInputRows> in;
  std::array<float*, kTurretResultRows> out;
  TurretRows at(size_t first) const {
    TurretRows moved = *this;
    for (auto& row : moved.in) row += first;
    for (auto& row : moved.out) row += first;
    return moved;
  }
  TurretTurnInput operator[](size_t i) const;
};
inline constexpr size_t kMaxRowTurns = 32;  // one bit each in the results' masks

// Turns the first count (at most kMaxRowTurns) turns of rows into its results, in the given
// lanes (available ones); returns the bits of the aimed turns.
uint32_t TurnTurretRows(const TurretRows& rows, size_t count, TurretLanes lanes);
