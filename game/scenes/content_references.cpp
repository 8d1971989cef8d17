/*
 * Compares names, kinds and positions across the content files. ReferenceCheck reads the unit,
 * weapon, boat and pickup files once into lookup tables when it is built, and its check methods
 * then test the catalogues and each loaded mode against those tables. A mode's levels go through
 * two passes: one for what the level spawns against what its objectives ask for, and one for where
 * things lie relative to islands and the sea. Files that cannot be read leave their tables empty,
 * since their own readers report the reason.
 */
#include "game/scenes/content_references.hpp"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "game/combat/boat_ai/battle_navigation.hpp"
#include "game/combat/setup/islands.hpp"
#include "game/content/content_files.hpp"
#include "game/content/content_reader.hpp"

namespace {

using Json = nlohmann::json;
using KillObjectType = LevelHandlerTypes::KillObjectType;
using LevelType = LevelHandlerTypes::LevelType;

constexpr const char* kUnitsFile = "units/units.json";
constexpr const char* kWeaponsFile = "weapons/weapons.json";
constexpr const char* kBoatsFile = "boats/player_boats.json";
constexpr const char* kPickupsFile = "units/pickups.json";
// The boat the traffic spawner sends while a level's traffic limits allow it.
constexpr const char* kTrafficBoat = "SmallShip";
// Bounds of the catalogue lists, far above what the shipped files hold (12 units, 4
// effects, 11 weapons, 10 boats).
struct ListBound {
  const char* file;
  const char* list;
  // Inclusive: a list of exactly this many entries passes.
  size_t most;
};
constexpr ListBound kListBounds[] = {
    {kUnitsFile, "units", 1000},   {kUnitsFile, "effects", 256}, {kWeaponsFile, "weapons", 1000},
    {kWeaponsFile, "units", 1000}, {kBoatsFile, "boats", 100},
};

// What floats keeps this far off a beach: a boat's hull fits between, and the navigation mesh
// (which keeps the agents' radius off the shore) has water under it.
constexpr float kShoreClearance = 20.0f;  // m

// Each file's own reader reports its faults; here a file is only read for its names, so
// its faults are dropped (they are told once, by that reader).
std::optional<Json> read_quietly(const std::filesystem::path& file) {
  std::vector<std::string> ignored;
  ContentReader reader(file.filename().string(), ignored);
  return reader.parse_file(file);
}

// The string field `key` of every object of the array `list` in `root`, by index.
std::vector<std::string> names_of(const std::optional<Json>& root, const char* list, const char* key) {
  // The result has one entry per array element, with an empty string where the field is missing or
  // not a string. Callers rely on this: index i here is index i in the file, both in fault paths
  // and when two lists from the same array are paired. A missing file or list gives an empty
  // result.
  std::vector<std::string> names;
  if (!root || !root->is_object() || !root->contains(list) || !(*root)[list].is_array()) return names;
  for (const Json& node : (*root)[list]) {
    const bool named = node.is_object() && node.contains(key) && node[key].is_string();
    names.push_back(named ? node[key].get<std::string>() : std::string());
  }
  return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Holds the lookup tables and appends to the caller's fault list, which must outlive it. The
// tables do not change after construction, so the checks can run in any order.
class ReferenceCheck {
 public:
  ReferenceCheck(const std::filesystem::path& content_dir, std::vector<std::string>& faults)
      : dir_(content_dir), faults_(faults) {
    auto units = read_quietly(dir_ / kUnitsFile);
    unit_names_ = names_of(units, "units", "name");
    // Names and kinds come from the same array, so they have equal length and kinds[i] belongs to
    // unit_names_[i]. A kind that KillObjectTypeFromName does not know leaves the unit out of
    // unit_kinds_; if a name occurs twice, the later kind wins.
    const auto kinds = names_of(units, "units", "kind");
    for (size_t i = 0; i < unit_names_.size(); ++i)
      if (auto kind = KillObjectTypeFromName(kinds[i])) unit_kinds_[unit_names_[i]] = *kind;
    effect_sounds_ = names_of(units, "effects", "sound");
    // Units steered over the water carry a boat role in weapons.json; the rest may stand ashore.
    if (auto weapons = read_quietly(dir_ / kWeaponsFile);
        weapons && weapons->is_object() && weapons->contains("units") && (*weapons)["units"].is_array())
      for (const Json& unit : (*weapons)["units"])
        if (unit.is_object() && unit.contains("boatType") && unit.contains("unit") && unit["unit"].is_string())
          boats_.insert(unit["unit"].get<std::string>());
    boat_names_ = names_of(read_quietly(dir_ / kBoatsFile), "boats", "name");
    if (auto pickups = read_quietly(dir_ / kPickupsFile);
        pickups && pickups->is_object() && pickups->contains("reachPoint")) {
      // Without a readable name reach_point_ stays empty, and then no placement can count as the
      // goal.
      const Json& goal = (*pickups)["reachPoint"];
      if (goal.is_object() && goal.contains("name") && goal["name"].is_string())
        reach_point_ = goal["name"].get<std::string>();
    }
  }

  void fault(const std::string& file, const std::string& path, const std::string& message) {
    faults_.push_back(file + ": " + engine::data::shown_path(path) + ": " + message);
  }

  // Every unit has its equipment, and every equipment entry a unit.
  void weapons() {
    const auto root = read_quietly(dir_ / kWeaponsFile);
    if (!root) return;  // its reader has told why; every unit would look unequipped
    // Checked in both directions below. Empty names are skipped because they mark entries without
    // a string, which have nothing to match.
    const auto equipped = names_of(root, "units", "unit");
    for (size_t i = 0; i < equipped.size(); ++i)
      if (!equipped[i].empty() && !contains(unit_names_, equipped[i]))
        fault(kWeaponsFile, index_path("units", i) + ".unit", "no unit named \"" + equipped[i] + "\" in " + kUnitsFile);
    for (size_t i = 0; i < unit_names_.size(); ++i)
      if (!unit_names_[i].empty() && !contains(equipped, unit_names_[i]))
        fault(kUnitsFile, index_path("units", i) + ".name",
              "\"" + unit_names_[i] + "\" has no equipment entry in " + std::string(kWeaponsFile));
  }

  // No catalogue list is longer than its bound.
  void sizes() {
    for (const ListBound& bound : kListBounds) {
      const auto root = read_quietly(dir_ / bound.file);
      // A file or list that is absent or of the wrong type has no size to compare, so it is passed
      // over.
      if (!root || !root->is_object() || !root->contains(bound.list) || !(*root)[bound.list].is_array()) continue;
      const size_t size = (*root)[bound.list].size();
      if (size > bound.most)
        fault(bound.file, bound.list,
              "expected at most " + std::to_string(bound.most) + " entries, not " + std::to_string(size));
    }
  }

  void sounds() {
    for (size_t i = 0; i < effect_sounds_.size(); ++i) {
      const std::string& name = effect_sounds_[i];
      if (name.empty()) continue;
      const std::string file = "audio/" + name + ".wav";
      // A name that is not plain is never looked up on disk; it gets the same text as a missing
      // file, so both end in the first branch below.
      const auto why = IsPlainName(name) ? ContentFileFault(dir_, file) : std::optional<std::string>("no such file");
      // The reason is matched by its text, so this literal has to stay equal to the one used
      // above.
      if (why && *why == "no such file")
        fault(kUnitsFile, index_path("effects", i) + ".sound", "no sound " + file);
      else if (why)
        fault(kUnitsFile, index_path("effects", i) + ".sound",
              "the sound " + ShownFileName(file) + " cannot be read: " + *why);
    }
  }

  void mode(const LoadedModeContent& loaded) {
    const std::string file(loaded.mode->content_file);
    const BattleSceneContent& content = loaded.content;
    if (content.scene != loaded.mode->scene)
      fault(file, "scene", "expected \"" + std::string(loaded.mode->scene) + "\", the scene this file belongs to");
    for (size_t i = 0; i < content.player.size(); ++i)
      if (!contains(boat_names_, content.player[i]))
        fault(file, index_path("player", i), "\"" + content.player[i] + "\" is not a player boat of " + kBoatsFile);
    // The sea's own faults are dropped here because CheckContent loads the same sea with the real
    // fault list.
    std::vector<std::string> ignored;
    const auto sea = LoadBattleSea(dir_, loaded.mode->scene, ignored);
    for (size_t i = 0; i < content.levels.size(); ++i) {
      level(file, content, i);
      // Without a sea there are no bounds to compare with, so all the island and open-water checks
      // of the level are skipped; the spawn checks in level() still run.
      if (sea) shores(file, content, i, *sea);
    }
  }

 private:
  static bool IsPlainName(const std::string& name) {
    // A slash or a dot name could lead out of the audio folder, so such names are refused before a
    // path is built from them.
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
  }

  // Islands lie inside the sea, and nothing that floats starts on one or is sent onto one.
  void shores(const std::string& file, const BattleSceneContent& content, size_t index,
              const engine::nav::NavInput& sea) {
    const LevelData& level = content.levels[index];
    const std::string path = index_path("levels", index);
    for (size_t k = 0; k < level.islands.size(); ++k) {
      const Island& island = level.islands[k];
      // The same distance on both axes, so the island is tested as a square around its centre.
      // With a radius of 30 the reach is 50, and a centre at x = 100 needs the sea to cover 50 to
      // 150. Touching the edge exactly is allowed, as both comparisons are strict.
      const engine::Vec2 reach{island.radius + kShoreClearance};
      if (glm::any(glm::lessThan(island.center - reach, sea.sea_min)) ||
          glm::any(glm::greaterThan(island.center + reach, sea.sea_max)))
        fault(file, index_path(join_path(path, "islands"), k),
              "the island reaches beyond the sea of navigation/seas.json (and " + std::to_string(int(kShoreClearance)) +
                  " m of water around it)");
    }
    // Tests a point on the water plane: height is ignored, and z serves as the second coordinate.
    // It stops at the first island that holds the point, so a point near two islands gives one
    // fault.
    auto afloat = [&](engine::Vec3 point, const std::string& where) {
      for (size_t k = 0; k < level.islands.size(); ++k)
        if (IslandHolds(level.islands[k], {point.x, point.z}, kShoreClearance)) {
          fault(file, where,
                "lies on island " + std::to_string(k) + " or within " + std::to_string(int(kShoreClearance)) +
                    " m of its beach; it must be on open water");
          return;
        }
    };
    afloat(level.playerPosition.position, join_path(path, "playerPosition"));
    // Enemies that are not boats may stand ashore, so their positions are not tested.
    if (!level.EnemeyPos.empty() && boats_.contains(level.Enemey))
      for (size_t k = 0; k < level.EnemeyPos.size(); ++k)
        afloat(level.EnemeyPos[k], index_path(join_path(path, "EnemeyPos"), k));
    if (level.isProtectedLevel) {
      afloat(level.Protected_LevelDetail.shipPosition.position, join_path(path, "Protected_LevelDetail.shipPosition"));
      afloat(level.Protected_LevelDetail.ship_Target.position, join_path(path, "Protected_LevelDetail.ship_Target"));
    }
    // Tested for each level, whatever its type.
    afloat(level.EnemyTransportTargetPoint, join_path(path, "EnemyTransportTargetPoint"));
    // The placement lists run parallel to the levels but may be shorter; a level past their end
    // has no placements.
    if (index < content.levelPrefeb.size())
      for (size_t k = 0; k < content.levelPrefeb[index].size(); ++k) {
        const ContentPlacement& placement = content.levelPrefeb[index][k];
        // Shore guns, tanks and platforms may stand on land; boats, pickups and goals may not.
        const std::string placed = index_path(index_path("levelPrefeb", index), k);
        // A template without a known unit kind, such as a pickup or a goal, counts as floating. A
        // unit with a known kind is tested only if it is a boat.
        if (!unit_kinds_.contains(placement.templateName) || boats_.contains(placement.templateName))
          afloat(placement.pose.position, placed);
        if (!placement.patrol.empty() && !boats_.contains(placement.templateName))
          fault(file, placed + ".patrol",
                "only a boat (a unit with a boat role in " + std::string(kWeaponsFile) + ") can patrol");
        // Patrol points are tested even when the unit may not patrol, so both mistakes show in one
        // run.
        for (size_t p = 0; p < placement.patrol.size(); ++p)
          afloat(placement.patrol[p], index_path(placed + ".patrol", p));
      }
  }

  // First gathers the unit kinds the level can bring in from its placements, enemy positions,
  // traffic and protected ship, then holds the level's type and its kill targets against that set.
  // Only presence is tested, not whether enough units appear to meet a target's count.
  void level(const std::string& file, const BattleSceneContent& content, size_t index) {
    const LevelData& level = content.levels[index];
    const std::string path = index_path("levels", index);
    std::set<KillObjectType> spawned;
    bool has_reach_point = false;
    auto spawns = [&](const std::string& name) {
      // Names without a known kind add nothing to the set.
      if (auto it = unit_kinds_.find(name); it != unit_kinds_.end()) spawned.insert(it->second);
      if (!reach_point_.empty() && name == reach_point_) has_reach_point = true;
    };
    if (index < content.levelPrefeb.size())
      for (const auto& placement : content.levelPrefeb[index]) spawns(placement.templateName);
    if (!level.EnemeyPos.empty()) spawns(level.Enemey);
    // Traffic counts as a source only when both limits are above zero; with either at zero the
    // traffic boat cannot satisfy a target.
    if (level.maxEnemy > 0 && level.totalEnemyGen > 0) spawns(kTrafficBoat);
    if (level.isProtectedLevel) spawns(level.Protected_LevelDetail.Ship);
    // LevelType::None is the type treated as a reach-point level. The default name in the message
    // is used only when the pickups file gave none.
    if (level.levelType == LevelType::None && !has_reach_point)
      fault(file, index_path("levelPrefeb", index),
            "a reach-point level needs a \"" + (reach_point_.empty() ? std::string("ReachPoint") : reach_point_) +
                "\" placement (" + kPickupsFile + ")");
    for (size_t k = 0; k < level.targetKillData.size(); ++k) {
      const KillObjectType kind = level.targetKillData[k].targetType;
      // These two kinds need no spawned unit, so there is nothing to look for.
      if (kind == KillObjectType::None || kind == KillObjectType::CashMode) continue;
      // The goal is recognised by its template name rather than by a unit kind, so it has its own
      // flag.
      const bool met = kind == KillObjectType::ReachPoint ? has_reach_point : spawned.contains(kind);
      if (!met)
        fault(file, index_path(join_path(path, "targetKillData"), k) + ".targetType",
              "the level spawns no " + std::string(KillObjectTypeName(kind)) + " (units in " + kUnitsFile + ")");
    }
  }

  std::filesystem::path dir_;
  std::vector<std::string>& faults_;
  std::vector<std::string> unit_names_, effect_sounds_, boat_names_;
  // Unit name to kind, holding only units whose kind was recognised.
  std::map<std::string, KillObjectType> unit_kinds_;
  std::set<std::string> boats_;
  std::string reach_point_;
};

}  // namespace

void CheckContentReferences(const std::filesystem::path& content_dir, const std::vector<LoadedModeContent>& modes,
                            std::vector<std::string>& faults, std::vector<std::string>& warnings) {
  // Built once for all modes, so the catalogue tables are read a single time.
  ReferenceCheck check(content_dir, faults);
  check.sizes();
  check.weapons();
  check.sounds();
  for (const auto& loaded : modes) {
    check.mode(loaded);
    const Mode& mode = *loaded.mode;
    // Levels count from zero, so a cap of 9 needs 10 levels, 0 to 9; a file with 8 gets a warning.
    // Modes without levels are exempt.
    const size_t needed = size_t(mode.unlock_cap) + 1;
    if (mode.has_levels && loaded.content.levels.size() < needed)
      warnings.push_back(std::string(mode.content_file) + ": $.levels: warning: " +
                         std::to_string(loaded.content.levels.size()) + " levels, but progress unlocks up to level " +
                         std::to_string(mode.unlock_cap) + " (" + std::to_string(needed) + " levels)");
  }
}
