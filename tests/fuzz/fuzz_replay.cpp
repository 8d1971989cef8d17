// The replay reader: its header line (every field range-checked before it is converted) and
// its events, as --replay reads a file. Any text is a replay, a fault line, or nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay.hpp"
#include "engine/core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::set_log_echo(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto header = ParseReplayHeader(text, "fuzz.json", error))
    (void)ReplayMismatch(*header, header->version, header->content_hash);
  ParseReplay(text, "fuzz.json", error);
  return 0;
}
