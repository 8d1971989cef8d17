#pragma once
// The game's reads on top of the engine's JSON reader: poses and the level and unit kinds
// by their names. Faults are "file: json-path: message" lines, every fault of a file at once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json_reader.hpp"
#include "game/content/level_types.hpp"

class ContentReader : public engine::data::JsonReader {
 public:
  using Json = engine::data::Json;
  using JsonReader::JsonReader;
  using JsonReader::read;

  // {"position": [x, y, z], "rotation": [x, y, z] degrees}
  bool read(const Json& object, std::string_view path, std::string_view key, Pose& out);
  bool read(const Json& object, std::string_view path, std::string_view key, LevelHandlerTypes::LevelType& out);
  bool read(const Json& object, std::string_view path, std::string_view key, LevelHandlerTypes::KillObjectType& out);
  bool pose(const Json& node, std::string_view path, Pose& out);
};

using engine::data::index_path;
using engine::data::join_path;

// Enumeration names as content writes them; nullopt for an unknown name.
std::optional<LevelHandlerTypes::LevelType> LevelTypeFromName(std::string_view name);
std::optional<LevelHandlerTypes::KillObjectType> KillObjectTypeFromName(std::string_view name);
std::string_view KillObjectTypeName(LevelHandlerTypes::KillObjectType kind);
