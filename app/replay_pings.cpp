/*
 * These classes swap the world's ping service for one that notes when each answer is seen, or for
 * one that answers on command. In a recorded run the game's own polling of a ping triggers the
 * callback, which passes the time on to be noted. In a replay the answers arrive through
 * finish_next() and are matched to pings in the order they were made, whichever of the two comes
 * first. Ping and service share an Outcome: the ping owns it, the service only watches it.
 */
#include "app/replay_pings.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/platform/network_pacing.hpp"
#include "engine/platform/platform_settings.hpp"

namespace {

class WatchedPing final : public engine::Ping {
 public:
  WatchedPing(std::unique_ptr<engine::Ping> inner, const std::function<void(int32_t)>& finished)
      : inner_(std::move(inner)), finished_(finished) {}
  // The callback runs inside the first poll that finds the answer, and seen_ keeps later polls
  // from reporting it again. Until that poll time() stays -1, even if the real ping has already
  // finished.
  bool is_done() const override {
    if (!seen_ && inner_->is_done()) {
      seen_ = true;
      if (finished_) finished_(inner_->time());
    }
    return seen_;
  }
  int32_t time() const override { return seen_ ? inner_->time() : -1; }

 private:
  std::unique_ptr<engine::Ping> inner_;
  std::function<void(int32_t)> finished_;
  mutable bool seen_ = false;
};

class ReplayedPing final : public engine::Ping {
 public:
  explicit ReplayedPing(std::shared_ptr<ReplayedPings::Outcome> outcome) : outcome_(std::move(outcome)) {}
  bool is_done() const override { return outcome_->done; }
  int32_t time() const override { return outcome_->done ? outcome_->ms : -1; }

 private:
  std::shared_ptr<ReplayedPings::Outcome> outcome_;
};

}  // namespace

std::unique_ptr<engine::Ping> RecordedPings::ping() { return std::make_unique<WatchedPing>(inner_->ping(), finished_); }

std::unique_ptr<engine::Ping> ReplayedPings::ping() {
  auto outcome = std::make_shared<Outcome>();
  // An answer that came before its ping is used up here: after finish_next(40) with nothing
  // waiting, the next ping starts done with a time of 40.
  if (!early_.empty()) {
    *outcome = {true, early_.front()};
    early_.pop_front();
  } else {
    waiting_.push_back(outcome);
  }
  return std::make_unique<ReplayedPing>(std::move(outcome));
}

void ReplayedPings::finish_next(int32_t ms) {
  // A ping the game dropped unanswered (its scene closed, it timed out) waits for nothing.
  std::erase_if(waiting_, [](const auto& weak) { return weak.expired(); });
  if (waiting_.empty()) {
    early_.push_back(ms);
    return;
  }
  // Expired entries were just removed, so the front is the oldest ping still held and lock()
  // yields its outcome.
  auto outcome = waiting_.front().lock();
  waiting_.erase(waiting_.begin());
  *outcome = {true, ms};
}

void InstallReplayedPings(engine::World& world) {
  auto pings = std::make_unique<ReplayedPings>();
  // The raw pointer has to be taken before the move below; the world then owns the service it
  // points to.
  world.emplace_service<ReplayedPingFeed>(ReplayedPingFeed{pings.get()});
  world.set_service<engine::PingService>(std::move(pings));
}

void InstallRecordedPings(engine::World& world, std::function<void(int32_t)> finished) {
  // Without platform settings the world keeps whatever ping service it has.
  if (!world.service<engine::PlatformSettings>()) return;
  world.set_service<engine::PingService>(
      std::make_unique<RecordedPings>(engine::make_ping_service(world), std::move(finished)));
}
