#include "game/ads/placement/check_internet_ping_seawick.hpp"

#include <memory>

#include "engine/platform/ping.hpp"

void CheckInternetPing_Seawick::awake() {
  if (!_instance) _instance = this;
}

void CheckInternetPing_Seawick::CheckInternetConnection(Response action) {
  if (busy) return;
  busy = true;
  start_routine(Ping(std::move(action)));
}

// Frame time is unscaled: the pause placement pings while the game stands still.
engine::Routine CheckInternetPing_Seawick::Ping(Response action) {
  std::unique_ptr<engine::Ping> p = world().installed<engine::PingService>("PingService").ping();
  while (!p->is_done() && tempTime < timeOut) {
    co_await engine::end_of_frame();
    tempTime += time().unscaled_delta_time;
  }
  // A failed ping reports no time (-1) and never counts as a fast answer.
  const bool resp = tempTime < timeOut && p->time() >= 0 && p->time() <= kMaxPingMs;
  busy = false;
  tempTime = 0.0f;
  action(resp, *p);
}
