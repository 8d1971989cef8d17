// Replayed pings answer in the recorded order, whether the answer comes before or after
// the game asks, and a ping the game dropped unanswered takes no answer meant for a later one.
#include <gtest/gtest.h>

#include "app/replay_pings.hpp"

TEST(ReplayedPings, answer_in_order_and_skip_pings_the_game_dropped) {
  ReplayedPings pings;
  auto first = pings.ping();
  EXPECT_FALSE(first->is_done());
  EXPECT_EQ(first->time(), -1);
  pings.finish_next(42);
  EXPECT_TRUE(first->is_done());
  EXPECT_EQ(first->time(), 42);

  // An answer recorded in the frame that asked comes before the ping is made.
  pings.finish_next(7);
  EXPECT_EQ(pings.ping()->time(), 7);

  auto dropped = pings.ping();
  dropped.reset();
  auto later = pings.ping();
  pings.finish_next(-1);
  EXPECT_TRUE(later->is_done());
  EXPECT_EQ(later->time(), -1);
}

TEST(RecordedPings, a_ping_counts_as_answered_from_the_frame_the_game_sees_it) {
  struct Instant : engine::Ping {
    bool is_done() const override { return true; }
    int32_t time() const override { return 30; }
  };
  struct Instants : engine::PingService {
    std::unique_ptr<engine::Ping> ping() override { return std::make_unique<Instant>(); }
  };
  std::vector<int32_t> noted;
  RecordedPings pings(std::make_unique<Instants>(), [&](int32_t ms) { noted.push_back(ms); });
  auto ping = pings.ping();
  EXPECT_EQ(ping->time(), -1);  // not seen done yet
  EXPECT_TRUE(ping->is_done());
  EXPECT_TRUE(ping->is_done());
  EXPECT_EQ(ping->time(), 30);
  EXPECT_EQ(noted, std::vector<int32_t>{30});
}
