#pragma once
// Reachability on this machine: the network counts as reachable when a route to the ping's
// address exists (a UDP socket connected to it; no packet is sent), so it answers at once
// on the main thread. Offline play (the platform setting, which the platform services set
// from SEAWICK_NETWORK=offline in the environment) makes it unreachable.
#include <string>

#include "engine/platform/network_status.hpp"

namespace engine {

struct PlatformSettings;

class NetworkReachability final : public Reachability {
 public:
  explicit NetworkReachability(const PlatformSettings& settings);
  bool reachable() const override;
  // Offline by the setting: nothing of the network is to be used.
  bool offline() const { return offline_; }

 private:
  std::string host_;
  int port_;
  bool offline_;
};

}  // namespace engine
