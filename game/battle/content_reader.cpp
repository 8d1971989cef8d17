/*
 * Reads typed values out of JSON and records each problem as a line of text naming the file and
 * the place, rather than throwing. The typed reads find their node through field(), check its type
 * and only then write the output, so a failed read returns false and leaves the output as it was.
 * Larger values are built from smaller ones: a pose from two vectors, an enum from a string. A
 * caller can therefore go on after a failure and gather several faults in one pass.
 */
#include "game/battle/content_reader.hpp"

#include <array>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {
// A name's position is cast straight to the enum value, so the order here must follow the enum's
// numbering from 0; the same holds for the kinds below.
constexpr std::array<std::string_view, 6> kLevelTypeNames{"KillBase", "TimeBase", "Both", "None", "FreeMode", "CashMode"};
constexpr std::array<std::string_view, 14> kKillObjectTypeNames{
    "CostalGun", "Crusir", "Oil", "Tank", "BattleShip", "Unit", "Submarine",
    "Bismark", "TransportShip", "None", "ProtectedShip", "ReachPoint", "SmallShip", "CashMode"};

template <size_t N>
std::string names_list(const std::array<std::string_view, N>& names) {
  std::string list;
  for (auto name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}
}  // namespace

// Inside "targets[2]" the key "position" gives "targets[2].position"; at the root the key stands
// alone, without a leading dot.
std::string JoinPath(std::string_view path, std::string_view key) {
  return path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
}

std::string IndexPath(std::string_view path, size_t index) {
  return std::string(path) + "[" + std::to_string(index) + "]";
}

// The match is exact and case-sensitive: "Both" is at index 2 and gives LevelType(2), while "both"
// gives nothing.
std::optional<LevelHandlerTypes::LevelType> LevelTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kLevelTypeNames.size(); ++i)
    if (kLevelTypeNames[i] == name) return LevelHandlerTypes::LevelType(i);
  return std::nullopt;
}

std::optional<LevelHandlerTypes::KillObjectType> KillObjectTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kKillObjectTypeNames.size(); ++i)
    if (kKillObjectTypeNames[i] == name) return LevelHandlerTypes::KillObjectType(i);
  return std::nullopt;
}

std::string_view KillObjectTypeName(LevelHandlerTypes::KillObjectType kind) {
  // at() throws std::out_of_range for a value beyond the table instead of reading past it.
  return kKillObjectTypeNames.at(size_t(kind));
}

std::optional<ContentReader::Json> ContentReader::parse_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fault("", "cannot be read");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::parse_error& error) {
    // A syntax error becomes a fault carrying the parser's own message, so bad JSON reaches the
    // caller as nullopt and not as an exception.
    fault("", std::string("not valid JSON: ") + error.what());
    return std::nullopt;
  }
}

void ContentReader::fault(std::string_view path, std::string_view message) {
  // An empty path means the document root and is written as "$".
  faults_.push_back(file_ + ": " + (path.empty() ? std::string("$") : std::string(path)) + ": " + std::string(message));
}

