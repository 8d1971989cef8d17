// The --script reader (also the replay reader): any text is a script, a fault line, or nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script_player.hpp"
#include "engine/core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::set_log_echo(false), true);
  (void)quiet;
  std::string error;
  ScriptPlayer::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
  return 0;
}
