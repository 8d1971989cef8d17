#include "game/menu/boat_catalogue.hpp"

#include <nlohmann/json.hpp>

#include "engine/platform/data_files.hpp"

namespace {
constexpr const char* kFile = "boats/player_boats.json";
using nlohmann::json;

struct Reader {
  std::vector<std::string>& faults;
  void fault(const std::string& path, const std::string& message) { faults.push_back(std::string(kFile) + ": " + path + ": " + message); }

  template <class T>
  void number(const json& node, const std::string& path, const char* key, T& out) {
    if (!node.contains(key) || !node[key].is_number()) return fault(path + "." + key, "expected a number");
    if constexpr (std::is_integral_v<T>) {
      if (!node[key].is_number_integer() || node[key].get<int64_t>() < 0 || node[key].get<int64_t>() > INT32_MAX)
        return fault(path + "." + key, "expected a whole number of coins from 0 to 2147483647");
    }
    out = node[key].get<T>();
  }
  void text(const json& node, const std::string& path, const char* key, std::string& out) {
    if (!node.contains(key) || !node[key].is_string()) return fault(path + "." + key, "expected a text");
    out = node[key].get<std::string>();
  }
};
}  // namespace

std::vector<BoatOffer> LoadBoatCatalogue(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  Reader r{faults};
  std::string failure;
  auto file_text = engine::read_all_text(content_dir / kFile, &failure);
  if (!file_text) {
    r.fault("$", failure);
    return {};
  }
  json root = json::parse(*file_text, nullptr, false);
  if (!root.is_object() || !root.contains("boats") || !root["boats"].is_array()) {
    r.fault("$.boats", "expected a list of boats");
    return {};
  }
  std::vector<BoatOffer> offers;
  for (size_t i = 0; i < root["boats"].size(); ++i) {
    const json& node = root["boats"][i];
    const std::string path = "$.boats[" + std::to_string(i) + "]";
    BoatOffer& offer = offers.emplace_back();
    if (!node.is_object()) {
      r.fault(path, "expected an object");
      continue;
    }
    r.text(node, path, "name", offer.name);
    r.text(node, path, "title", offer.title);
    r.text(node, path, "mesh", offer.mesh);
    r.number(node, path, "price", offer.price);
    if (node.contains("hull") && node["hull"].is_object() && node["hull"].contains("size") &&
        node["hull"]["size"].is_array() && node["hull"]["size"].size() == 3 && node["hull"]["size"][2].is_number())
      offer.length = node["hull"]["size"][2].get<float>();
    if (!node.contains("rating") || !node["rating"].is_object()) {
      r.fault(path + ".rating", "expected {\"hp\", \"speed\", \"armour\", \"turn\"}");
      continue;
    }
    const json& ratings = node["rating"];
    r.number(ratings, path + ".rating", "hp", offer.hp);
    r.number(ratings, path + ".rating", "speed", offer.speed);
    r.number(ratings, path + ".rating", "armour", offer.armour);
    r.number(ratings, path + ".rating", "turn", offer.turn);
  }
  return offers;
}
