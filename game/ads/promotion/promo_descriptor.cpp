/*
 * Turns descriptor text into a PromoDescriptor. Only a document without a usable app list is
 * rejected; below that level a bad field falls back to an empty string or 0, so one faulty entry
 * does not cost the rest of the list.
 */
#include "game/ads/promotion/promo_descriptor.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/data/json_reader.hpp"

namespace {

// The object test matters because array entries may be of any JSON type.
std::string TextField(const nlohmann::json& node, const char* key) {
  if (!node.is_object()) return {};
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Clamps before the cast, since converting an out-of-range double to int32_t is undefined:
// 3000000000 gives 2147483647, and 2.9 is cut to 2. The node must be an object.
int32_t IntField(const nlohmann::json& node, const char* key) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_number()) return 0;
  double value = it->get<double>();
  if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

AppItem parseItem(const nlohmann::json& node) {
  return {TextField(node, "AppTitle"), TextField(node, "IconUrl"), TextField(node, "Id")};
}

}  // namespace

std::optional<PromoDescriptor> ParsePromoDescriptor(std::string_view json, std::string_view ownAppId,
                                                    std::string_view logPrefix) {
  // Descriptors come from the network: parsed behind the content reader's size and nesting
  // caps. Missing or mistyped fields read as their defaults, so its fault lines are not logged.
  std::vector<std::string> ignored;
  engine::data::JsonReader reader("descriptor", ignored);
  const nlohmann::json doc = reader.parse_text(json).value_or(nlohmann::json());
  // The two parts join to "AppsList-Android".
  std::string listKey = std::string(promo_keys::KEY_APPLIST) + promo_keys::KEY_ANDROID;
  if (!doc.is_object() || !doc.contains(listKey) || !doc[listKey].is_array()) {
    engine::log_error(std::string(logPrefix) + "Json parse error");
    return std::nullopt;
  }
  PromoDescriptor desc;
  desc.Version = IntField(doc, promo_keys::KEY_VERSION);
  for (const auto& node : doc[listKey]) {
    AppItem item = parseItem(node);
    if (item.Id != ownAppId) desc.Items.push_back(std::move(item));
  }
  // Counted after the game's own entry is dropped, so AppsCount equals Items.size() and handlers
  // may index Items with any i below it.
  desc.AppsCount = int32_t(desc.Items.size());
  return desc;
}
