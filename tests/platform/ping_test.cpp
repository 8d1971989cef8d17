#include "engine/platform/ping.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/platform_settings.hpp"
#include "engine/platform/reachability.hpp"
#include "tests/support/loopback_port.hpp"
#include "tests/support/outside_guard.hpp"

namespace {
using namespace std::chrono_literals;

// Polls instead of blocking, and gives up after five seconds so that a ping which never ends fails
// the test rather than hanging it.
bool WaitDone(const engine::Ping& ping) {
  for (auto deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < deadline;) {
    if (ping.is_done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

TEST(TcpPing, a_listening_port_answers_in_whole_milliseconds_and_a_closed_one_fails) {
  LoopbackPort open(true);
  engine::TcpPing answered("127.0.0.1", open.port, 2.0);
  ASSERT_TRUE(WaitDone(answered));
  EXPECT_GE(answered.time(), 0);
  EXPECT_LT(answered.time(), 1000);

  LoopbackPort closed(false);  // bound, not listening: the connect is refused
  engine::TcpPing refused("127.0.0.1", closed.port, 2.0);
  ASSERT_TRUE(WaitDone(refused));
  // A running ping also reads -1, so is_done must be checked first to tell failure from waiting.
  EXPECT_EQ(refused.time(), -1);
}

TEST(TcpPing, reads_no_time_while_running_and_a_dropped_ping_ends_at_once) {
  // A listening socket whose backlog is full leaves further connects waiting for an answer.
  LoopbackPort busy(false);
  listen(busy.fd, 0);
  std::vector<std::unique_ptr<engine::TcpPing>> fillers;
  fillers.reserve(4);
  for (int i = 0; i < 4; ++i) fillers.push_back(std::make_unique<engine::TcpPing>("127.0.0.1", busy.port, 30.0));
  std::this_thread::sleep_for(50ms);
  auto still_running = std::find_if(fillers.begin(), fillers.end(), [](auto& p) { return !p->is_done(); });
  if (still_running == fillers.end()) GTEST_SKIP() << "this kernel answered every connect";
  EXPECT_EQ((*still_running)->time(), -1);
  const auto start = std::chrono::steady_clock::now();
  fillers.clear();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST(NetworkReachability, a_route_counts_as_reachable_unless_play_is_offline) {
  engine::PlatformSettings settings;
  settings.ping_host = "127.0.0.1";
  EXPECT_TRUE(engine::NetworkReachability(settings).reachable());
  settings.network_offline = true;
  EXPECT_FALSE(engine::NetworkReachability(settings).reachable());
}

// Every test program's main refuses an address outside the machine, so a test that would
// reach one fails instead of sending anything. The refused connect is made on no socket at
// all (fd -1): even without the guard it could send nothing. The address is from the block
// reserved for documentation, which no network routes.
TEST(TestNetworkGuard, an_address_outside_the_loopback_is_refused_and_reported) {
  sockaddr_in outside{};
  outside.sin_family = AF_INET;
  outside.sin_port = htons(53);
  inet_pton(AF_INET, "192.0.2.1", &outside.sin_addr);
  errno = 0;
  EXPECT_EQ(connect(-1, reinterpret_cast<const sockaddr*>(&outside), sizeof outside), -1);
  EXPECT_EQ(errno, ENETUNREACH) << "refused by the guard, not by the kernel (EBADF)";
  EXPECT_EQ(TakeRefusedOutsideAddresses(), std::vector<std::string>{"192.0.2.1 port 53"});

  // The loopback passes through to the C library.
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in loopback = outside;
  inet_pton(AF_INET, "127.0.0.1", &loopback.sin_addr);
  EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&loopback), sizeof loopback), 0);
  close(fd);
  EXPECT_TRUE(TakeRefusedOutsideAddresses().empty());
}

}  // namespace
