/*
 * Reads the boat file into a list of offers for the selection panel, passing the fault list to the
 * JSON reader so that one bad field does not stop the rest. A file that cannot be parsed, or has
 * no "boats" array, gives an empty list.
 */
#include "game/menu/boat_catalogue.hpp"

#include <nlohmann/json.hpp>

#include "engine/data/json_reader.hpp"

namespace {
constexpr const char* kFile = "boats/player_boats.json";
}  // namespace

std::vector<BoatOffer> LoadBoatCatalogue(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  using engine::data::Json;
  engine::data::JsonReader reader(kFile, faults);
  auto root = reader.parse_file(content_dir / kFile);
  const Json* boats = root ? reader.array(*root, "", "boats") : nullptr;
  if (!boats) return {};
  std::vector<BoatOffer> offers;
  const engine::data::NumberRange rating{0.0, 100.0};
  for (size_t i = 0; i < boats->size(); ++i) {
    const Json& node = (*boats)[i];
    const std::string path = engine::data::index_path("boats", i);
    // The offer is added before its fields are read, so offer i stays boat i of the file even when
    // a field is faulty.
    BoatOffer& offer = offers.emplace_back();
    reader.read(node, path, "name", offer.name);
    reader.read(node, path, "title", offer.title);
    reader.read(node, path, "mesh", offer.mesh);
    reader.read(node, path, "price", offer.price, {0, INT32_MAX});
    // Armour is the boat's own (it turns hits aside in battle); the selection shows its points.
    reader.read(node, path, "armour", offer.armour, rating);
    // Without a "rating" object, hp, speed and turn stay at 0; armour is read separately from the
    // boat itself.
    if (const Json* ratings = reader.object(node, path, "rating")) {
      const std::string at = engine::data::join_path(path, "rating");
      reader.read(*ratings, at, "hp", offer.hp, rating);
      reader.read(*ratings, at, "speed", offer.speed, rating);
      reader.read(*ratings, at, "turn", offer.turn, rating);
    }
  }
  return offers;
}
