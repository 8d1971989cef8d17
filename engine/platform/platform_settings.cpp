#include "engine/platform/platform_settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/data_files.hpp"

namespace engine {
namespace {

constexpr const char* kSource = "settings/platform.json";

void fault(std::string_view field, std::string_view message) {
  log_error(std::string(kSource) + ": /" + std::string(field) + ": " + std::string(message));
}

void read_text(const nlohmann::json& doc, const char* field, std::string& out) {
  if (!doc.contains(field)) return;
  const auto& value = doc[field];
  if (value.is_string() && !value.get_ref<const std::string&>().empty())
    out = value.get<std::string>();
  else
    fault(field, "expected a non-empty string");
}

template <class Number>
void read_positive(const nlohmann::json& doc, const char* field, Number& out) {
  if (!doc.contains(field)) return;
  const auto& value = doc[field];
  if (value.is_number() && value.get<double>() > 0 && value.get<double>() <= double(std::numeric_limits<Number>::max()))
    out = value.get<Number>();
  else
    fault(field, "expected a positive number");
}

}  // namespace

PlatformSettings load_platform_settings(const std::filesystem::path& content_dir) {
  PlatformSettings settings;
  std::string error;
  auto text = read_all_text(content_dir / kSource, &error);
  if (!text) {
    log_warning(std::string(kSource) + ": " + error + "; using the built-in platform settings");
    return settings;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    log_error(std::string(kSource) + ": not a JSON object; using the built-in platform settings");
    return settings;
  }
  read_text(doc, "app_identifier", settings.app_identifier);
  read_text(doc, "store_web_address", settings.store_web_address);
  read_text(doc, "opener", settings.opener);
  read_positive(doc, "download_timeout_seconds", settings.download_timeout_seconds);
  read_positive(doc, "text_max_bytes", settings.text_max_bytes);
  read_positive(doc, "bytes_max_bytes", settings.bytes_max_bytes);
  read_positive(doc, "image_max_side", settings.image_max_side);
  return settings;
}

}  // namespace engine
