#pragma once
// What a unit's wreck sequence needs from the boat AI and the traffic spawner. The boat AI
// implements BoatRole; the spawner's live small-boat count is TrafficCounter::currentBoat
// (a spawner deriving from TrafficCounter shares the same static).
#include <cstdint>

struct BoatRole {
  virtual ~BoatRole() = default;
  // A small boat that the traffic spawner made (not one the level placed).
  virtual bool IsSmallTraffic() const = 0;
};

struct TrafficCounter {
  inline static int32_t currentBoat = 0;
};
