// The main of every test program. It puts each test in the environment a test run promises
// (no audio device, offline play) whatever started it, and keeps the tests on this machine:
// a connect or a datagram to an address outside the loopback is refused and fails the test
// that made it. A test that needs the network serves it on 127.0.0.1 itself.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/outside_guard.hpp"

namespace {

std::mutex g_outside_mutex;
std::vector<std::string> g_outside;  // addresses refused since the last test ended

bool on_this_machine(const sockaddr* address) {
  if (!address) return true;
  switch (address->sa_family) {
    case AF_INET: {
      const auto* in = reinterpret_cast<const sockaddr_in*>(address);
      return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    case AF_INET6: {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
      if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return true;
      // An IPv4 loopback address written as IPv6.
      return IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && in6->sin6_addr.s6_addr[12] == 127;
    }
    case AF_UNSPEC:  // disconnects a datagram socket
      return true;
    default:  // local sockets (X, D-Bus), netlink: nothing leaves the machine
      return address->sa_family != AF_PACKET;
  }
}

std::string describe(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = "?";
  int port = 0;
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (address->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    port = ntohs(in6->sin6_port);
  }
  return std::string(text) + " port " + std::to_string(port);
}

// Refuses the address when it is outside the machine; true when it may be used.
bool allowed(const sockaddr* address) {
  if (on_this_machine(address)) return true;
  {
    std::lock_guard lock(g_outside_mutex);
    g_outside.push_back(describe(address));
  }
  errno = ENETUNREACH;
  return false;
}

template <class Function>
Function next_symbol(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Fails the test that reached outside the machine, naming what it asked for.
class OutsideAddressCheck final : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    for (const auto& address : TakeRefusedOutsideAddresses())
      ADD_FAILURE() << "the test tried to reach " << address << ", outside this machine (refused)";
  }
};

}  // namespace

std::vector<std::string> TakeRefusedOutsideAddresses() {
  std::lock_guard lock(g_outside_mutex);
  std::vector<std::string> refused;
  refused.swap(g_outside);
  return refused;
}

// These replace the C library's for the whole test program, libcurl and the game included.
extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
  static const auto real = next_symbol<int (*)(int, const sockaddr*, socklen_t)>("connect");
  if (!allowed(address)) return -1;
  return real(fd, address, length);
}

extern "C" ssize_t sendto(int fd, const void* data, size_t size, int flags, const sockaddr* address, socklen_t length) {
  static const auto real = next_symbol<ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t)>(
      "sendto");
  if (!allowed(address)) return -1;
  return real(fd, data, size, flags, address, length);
}

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags) {
  static const auto real = next_symbol<ssize_t (*)(int, const msghdr*, int)>("sendmsg");
  if (message && !allowed(static_cast<const sockaddr*>(message->msg_name))) return -1;
  return real(fd, message, flags);
}

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SEAWICK_NETWORK", "offline", 1);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new OutsideAddressCheck);
  return RUN_ALL_TESTS();
}
