/*
 * Turns one scene's sea record into navigation input and gives the navigation service a mesh for
 * it. LoadBattleSea finds the record by scene name, checks its fields and returns the input only
 * if the record added no fault. BuildBattleNavigation takes such an input and either builds
 * directly or goes through the cache. Faults gather in the caller's list, so one load can report
 * several problems.
 */
#include "game/combat/boat_ai/battle_navigation.hpp"

#include <nlohmann/json.hpp>

#include "game/content/content_reader.hpp"

namespace {
constexpr const char* kFile = "navigation/seas.json";
// Bounds of a sea record (content/README.md lists them for authors); the grid they make is
// checked by the navigation itself.
constexpr engine::data::NumberRange kCoordinate{-100000.0, 100000.0};  // m
constexpr engine::data::NumberRange kCellSize{0.1, 50.0};              // m
constexpr engine::data::NumberRange kAgentRadius{0.0, 50.0};           // m
constexpr engine::data::IntRange kAvoidanceDivisions{1, engine::nav::kMaxAvoidanceDivisions};
constexpr engine::data::IntRange kAvoidanceRings{1, engine::nav::kMaxAvoidanceRings};
constexpr engine::data::IntRange kAvoidanceDepth{1, engine::nav::kMaxAvoidanceDepth};

// Reads a ground-plane point: x goes to out.x and z to out.y. On failure out keeps its former
// value.
bool read_vec2(ContentReader& reader, const nlohmann::json& node, const std::string& path, engine::Vec2& out) {
  if (!node.is_array() || node.size() != 2) {
    reader.fault(path, "expected [x, z]");
    return false;
  }
  double x = 0.0, z = 0.0;
  // Both numbers are read before either result is tested, so a bad x does not hide a bad z.
  const bool read_x = reader.number(node[0], index_path(path, 0), x, kCoordinate);
  const bool read_z = reader.number(node[1], index_path(path, 1), z, kCoordinate);
  if (!read_x || !read_z) return false;
  out = {float(x), float(z)};
  return true;
}

// {"divisions": d, "rings": r, "depth": n}, each optional.
void read_avoidance(ContentReader& reader, const nlohmann::json& node, const std::string& path,
                    engine::nav::CrowdAvoidance& out) {
  const nlohmann::json* avoidance = reader.object(node, path, "avoidance");
  if (!avoidance) return;
  const std::string at = join_path(path, "avoidance");
  // An absent key keeps the value already in out; the odd-number test applies only to a value that
  // was read successfully.
  if (!reader.absent(*avoidance, "divisions") &&
      reader.read(*avoidance, at, "divisions", out.divisions, kAvoidanceDivisions) && out.divisions % 2 == 0) {
    reader.fault(join_path(at, "divisions"), "expected an odd number (an even one leaves a sampled velocity unset)");
  }
  // The || works as a condition: read runs only when the key is not absent.
  reader.absent(*avoidance, "rings") || reader.read(*avoidance, at, "rings", out.rings, kAvoidanceRings);
  reader.absent(*avoidance, "depth") || reader.read(*avoidance, at, "depth", out.depth, kAvoidanceDepth);
}
}  // namespace

std::optional<engine::nav::NavInput> LoadBattleSea(const std::filesystem::path& content_dir, std::string_view scene,
                                                   std::vector<std::string>& faults) {
  ContentReader reader(kFile, faults);
  auto root = reader.parse_file(content_dir / kFile);
  if (!root) return std::nullopt;
  const nlohmann::json* seas = reader.array(*root, "", "seas");
  if (!seas) return std::nullopt;
  for (size_t i = 0; i < seas->size(); ++i) {
    const auto& node = (*seas)[i];
    const std::string path = index_path("seas", i);
    std::string name;
    // Records of other scenes are passed over without a look at their remaining fields. The first
    // match decides, as every path below returns.
    if (!reader.read(node, path, "scene", name) || name != scene) continue;
    // The list may already hold faults from before this record, so later tests compare against
    // this count: 2 before and 3 after means this record is broken.
    const size_t before = faults.size();
    engine::nav::NavInput sea;
    // A missing corner leaves NavInput's own value in place, and the rectangle check below then
    // judges the result.
    if (node.contains("min")) read_vec2(reader, node["min"], join_path(path, "min"), sea.sea_min);
    if (node.contains("max")) read_vec2(reader, node["max"], join_path(path, "max"), sea.sea_max);
    reader.read(node, path, "cellSize", sea.cell_size, kCellSize);
    reader.read(node, path, "agentRadius", sea.agent_radius, kAgentRadius);
    if (node.contains("avoidance")) read_avoidance(reader, node, path, sea.avoidance);
    // The y members hold z here. Equal corners fail too: x from 100 to 100 has no width. The
    // engine's grid check follows only when the record has added no fault so far.
    if (!(sea.sea_max.x > sea.sea_min.x && sea.sea_max.y > sea.sea_min.y))
      reader.fault(path, "max must lie beyond min on both axes");
    else if (faults.size() == before)
      if (std::string grid = engine::nav::input_fault(sea); !grid.empty()) reader.fault(path, grid);
    if (faults.size() != before) return std::nullopt;
    return sea;
  }
  // Reached only when no record matched; a broken match has already returned with its own faults.
  reader.fault("seas", "no sea for the scene \"" + std::string(scene) + "\"");
  return std::nullopt;
}

engine::nav::BuildReport BuildBattleNavigation(engine::World& world, const engine::nav::NavInput& sea) {
  auto* nav = &world.installed<engine::nav::Navigation>("navigation");
  const auto* paths = world.service<engine::AppPaths>();
  // With no data directory there is no place for a cache, so the mesh is built directly.
  if (!paths || paths->data_dir.empty()) return nav->build(sea);
  // An empty baked_dir is passed on empty, because appending to it would give the relative path
  // "navmesh" under the working directory.
  return nav->load_or_build(sea, paths->data_dir / "navmesh",
                            paths->baked_dir.empty() ? paths->baked_dir : paths->baked_dir / "navmesh");
}