// The returned pointer refers into `object`, so it is valid only while that JSON lives unchanged.
// A fault for a non-object names the object's own path, a missing field the path with the key
// added.
const ContentReader::Json* ContentReader::field(const Json& object, std::string_view path, std::string_view key) {
  if (!object.is_object()) {
    fault(path, "expected an object");
    return nullptr;
  }
  auto it = object.find(std::string(key));
  if (it == object.end()) {
    fault(JoinPath(path, key), "missing field");
    return nullptr;
  }
  return &*it;
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key, int32_t& out) {
  const Json* node = field(object, path, key);
  if (!node) return false;
  // The range is tested before the conversion, so 2147483648 is refused instead of wrapping; 3.0
  // is refused too, as it parses as a floating-point number.
  if (!node->is_number_integer() || *node < INT32_MIN || *node > INT32_MAX) {
    fault(JoinPath(path, key), "expected a 32-bit integer");
    return false;
  }
  out = node->get<int32_t>();
  return true;
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key, float& out) {
  const Json* node = field(object, path, key);
  if (!node) return false;
  // Whole numbers pass as well, so 5 reads as 5.0f.
  if (!node->is_number()) {
    fault(JoinPath(path, key), "expected a number");
    return false;
  }
  out = node->get<float>();
  return true;
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key, bool& out) {
  const Json* node = field(object, path, key);
  if (!node) return false;
  // Only JSON booleans pass; 0 and 1 are faults.
  if (!node->is_boolean()) {
    fault(JoinPath(path, key), "expected true or false");
    return false;
  }
  out = node->get<bool>();
  return true;
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key, std::string& out) {
  const Json* node = field(object, path, key);
  if (!node) return false;
  if (!node->is_string()) {
    fault(JoinPath(path, key), "expected a string");
    return false;
  }
  out = node->get<std::string>();
  return true;
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key,
                         std::vector<std::string>& out) {
  const Json* node = array(object, path, key);
  if (!node) return false;
  // Gathered aside so that one bad entry leaves `out` untouched; the loop still runs to the end,
  // to report each bad entry by index. An empty array succeeds and empties `out`.
  std::vector<std::string> lines;
  bool ok = true;
  for (size_t i = 0; i < node->size(); ++i) {
    if (!(*node)[i].is_string()) {
      fault(IndexPath(JoinPath(path, key), i), "expected a string");
      ok = false;
      continue;
    }
    lines.push_back((*node)[i].get<std::string>());
  }
  if (ok) out = std::move(lines);
  return ok;
}

const ContentReader::Json* ContentReader::array(const Json& object, std::string_view path, std::string_view key) {
  const Json* node = field(object, path, key);
  if (!node) return nullptr;
  if (!node->is_array()) {
    fault(JoinPath(path, key), "expected an array");
    return nullptr;
  }
  return node;
}

bool ContentReader::vec3(const Json& node, std::string_view path, engine::Vec3& out) {
  // The array and size tests must come before the indexing, since reading a const JSON array past
  // its end is undefined.
  if (!node.is_array() || node.size() != 3 || !node[0].is_number() || !node[1].is_number() || !node[2].is_number()) {
    fault(path, "expected three numbers [x, y, z]");
    return false;
  }
  out = {node[0].get<float>(), node[1].get<float>(), node[2].get<float>()};
  return true;
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key, engine::Vec3& out) {
  const Json* node = field(object, path, key);
  // field() has already reported a missing key, so the null test here only stops the dereference.
  return node && vec3(*node, JoinPath(path, key), out);
}

bool ContentReader::pose(const Json& node, std::string_view path, Pose& out) {
  engine::Vec3 position{0.0f}, degrees{0.0f};
  bool ok = read(node, path, "position", position);
  // The read stands left of && so that it runs even when the position failed; swapped, a faulty
  // rotation would go unreported until the position was mended.
  ok = read(node, path, "rotation", degrees) && ok;
  // The file holds the rotation as angles in degrees about x, y and z, converted here; the pose is
  // written only when both halves were read.
  if (ok) out = {position, engine::euler_degrees(degrees.x, degrees.y, degrees.z)};
  return ok;
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key, Pose& out) {
  const Json* node = field(object, path, key);
  // The joined path is passed down, so a missing rotation under the key "spawn" is reported at
  // "spawn.rotation".
  return node && pose(*node, JoinPath(path, key), out);
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key,
                         LevelHandlerTypes::LevelType& out) {
  std::string name;
  // The string overload reports a missing field or wrong type, leaving only unknown names to
  // report here, with the accepted ones listed.
  if (!read(object, path, key, name)) return false;
  auto value = LevelTypeFromName(name);
  if (!value) {
    fault(JoinPath(path, key), "unknown level type \"" + name + "\" (one of " + names_list(kLevelTypeNames) + ")");
    return false;
  }
  out = *value;
  return true;
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key,
                         LevelHandlerTypes::KillObjectType& out) {
  std::string name;
  // As for level types, the name is read first and `out` changes only once it is found in the
  // table.
  if (!read(object, path, key, name)) return false;
  auto value = KillObjectTypeFromName(name);
  if (!value) {
    fault(JoinPath(path, key), "unknown kill object type \"" + name + "\" (one of " + names_list(kKillObjectTypeNames) + ")");
    return false;
  }
  out = *value;
  return true;
}
