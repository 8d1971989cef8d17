#pragma once
// What a unit's wreck sequence needs from the boat AI and the traffic spawner. The boat AI
// implements BoatRole; the spawner's live small-boat count is TrafficCounter::currentBoat
// (a spawner deriving from TrafficCounter shares the same static).
#include <cstdint>

#include "engine/core/process_resets.hpp"

struct BoatRole {
  virtual ~BoatRole() = default;
  // A small boat that the traffic spawner made (not one the level placed).
  virtual bool IsSmallTraffic() const = 0;
};

struct TrafficCounter {
  inline static int32_t currentBoat = 0;
};

inline const bool kTrafficCounterResets = engine::register_process_reset([] { TrafficCounter::currentBoat = 0; });
