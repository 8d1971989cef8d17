/*
 * Keeps a map of settings in memory that the constructor fills from the cache file and a
 * successful fetch later replaces and writes back. Both sources pass through parse_remote_settings
 * under the same size cap, so the cache is checked as strictly as the network's answer. The
 * getters read the map alone and fall back to the caller's value.
 */
#include "engine/platform/remote_settings_store.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/platform/data_files.hpp"
#include "engine/platform/web.hpp"

namespace engine {
namespace {

// The cap of a fetched answer and of its cache file alike.
constexpr size_t kMaxBytes = size_t(64) << 10;

// The replace handler turns invalid UTF-8 in a key into a replacement character, where the default
// handler would throw.
std::string Dump(const RemoteValues& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    const std::string& name = key;  // a structured binding cannot be captured by clang 14
    std::visit([&doc, &name](auto v) { doc[name] = v; }, value);
  }
  return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

std::optional<RemoteValues> parse_remote_settings(std::string_view text, std::string& error) {
  std::vector<std::string> faults;
  data::JsonReader reader("remote settings", faults);
  auto doc = reader.parse_text(text, {.max_bytes = kMaxBytes, .max_depth = 8});
  if (!doc || !doc->is_object()) {
    // Without a document the text comes from the reader's first fault, so the reader must have
    // recorded one.
    error = doc ? "not a JSON object" : faults.front();
    return std::nullopt;
  }
  RemoteValues values;
  for (const auto& [key, value] : doc->items()) {
    if (value.is_boolean()) {
      values[key] = value.get<bool>();
    } else if (value.is_number_integer() && !value.is_number_unsigned()) {
      const int64_t number = value.get<int64_t>();
      if (number >= INT32_MIN && number <= INT32_MAX) values[key] = int32_t(number);
    } else if (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t(INT32_MAX)) {
      values[key] = int32_t(value.get<uint64_t>());
    }
  }
  return values;
}

RemoteSettingsStore::RemoteSettingsStore(std::filesystem::path cache_file) : cache_file_(std::move(cache_file)) {
  read_cache();
}

void RemoteSettingsStore::read_cache() {
  // Only a cache that is not there at all is quietly absent: anything else in its place
  // (a FIFO, a directory, a huge file) is told as damaged.
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and goes on to be
  // read.
  if (std::filesystem::symlink_status(cache_file_, ec).type() == std::filesystem::file_type::not_found) return;
  std::string error;
  auto text = read_all_text(cache_file_, kMaxBytes, error);
  std::optional<RemoteValues> values;
  if (text) values = parse_remote_settings(*text, error);
  if (values)
    values_ = std::move(*values);
  else
    log_warning("Remote settings: the cache " + cache_file_.string() + " is damaged (" + error +
                "); reading it as absent");
}

int32_t RemoteSettingsStore::get_int(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The stored kind must match the one asked for: a stored true read as an integer gives the
  // fallback, not 1.
  const int32_t* value = std::get_if<int32_t>(&it->second);
  return value ? *value : fallback;
}

bool RemoteSettingsStore::get_bool(std::string_view key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const bool* value = std::get_if<bool>(&it->second);
  return value ? *value : fallback;
}

Routine RemoteSettingsStore::fetch(Web& web, std::string address, double timeout_seconds) {
  WebResponse response = co_await web.download(address, {.timeout_seconds = timeout_seconds, .max_bytes = kMaxBytes});
  // Carries the transfer's error or, once that succeeded, the parser's, so the one warning below
  // fits both.
  std::string error = response.error;
  std::optional<RemoteValues> values;
  if (response.ok()) values = parse_remote_settings(response.body, error);
  if (!values) {
    log_warning("Remote settings: fetching " + address + " failed (" + error + "); keeping the cached values");
    co_return;
  }
  // The whole map is replaced, so a key missing from the new answer returns to its fallback. A
  // failed cache write below leaves the new values in use for this run.
  values_ = std::move(*values);
  log_info("Remote settings: " + std::to_string(values_.size()) + " values fetched from " + address);
  if (!write_all_text(cache_file_, Dump(values_), error))
    log_warning("Remote settings: the cache cannot be written (" + error + ")");
}

}  // namespace engine
