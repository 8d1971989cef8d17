#pragma once
// Network answers on the run's own clock. A headless run outruns the real network, so when
// a ping or a download answers in wall-clock time decides which frame sees it, and two runs
// of one seed differ. With NetworkPacing installed (the executable does so headless), every
// ping and download answers exactly `answer_frames` frames after it was asked: the frame
// waits for the real answer when it is late, and holds an early one back. What the network
// answers (refused, a body, an error) is still the network's; only its timing is the run's.
// A window keeps real time.
#include <cstdint>
#include <memory>

#include "engine/core/time.hpp"
#include "engine/platform/ping.hpp"

namespace engine {

class World;

struct NetworkPacing {
  static constexpr int kHeadlessAnswerFrames = 3;  // 50 ms at the headless 60 frames a second
  int answer_frames = kHeadlessAnswerFrames;
};

// Pings that answer on the run's clock. A ping whose connect succeeded reports the run
// time it took (answer_frames frames), one that failed reports -1 as before.
class FramePacedPings final : public PingService {
 public:
  FramePacedPings(std::unique_ptr<PingService> inner, const Time& time, int answer_frames)
      : inner_(std::move(inner)), time_(time), answer_frames_(answer_frames) {}
  std::unique_ptr<Ping> ping() override;

 private:
  std::unique_ptr<PingService> inner_;
  const Time& time_;
  int answer_frames_;
};

// The world's ping service made from its platform settings: the TCP ping, paced when the
// world holds NetworkPacing.
std::unique_ptr<PingService> make_ping_service(World& world);

}  // namespace engine
