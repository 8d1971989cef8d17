#pragma once
// The connectivity ping is input from outside: its answer arrives when the network gives
// it. A recorded run notes the frame in which the game first saw each ping done, with its
// time; a replay hands the game pings that finish in those same frames.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/ping.hpp"

// Wraps the real pings of a recorded run; `finished(ms)` runs in the frame the game sees one
// done. A ping counts as done only once the game has seen it so.
class RecordedPings final : public engine::PingService {
 public:
  RecordedPings(std::unique_ptr<engine::PingService> inner, std::function<void(int32_t)> finished)
      : inner_(std::move(inner)), finished_(std::move(finished)) {}
  std::unique_ptr<engine::Ping> ping() override;

 private:
  std::unique_ptr<engine::PingService> inner_;
  std::function<void(int32_t)> finished_;
};

// The pings of a replay, finished by the replay's "ping" events in order.
class ReplayedPings final : public engine::PingService {
 public:
  std::unique_ptr<engine::Ping> ping() override;
  // The oldest ping still waiting finishes with `ms` (-1: failed); with none waiting, the
  // next ping made starts finished.
  void finish_next(int32_t ms);

  struct Outcome {
    bool done = false;
    int32_t ms = -1;
  };

 private:
  std::vector<std::weak_ptr<Outcome>> waiting_;
  std::deque<int32_t> early_;
};

// Where the replay's script finds the replayed pings (a world service).
struct ReplayedPingFeed {
  ReplayedPings* pings = nullptr;
};

namespace engine {
class World;
}

// Replaces the world's PingService: with replayed pings, or with the real ones watched.
void InstallReplayedPings(engine::World& world);
void InstallRecordedPings(engine::World& world, std::function<void(int32_t)> finished);
