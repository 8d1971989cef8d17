#pragma once
// One frame's turn of a computer turret toward its target: the slerp toward the look
// rotation, in the parent's frame, by a fraction of the way. TurnTurrets turns many at
// once, four through each arithmetic step together, with results equal to TurnTurret's
// bit for bit.
#include <span>

#include "engine/core/math.hpp"

// The turret's pivot is parent_position + parent * local_position, as its world position
// is worked out; a turret under a scaled parent gives its world position and no offset.
struct TurretTurn {
  engine::Vec3 target;           // the target's world position
  engine::Vec3 parent_position;  // the parent's world position (the origin without one)
  engine::Quat parent;           // the parent's world rotation
  engine::Vec3 local_position;   // the turret's position in the parent's frame
  engine::Quat local;            // the turret's rotation in the parent's frame
  float fraction;                // of the way to turn, held to [0, 1]
  float padding[2] = {};         // to five rows of four floats
};

struct TurretTurned {
  engine::Quat local;  // the new rotation in the parent's frame, of unit length
  bool aimed;          // the turret's forward axis within about 25 degrees of its target
};

TurretTurned TurnTurret(const TurretTurn& turn);
// out holds at least as many results as turns.
void TurnTurrets(std::span<const TurretTurn> turns, std::span<TurretTurned> out);
