/*
 * Holds the world's turrets in tick order and turns them after the update, in blocks of up to 32.
 * A pass first applies the waiting joins and leaves; each block then gathers its inputs through
 * PrepareTurn, runs TurnTurretRows and hands the results to ApplyTurn. Entry i of looks_ and
 * column i of rows_ belong to the same turret, so the two must be rearranged together. The local
 * rotation rows carry state from frame to frame, while turn_block refills the other inputs for the
 * turrets that turn.
 */
#include "game/combat/boat_ai/turret_turner.hpp"

#include <algorithm>
#include <array>
#include <bit>

#include "game/combat/boat_ai/ai_look.hpp"

namespace {
constexpr size_t kLaneRoom = 8;  // the widest lanes read this far past a block's start

// Creation order breaks ties, which gives turrets of equal execution order a fixed place in the
// sorted list.
bool tick_before(const AILook* a, const AILook* b) {
  return a->execution_order() != b->execution_order() ? a->execution_order() < b->execution_order()
                                                      : a->sequence() < b->sequence();
}
}  // namespace

// The list runs from narrowest to widest, so the last entry is the widest this processor can run.
TurretTurner::TurretTurner() : lanes_(AvailableTurretLanes().back()) {}

void TurretTurner::Rows::resize(size_t count) {
  // Rounds up to whole lanes and adds one more group: 5 or 8 turrets get 16 floats, 9 get 24, and
  // none still get 8.
  const size_t room = (count + kLaneRoom - 1) / kLaneRoom * kLaneRoom + kLaneRoom;
  for (auto& row : in) row.resize(room);
  for (auto& row : out) row.resize(room);
}

TurretRows TurretTurner::Rows::at(size_t first) {
  TurretRows rows;
  for (size_t r = 0; r < kTurretInputRows; ++r) rows.in[r] = in[r].data() + first;
  for (size_t r = 0; r < kTurretResultRows; ++r) rows.out[r] = out[r].data() + first;
  return rows;
}

void TurretTurner::join(AILook& look) {
  // Only repeats among the waiting joins are caught here; a turret that is already turning is
  // skipped in apply_changes.
  if (std::find(joining_.begin(), joining_.end(), &look) == joining_.end()) joining_.push_back(&look);
}

void TurretTurner::leave(const AILook& look) {
  std::erase(joining_, &look);
  if (auto it = std::find(looks_.begin(), looks_.end(), &look); it != looks_.end()) {
    *it = nullptr;
    // The slot is emptied, not erased, so that later turrets stay matched to their columns until
    // apply_changes packs both.
    leaving_ = true;
  }
}

// Joins and leaves wait for the next pass, so that the pass never sees its arrays move.
void TurretTurner::apply_changes() {
  if (!leaving_ && joining_.empty()) return;
  std::vector<AILook*> looks;
  std::vector<engine::Quat> locals;
  looks.reserve(looks_.size() + joining_.size());
  for (size_t i = 0; i < looks_.size(); ++i)
    if (looks_[i]) {
      looks.push_back(looks_[i]);
      // Saved before the resize and refill below, because packing out the empty slots shifts the
      // later turrets to lower columns.
      locals.emplace_back(rows_.in[kLocalW][i], rows_.in[kLocalX][i], rows_.in[kLocalY][i], rows_.in[kLocalZ][i]);
    }
  for (AILook* look : joining_) {
    if (std::find(looks.begin(), looks.end(), look) != looks.end()) continue;
    const auto at = std::upper_bound(looks.begin(), looks.end(), look, tick_before);
    // Inserted before looks changes, since the insertion into looks invalidates the iterator the
    // offset comes from.
    locals.insert(locals.begin() + (at - looks.begin()), look->object().local_rotation());
    looks.insert(at, look);
  }
  joining_.clear();
  leaving_ = false;
  looks_ = std::move(looks);
  rows_.resize(looks_.size());
  for (size_t i = 0; i < locals.size(); ++i) {
    rows_.in[kLocalW][i] = locals[i].w;
    rows_.in[kLocalX][i] = locals[i].x;
    rows_.in[kLocalY][i] = locals[i].y;
    rows_.in[kLocalZ][i] = locals[i].z;
  }
}

void TurretTurner::after_update(engine::World& world) {
  apply_changes();
  // 70 turrets make blocks of 32, 32 and 6, so that each fits the 32-bit masks.
  for (size_t first = 0; first < looks_.size(); first += kMaxRowTurns)
    turn_block(first, std::min(kMaxRowTurns, looks_.size() - first), world.time());
}

void TurretTurner::turn_block(size_t first, size_t count, const engine::Time& clock) {
  std::array<float*, kTurretInputRows> in;
  for (size_t r = 0; r < kTurretInputRows; ++r) in[r] = rows_.in[r].data() + first;
  uint32_t turning = 0;
  for (size_t k = 0; k < count; ++k) {
    TurretTurnInput turn;
    // A turret that declines keeps its bit clear. Its column still goes through the arithmetic
    // with whatever it held, but the result is neither stored nor applied, so its rotation stays.
    if (!looks_[first + k]->PrepareTurn(turn, clock)) continue;
    turning |= uint32_t(1) << k;
    in[kTargetX][k] = turn.target.x;
    in[kTargetY][k] = turn.target.y;
    in[kTargetZ][k] = turn.target.z;
    in[kParentPositionX][k] = turn.parent_position.x;
    in[kParentPositionY][k] = turn.parent_position.y;
    in[kParentPositionZ][k] = turn.parent_position.z;
    in[kParentW][k] = turn.parent.w;
    in[kParentX][k] = turn.parent.x;
    in[kParentY][k] = turn.parent.y;
    in[kParentZ][k] = turn.parent.z;
    in[kLocalPositionX][k] = turn.local_position.x;
    in[kLocalPositionY][k] = turn.local_position.y;
    in[kLocalPositionZ][k] = turn.local_position.z;
    in[kFraction][k] = turn.fraction;
  }
  if (turning == 0) return;
  const TurretRows rows = rows_.at(first);
  const uint32_t aimed = TurnTurretRows(rows, count, lanes_);
  // Acting on a turn (a shot) neither destroys nor adds a turret before the frame ends.
  for (; turning != 0; turning &= turning - 1) {
    // Lowest bit first, so turrets act in tick order. The whole block was gathered before the
    // first one acts, so a shot cannot change the inputs of its neighbours in the block.
    const auto k = size_t(std::countr_zero(turning));
    const engine::Quat local{rows.out[kResultW][k], rows.out[kResultX][k], rows.out[kResultY][k],
                             rows.out[kResultZ][k]};
    // The result becomes the next pass's starting rotation; without this copy each turn would
    // begin again from the same place.
    in[kLocalW][k] = local.w;
    in[kLocalX][k] = local.x;
    in[kLocalY][k] = local.y;
    in[kLocalZ][k] = local.z;
    looks_[first + k]->ApplyTurn({local, (aimed >> k & 1) != 0}, clock);
  }
}
