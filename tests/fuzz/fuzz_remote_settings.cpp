// The remote settings, as fetched from the settings server or read back from their cache.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/platform/remote_settings_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::set_log_echo(false), true);
  (void)quiet;
  std::string error;
  auto values = engine::parse_remote_settings(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!values && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
