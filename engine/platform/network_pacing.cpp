/*
 * Wraps a ping so that its answer appears on a fixed frame instead of whenever the network
 * replies. The factory builds the TCP service and adds the wrapper only if the world holds
 * NetworkPacing.
 */
#include "engine/platform/network_pacing.hpp"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/world.hpp"
#include "engine/platform/platform_settings.hpp"

namespace engine {
namespace {

class FramePacedPing final : public Ping {
 public:
  FramePacedPing(std::unique_ptr<Ping> inner, const Time& time, int answer_frames)
      : inner_(std::move(inner)),
        time_(time),
        due_frame_(time.frame_count + answer_frames),
        asked_at_(time.unscaled_time) {}

  bool is_done() const override {
    if (answered_) return true;
    // Asked on frame 100 with 3 answer frames, this stays false through frame 102, even if the
    // real answer is in.
    if (time_.frame_count < due_frame_) return false;
    // The real ping ends within its own time-out, so this wait is bounded.
    while (!inner_->is_done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    answered_ = true;
    // Reports run time, not the measured trip: 0.05 s since asking gives 50. A failed ping stays
    // -1.
    ms_ = inner_->time() >= 0 ? int32_t(std::lround((time_.unscaled_time - asked_at_) * 1000.0)) : -1;
    return true;
  }
  int32_t time() const override { return is_done() ? ms_ : -1; }

 private:
  std::unique_ptr<Ping> inner_;
  // Held by reference, so the clock must outlive the ping.
  const Time& time_;
  int64_t due_frame_;
  double asked_at_;
  // Mutable because the const is_done() stores the answer on its first success; later calls return
  // the same value.
  mutable bool answered_ = false;
  mutable int32_t ms_ = -1;
};

}  // namespace

std::unique_ptr<Ping> FramePacedPings::ping() {
  return std::make_unique<FramePacedPing>(inner_->ping(), time_, answer_frames_);
}

std::unique_ptr<PingService> make_ping_service(World& world) {
  const PlatformSettings& settings = world.installed<PlatformSettings>("PlatformSettings");
  auto tcp = std::make_unique<TcpPingService>(settings);
  if (const auto* pacing = world.service<NetworkPacing>())
    return std::make_unique<FramePacedPings>(std::move(tcp), world.time(), pacing->answer_frames);
  return tcp;
}

}  // namespace engine
