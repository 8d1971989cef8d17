/*
 * Turns the configured host and port into a socket address and asks the kernel for a route to it.
 * A failure at any step reads as unreachable, and nothing is remembered between calls.
 */
#include "engine/platform/reachability.hpp"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "engine/platform/platform_settings.hpp"

namespace engine {

NetworkReachability::NetworkReachability(const PlatformSettings& settings)
    : host_(settings.ping_host), port_(settings.ping_port), offline_(settings.network_offline) {}

bool NetworkReachability::reachable() const {
  if (offline_) return false;
  addrinfo hints{};
  hints.ai_socktype = SOCK_DGRAM;
  // Numeric input keeps getaddrinfo from a blocking DNS lookup; a host name in place of an IP
  // literal fails here.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found) != 0 || !found) return false;
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> address(found, freeaddrinfo);
  const int fd = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
  if (fd < 0) return false;
  const bool routed = connect(fd, address->ai_addr, address->ai_addrlen) == 0;
  close(fd);
  return routed;
}

}  // namespace engine
