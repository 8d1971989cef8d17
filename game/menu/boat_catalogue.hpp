#pragma once
// What the boat selection offers: per boat of content/boats/player_boats.json (the same
// templates the battles spawn, in the same order) its title, mesh, price and four ratings.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct BoatOffer {
  std::string name;  // the template's name
  std::string title;
  std::string mesh;
  int32_t price = 0;
  float hp = 0, speed = 0, armour = 0, turn = 0;
};

// Every boat of the file in order; each fault as "file: json-path: message" in `faults`
// (a boat with a fault is still listed, its bad field left at 0 or empty).
std::vector<BoatOffer> LoadBoatCatalogue(const std::filesystem::path& content_dir, std::vector<std::string>& faults);
