#pragma once
// Reading authored JSON with faults collected as "file: json-path: message" lines. Every
// read names the field it wants; a missing or mistyped field is a fault and the target
// keeps its value, so loading goes on and reports every fault of a file at once.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.hpp"
#include "game/battle/level_types.hpp"

class ContentReader {
 public:
  using Json = nlohmann::json;

  ContentReader(std::string file, std::vector<std::string>& faults) : file_(std::move(file)), faults_(faults) {}

  // Parses a file; nullopt (and a fault) when it cannot be read or is not JSON.
  std::optional<Json> parse_file(const std::filesystem::path& path);

  void fault(std::string_view path, std::string_view message);
  const std::string& file() const { return file_; }

  // Each returns false (after a fault) when the field is missing or of the wrong type.
  const Json* field(const Json& object, std::string_view path, std::string_view key);
  bool read(const Json& object, std::string_view path, std::string_view key, int32_t& out);
  bool read(const Json& object, std::string_view path, std::string_view key, float& out);
  bool read(const Json& object, std::string_view path, std::string_view key, bool& out);
  bool read(const Json& object, std::string_view path, std::string_view key, std::string& out);
  bool read(const Json& object, std::string_view path, std::string_view key, std::vector<std::string>& out);
  bool read(const Json& object, std::string_view path, std::string_view key, engine::Vec3& out);
  // {"position": [x, y, z], "rotation": [x, y, z] degrees}
  bool read(const Json& object, std::string_view path, std::string_view key, Pose& out);
  bool read(const Json& object, std::string_view path, std::string_view key, LevelHandlerTypes::LevelType& out);
  bool read(const Json& object, std::string_view path, std::string_view key, LevelHandlerTypes::KillObjectType& out);
  // An array field; nullptr after a fault.
  const Json* array(const Json& object, std::string_view path, std::string_view key);

  bool vec3(const Json& node, std::string_view path, engine::Vec3& out);
  bool pose(const Json& node, std::string_view path, Pose& out);

 private:
  std::string file_;
  std::vector<std::string>& faults_;
};

std::string JoinPath(std::string_view path, std::string_view key);
std::string IndexPath(std::string_view path, size_t index);

// Enumeration names as content writes them; nullopt for an unknown name.
std::optional<LevelHandlerTypes::LevelType> LevelTypeFromName(std::string_view name);
std::optional<LevelHandlerTypes::KillObjectType> KillObjectTypeFromName(std::string_view name);
std::string_view KillObjectTypeName(LevelHandlerTypes::KillObjectType kind);
