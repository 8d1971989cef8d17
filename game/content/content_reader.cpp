/*
 * Turns names in content into enumeration values and position and rotation pairs into poses. The
 * enumeration reads share read_kind, which looks a name up in a table and reports an unknown one;
 * the index it returns is cast to the enumeration. The pose reads go through pose(), which can
 * also be called directly on a node already at hand.
 */
#include "game/content/content_reader.hpp"

#include <array>

#include <nlohmann/json.hpp>

namespace {
// A name's position is its enumeration value: "Both" at index 2 becomes LevelType(2). Keep both
// tables in the order of their enumerations, or names will silently select other kinds.
constexpr std::array<std::string_view, 6> kLevelTypeNames{"KillBase", "TimeBase", "Both",
                                                          "None",     "FreeMode", "CashMode"};
constexpr std::array<std::string_view, 14> kKillObjectTypeNames{
    "CostalGun", "Crusir",        "Oil",  "Tank",          "BattleShip", "Unit",      "Submarine",
    "Bismark",   "TransportShip", "None", "ProtectedShip", "ReachPoint", "SmallShip", "CashMode"};

template <size_t N>
std::optional<size_t> index_of(const std::array<std::string_view, N>& names, std::string_view name) {
  // The match is exact, including case, so "both" is unknown.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return i;
  return std::nullopt;
}

// A string field naming one of `names`, with a message that says which kind it names.
template <size_t N>
std::optional<size_t> read_kind(ContentReader& reader, const ContentReader::Json& object, std::string_view path,
                                std::string_view key, const std::array<std::string_view, N>& names,
                                std::string_view kind) {
  std::string name;
  // A value that cannot be read as a string ends here, without an "unknown" message on top.
  if (!reader.read(object, path, key, name)) return std::nullopt;
  auto index = index_of(names, name);
  if (!index)
    reader.fault(join_path(path, key),
                 "unknown " + std::string(kind) + " \"" + name + "\" (one of " + engine::data::names_list(names) + ")");
  return index;
}
}  // namespace

std::optional<LevelHandlerTypes::LevelType> LevelTypeFromName(std::string_view name) {
  auto index = index_of(kLevelTypeNames, name);
  return index ? std::optional(LevelHandlerTypes::LevelType(*index)) : std::nullopt;
}

std::optional<LevelHandlerTypes::KillObjectType> KillObjectTypeFromName(std::string_view name) {
  auto index = index_of(kKillObjectTypeNames, name);
  return index ? std::optional(LevelHandlerTypes::KillObjectType(*index)) : std::nullopt;
}

std::string_view KillObjectTypeName(LevelHandlerTypes::KillObjectType kind) {
  // at() throws std::out_of_range for a value beyond the table instead of reading past it.
  return kKillObjectTypeNames.at(size_t(kind));
}

bool ContentReader::pose(const Json& node, std::string_view path, Pose& out) {
  engine::Vec3 position{0.0f}, degrees{0.0f};
  bool ok = read(node, path, "position", position);
  // The read stands before && ok so that it runs even after a bad position, and both faults are
  // reported.
  ok = read(node, path, "rotation", degrees) && ok;
  // The pose is written only when both parts read well; otherwise the caller's value stays
  // untouched.
  if (ok) out = {position, engine::euler_degrees(degrees.x, degrees.y, degrees.z)};
  return ok;
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key, Pose& out) {
  const Json* node = field(object, path, key);
  return node && pose(*node, join_path(path, key), out);
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key,
                         LevelHandlerTypes::LevelType& out) {
  auto index = read_kind(*this, object, path, key, kLevelTypeNames, "level type");
  if (index) out = LevelHandlerTypes::LevelType(*index);
  return index.has_value();
}

bool ContentReader::read(const Json& object, std::string_view path, std::string_view key,
                         LevelHandlerTypes::KillObjectType& out) {
  auto index = read_kind(*this, object, path, key, kKillObjectTypeNames, "kill object type");
  if (index) out = LevelHandlerTypes::KillObjectType(*index);
  return index.has_value();
}
