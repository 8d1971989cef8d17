/*
 * Times a TCP connect on a worker thread that starts with the ping object. The worker writes the
 * result, then raises a flag that the polling thread reads; destroying the ping cancels the worker
 * and joins it.
 */
#include "engine/platform/ping.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "engine/platform/platform_settings.hpp"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPollSliceMs = 10;  // how soon a cancelled ping notices

struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

TcpPing::TcpPing(std::string host, int port, double timeout_seconds)
    : thread_([this, host = std::move(host), port, timeout_seconds] { run(host, port, timeout_seconds); }) {}

TcpPing::~TcpPing() {
  // Must precede the join, or the destructor could wait out the whole time-out.
  cancelled_ = true;
  thread_.join();
}

// Any failure leaves time_ms_ at -1; done_ is raised last in every case.
void TcpPing::run(const std::string& host, int port, double timeout_seconds) {
  // Declared first so it is destroyed last: every return raises the flag after the socket is
  // closed and the time written. The release store pairs with the acquire load in is_done(),
  // making time_ms_ readable without a lock.
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag.store(true, std::memory_order_release); }
  } done{done_};

  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  // Numeric only, so no name lookup can block where cancellation goes unnoticed.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return;
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> address(found, freeaddrinfo);

  Socket socket_;
  // Non-blocking, so connect returns at once and the loop below can watch for cancellation and the
  // deadline.
  socket_.fd = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
  if (socket_.fd < 0) return;
  const auto start = Clock::now();
  const auto deadline = start +
                        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_seconds));
  if (connect(socket_.fd, address->ai_addr, address->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) return;
    for (;;) {
      if (cancelled_) return;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return;
      pollfd waiting{socket_.fd, POLLOUT, 0};
      // Waits for the shorter of the two: 10 ms with 500 left, 4 ms with 4 left.
      const int ready = poll(&waiting, 1, int(std::min<long long>(left, kPollSliceMs)));
      if (ready < 0 && errno != EINTR) return;
      if (ready > 0) break;
    }
    // A socket also becomes ready when the connect fails, so SO_ERROR must tell success from
    // refusal.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket_.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return;
  }
  // Fractions are dropped, so a trip under a millisecond gives 0, still distinct from the failure
  // value -1.
  time_ms_ = int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

TcpPingService::TcpPingService(const PlatformSettings& settings)
    : host_(settings.ping_host), port_(settings.ping_port), timeout_seconds_(settings.ping_timeout_seconds) {}

std::unique_ptr<Ping> TcpPingService::ping() { return std::make_unique<TcpPing>(host_, port_, timeout_seconds_); }

}  // namespace engine
