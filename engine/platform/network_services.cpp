/*
 * Fills in whichever network services the world lacks, then starts fetching the remote settings if
 * an address is configured and the network is not offline. Reachability is settled first because
 * its result decides whether to fetch.
 */
#include "engine/platform/network_services.hpp"

#include <cassert>

#include "engine/core/app_paths.hpp"
#include "engine/platform/network_pacing.hpp"
#include "engine/platform/ping.hpp"
#include "engine/platform/platform_settings.hpp"
#include "engine/platform/reachability.hpp"
#include "engine/platform/remote_settings_store.hpp"
#include "engine/platform/web.hpp"

namespace engine {

constexpr const char* kRemoteSettingsCache = "remote_settings.json";

void install_network_services(World& world) {
  const AppPaths* paths = world.service<AppPaths>();
  const PlatformSettings* settings = world.service<PlatformSettings>();
  assert(paths && settings && world.service<Web>() && "the platform services are installed first");
  // The setting stands in when a Reachability is already installed; otherwise the new one's own
  // answer replaces it.
  bool offline = settings->network_offline;
  if (!world.service<Reachability>()) {
    auto reachability = std::make_unique<NetworkReachability>(*settings);
    offline = reachability->offline();
    world.set_service<Reachability>(std::move(reachability));
  }
  if (!world.service<PingService>()) world.set_service<PingService>(make_ping_service(world));
  // An existing RemoteSettings also means no fetch, since only the store made below is known to
  // have one.
  if (world.service<RemoteSettings>()) return;
  auto& remote = static_cast<RemoteSettingsStore&>(
      world.set_service<RemoteSettings>(std::make_unique<RemoteSettingsStore>(paths->data_dir / kRemoteSettingsCache)));
  if (!offline && !settings->remote_settings_address.empty())
    world.scheduler().start(
        remote.fetch(*world.service<Web>(), settings->remote_settings_address, settings->download_timeout_seconds),
        nullptr, 0);
}

}  // namespace engine
