#include "engine/platform/platform_settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/data/json_reader.hpp"

namespace engine {
namespace {

constexpr const char* kSource = "settings/platform.json";

// An optional field; a faulty one keeps its default.
void read_text(data::JsonReader& reader, const nlohmann::json& doc, const char* field, std::string& out) {
  std::string value;
  if (reader.absent(doc, field) || !reader.read(doc, "", field, value)) return;
  if (value.empty())
    reader.fault(field, "expected a non-empty string");
  else
    out = std::move(value);
}

template <class Number>
void read_positive(data::JsonReader& reader, const nlohmann::json& doc, const char* field, Number& out, double max) {
  double value = 0.0;
  if (!reader.absent(doc, field) && reader.read(doc, "", field, value, {1e-3, max})) out = Number(value);
}

}  // namespace

PlatformSettings load_platform_settings(const std::filesystem::path& content_dir) {
  PlatformSettings settings;
  std::vector<std::string> faults;
  data::JsonReader reader(kSource, faults);
  auto doc = reader.parse_file(content_dir / kSource, {.max_bytes = 1 << 16});
  if (!doc) {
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
  for (const auto& fault : faults) log_error(fault);
  return settings;
}

}  // namespace engine
