// The cross-promotion descriptor, as downloaded from a promotion server.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.hpp"
#include "game/ads/promotion/promo_descriptor.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::set_log_echo(false), true);
  (void)quiet;
  ParsePromoDescriptor(std::string_view(reinterpret_cast<const char*>(data), size), "com.example.own", "fuzz: ");
  return 0;
}
