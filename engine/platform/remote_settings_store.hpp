#pragma once
// Remote settings: a flat JSON object of integers and booleans fetched over HTTP from the
// configured address, e.g. {"AdPriority0": 2, "Promotions": true}. The last good fetch is
// kept in the data folder, so a run without network reads what the previous run fetched.
// A failed fetch keeps the cached values; a damaged cache reads as absent (one log line).
// Values read before the fetch of this run ends are the cached ones.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/routine.hpp"
#include "engine/platform/network_status.hpp"

namespace engine {

class Web;

using RemoteValue = std::variant<int32_t, bool>;
using RemoteValues = std::map<std::string, RemoteValue, std::less<>>;

// The values of a settings text; fields of other kinds (text, fractions, integers beyond
// 32 bits, nested values) are left out. Nothing, with `error` set, when the text is not a
// JSON object.
std::optional<RemoteValues> parse_remote_settings(std::string_view text, std::string& error);

class RemoteSettingsStore final : public RemoteSettings {
 public:
  // Reads the cache file, if any.
  explicit RemoteSettingsStore(std::filesystem::path cache_file);

  int32_t get_int(std::string_view key, int32_t fallback) const override;
  bool get_bool(std::string_view key, bool fallback) const override;

  // Awaited by a routine: fetches `address`; good values replace the current ones and the
  // cache. The store must outlive the routine (the world clears routines before services).
  Routine fetch(Web& web, std::string address, double timeout_seconds);

 private:
  void read_cache();

  std::filesystem::path cache_file_;
  RemoteValues values_;
};

}  // namespace engine
