/*
 * Fills a world with its platform services in one pass, each step first asking the world whether
 * that service is already there. Order matters: the settings come first because the downloader and
 * the opener are built from them.
 */
#include "engine/platform/platform_services.hpp"

#include <cassert>
#include <memory>
#include <utility>

#include "engine/core/app_paths.hpp"
#include "engine/platform/analytics.hpp"
#include "engine/platform/external_opener.hpp"
#include "engine/platform/network_pacing.hpp"
#include "engine/platform/platform_settings.hpp"
#include "engine/platform/storage_keeping.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/platform/web.hpp"

namespace engine {

void install_platform_services(World& world) {
  const AppPaths* paths = world.service<AppPaths>();
  assert(paths && "AppPaths is installed before the platform services");
  if (!world.service<PlatformSettings>()) {
    PlatformSettings loaded = load_platform_settings(paths->content_dir);
    // The environment can only switch offline play on: a file saying true stays true without the
    // variable. Settings already in the world skip this step.
    loaded.network_offline = loaded.network_offline || offline_by_environment();
    world.emplace_service<PlatformSettings>(std::move(loaded));
  }
  // Read back from the world, since `loaded` exists only in the branch above and has been moved
  // from.
  const PlatformSettings& settings = *world.service<PlatformSettings>();
  if (!world.service<Analytics>()) world.emplace_service<Analytics>(paths->data_dir, &world.time());
  if (!world.service<Web>()) {
    Web& web = world.emplace_service<Web>(settings);
    // Pacing is looked up only while Web is being created, so NetworkPacing must be in the world
    // before this call.
    if (const auto* pacing = world.service<NetworkPacing>()) web.pace_by_frames(world.time(), pacing->answer_frames);
  }
  if (!world.service<WallClock>()) world.emplace_service<WallClock>();
  if (!world.service<ExternalOpener>()) world.emplace_service<ExternalOpener>(settings.opener);
  if (!world.service<StorageKeeping>()) world.set_service<StorageKeeping>(std::make_unique<PlatformStorageKeeping>());
}

}  // namespace engine
