#pragma once
// Installs the network services of a running game into its world: Reachability, the
// connectivity PingService and RemoteSettings (cached in the data folder), and starts this
// run's fetch of the remote settings when the network is not offline. Services the world
// already has are kept, so tests can put their own first. The world must already hold
// AppPaths, PlatformSettings and Web (install_platform_services). With NetworkPacing in the
// world the ping answers on the run's clock (network_pacing.hpp).
#include "engine/core/world.hpp"

namespace engine {

void install_network_services(World& world);

}  // namespace engine
