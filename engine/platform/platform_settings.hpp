#pragma once
// Platform settings authored in content/settings/platform.json: the app's identifier,
// the store's web address, download limits, the program that opens external addresses and
// the network services (reachability, the connectivity ping, remote settings).
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct PlatformSettings {
  std::string app_identifier = "com.corvane.seawick";
  std::string store_web_address = "https://play.google.com";
  std::string opener = "xdg-open";  // looked up on PATH, run without a shell
  double download_timeout_seconds = 10.0;
  size_t text_max_bytes = size_t(1) << 20;   // descriptors and other text downloads
  size_t bytes_max_bytes = size_t(4) << 20;  // images and other binary downloads
  int image_max_side = 4096;                 // larger images are refused before decoding
  // Offline play: the network reads as unreachable, nothing is pinged or fetched.
  bool network_offline = false;
  // The connectivity ping: a TCP connect to this numeric address and port. As shipped it is
  // the game's own server on this machine (the one that serves the promotion descriptors),
  // so nothing leaves the machine until a maintainer points it at a real server.
  std::string ping_host = "127.0.0.1";
  int ping_port = 8631;
  double ping_timeout_seconds = 2.0;
  // Where the remote settings are fetched from (JSON over http or https); empty: nowhere,
  // the cached values of an earlier fetch still apply.
  std::string remote_settings_address;
};

// Reads content_dir/settings/platform.json. A missing file or a bad field is logged as
// "settings/platform.json: $.field: message" and leaves that field at its default.
PlatformSettings load_platform_settings(const std::filesystem::path& content_dir);

// SEAWICK_NETWORK=offline in the environment (test runs): offline play whatever the file
// says. The platform services apply it to the settings they load.
bool offline_by_environment();

}  // namespace engine
