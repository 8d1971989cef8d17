/*
 * Loads the platform settings from JSON on top of the built-in defaults. Small helpers each handle
 * one kind of field and assign it only once it is accepted, so one bad field leaves the others
 * alone. Faults gather in a list shared with the reader and are logged together at the end. A
 * separate check reads the offline switch from the environment.
 */
#include "engine/platform/platform_settings.hpp"

#include <arpa/inet.h>

#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/platform/web.hpp"

namespace engine {
namespace {

// Serves both as the path under the content folder and as the source name in messages.
constexpr const char* kSource = "settings/platform.json";

// An optional field; a faulty one keeps its default.
void read_text(data::JsonReader& reader, const nlohmann::json& doc, const char* field, std::string& out) {
  std::string value;
  if (reader.absent(doc, field) || !reader.read(doc, "", field, value)) return;
  // Empty text is a fault here, whereas read_address accepts it as a value.
  if (value.empty())
    reader.fault(field, "expected a non-empty string");
  else
    out = std::move(value);
}

template <class Number>
void read_positive(data::JsonReader& reader, const nlohmann::json& doc, const char* field, Number& out, double max) {
  double value = 0.0;
  // Reading as a double lets one helper fill double, size_t and int fields; for the integer ones
  // the fraction is dropped, so 4096.7 becomes 4096.
  if (!reader.absent(doc, field) && reader.read(doc, "", field, value, {1e-3, max})) out = Number(value);
}

// The ping connects to an address, never a name: resolving a name could hold the ping's
// thread far beyond its time-out.
void read_numeric_host(data::JsonReader& reader, const nlohmann::json& doc, const char* field, std::string& out) {
  std::string value;
  if (reader.absent(doc, field) || !reader.read(doc, "", field, value)) return;
  // An in6_addr has room for either address family. The parsed bytes are discarded, as only the
  // text is kept.
  in6_addr address{};
  if (inet_pton(AF_INET, value.c_str(), &address) == 1 || inet_pton(AF_INET6, value.c_str(), &address) == 1)
    out = std::move(value);
  else
    reader.fault(field, "expected a numeric IPv4 or IPv6 address, not \"" + value + "\"");
}

// An address that may be empty (nothing to fetch) or else must be fetchable.
void read_address(data::JsonReader& reader, const nlohmann::json& doc, const char* field, std::string& out) {
  std::string value;
  if (reader.absent(doc, field) || !reader.read(doc, "", field, value)) return;
  // The empty string is tested first so that a file can clear the address.
  if (value.empty() || Web::fetchable(value))
    out = std::move(value);
  else
    reader.fault(field, "expected an http or https address or \"\"");
}

}  // namespace

PlatformSettings load_platform_settings(const std::filesystem::path& content_dir) {
  PlatformSettings settings;
  std::vector<std::string> faults;
  data::JsonReader reader(kSource, faults);
  // The file may hold at most 65536 bytes.
  auto doc = reader.parse_file(content_dir / kSource, {.max_bytes = 1 << 16});
  if (!doc) {
    // front() needs at least one entry, so this relies on parse_file recording a fault whenever it
    // returns nothing.
    log_warning(faults.front() + "; using the built-in platform settings");
    return settings;
  }
  if (!doc->is_object()) {
    log_error(std::string(kSource) + ": $: not a JSON object; using the built-in platform settings");
    return settings;
  }
  read_text(reader, *doc, "app_identifier", settings.app_identifier);
  read_text(reader, *doc, "store_web_address", settings.store_web_address);
  read_text(reader, *doc, "opener", settings.opener);
  read_positive(reader, *doc, "download_timeout_seconds", settings.download_timeout_seconds, 3600.0);
  read_positive(reader, *doc, "text_max_bytes", settings.text_max_bytes, double(size_t(1) << 30));
  read_positive(reader, *doc, "bytes_max_bytes", settings.bytes_max_bytes, double(size_t(1) << 30));
  read_positive(reader, *doc, "image_max_side", settings.image_max_side, 65536.0);
  if (!reader.absent(*doc, "network_offline")) reader.read(*doc, "", "network_offline", settings.network_offline);
  read_numeric_host(reader, *doc, "ping_host", settings.ping_host);
  // The port is read straight into its int field, with the bounds 1 and 65535 passed to the
  // reader.
  if (!reader.absent(*doc, "ping_port")) reader.read(*doc, "", "ping_port", settings.ping_port, {1, 65535});
  read_positive(reader, *doc, "ping_timeout_seconds", settings.ping_timeout_seconds, 60.0);
  read_address(reader, *doc, "remote_settings_address", settings.remote_settings_address);
  // Logging after the last field lets one run report every fault recorded in the file.
  for (const auto& fault : faults) log_error(fault);
  return settings;
}

bool offline_by_environment() {
  const char* value = std::getenv("SEAWICK_NETWORK");
  // The null test must come first, as a string_view cannot be built from a null pointer. The match
  // is exact, so "Offline" or "1" does not count.
  return value && std::string_view(value) == "offline";
}

}  // namespace engine
