#pragma once
// Installs the platform services of a running game into its world.
#include "engine/core/world.hpp"

namespace engine {

// Adds PlatformSettings (read from the AppPaths content folder), Analytics (in the data
// folder), Web (paced by frames when the world holds NetworkPacing), a WallClock on the
// system clock, ExternalOpener and StorageKeeping. Services the world already has are kept, so tests can
// put their own first. The world must already hold AppPaths.
void install_platform_services(World& world);

}  // namespace engine
