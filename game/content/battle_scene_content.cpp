/*
 * Reads the JSON of one level file into a BattleSceneContent and checks it on the way.
 * LoadBattleSceneContent parses the file and hands its root to SceneLoader::scene, which walks
 * down through levels, objectives, islands, placements and patrols. Every step gets its node
 * together with the JSON path leading to it, so a fault can name its exact place. A faulty value
 * does not end the walk: the rest is still checked, and the content is dropped at the end if
 * faults were added. Order matters where one field decides how a later one is judged, as levelType
 * does for levelTime.
 */
#include "game/content/battle_scene_content.hpp"

#include <nlohmann/json.hpp>

#include "game/content/content_files.hpp"
#include "game/content/content_reader.hpp"
#include "game/content/objective_icons.hpp"

namespace {
using Json = nlohmann::json;
using KillObjectType = LevelHandlerTypes::KillObjectType;
using LevelType = LevelHandlerTypes::LevelType;

// Bounds of a level record's numbers; content/README.md lists them for authors.
constexpr engine::data::IntRange kTargetKill{1, 10000};     // kills an objective asks for
constexpr engine::data::IntRange kAnyTargetKill{0, 10000};  // None and CashMode objectives count nothing
constexpr engine::data::NumberRange kObjectiveHealth{0.0, 1e6};
constexpr engine::data::NumberRange kLevelTime{0.0, 3600.0};             // seconds; 0 on an untimed level
constexpr engine::data::IntRange kMaxEnemy{0, 50};                       // traffic boats at once
constexpr engine::data::IntRange kTotalEnemy{0, 100000};                 // traffic boats in all
constexpr engine::data::IntRange kAllotment{0, 999};                     // missiles and air strikes of a battle
constexpr engine::data::IntRange kCash{0, 1000000};                      // cash per kill in cash mode
constexpr engine::data::NumberRange kIslandCentre{-100000.0, 100000.0};  // m, also patrol points
constexpr engine::data::NumberRange kIslandRadius{10.0, 2000.0};         // m, from the middle to the beach
// Bounds of the lists, far above what the shipped levels use (15 levels, 5 islands, 12
// placements, 10 boats at most), below what a battle can set up in good time.
constexpr size_t kMaxLevels = 1000;
constexpr size_t kMaxIslands = 1000;
constexpr size_t kMaxPlacements = 1000;
constexpr size_t kMaxObjectives = 32;
constexpr size_t kMaxBriefingLines = 64;
constexpr size_t kMaxPoints = 256;  // enemy starts, patrol points
constexpr size_t kMaxPlayerBoats = 100;

bool counts_kills(KillObjectType kind) { return kind != KillObjectType::None && kind != KillObjectType::CashMode; }
// Levels whose timer can run out.
bool is_timed(LevelType type) {
  // These types must have a levelTime above 0; a level of another type may leave it at 0.
  return type == LevelType::TimeBase || type == LevelType::Both || type == LevelType::CashMode;
}

class SceneLoader {
 public:
  // The reader and the template check are held by reference, so both must outlive the loader; the
  // content folder is its own copy.
  SceneLoader(ContentReader& reader, const TemplateExists& exists, std::filesystem::path content_dir)
      : reader_(reader), exists_(exists), content_dir_(std::move(content_dir)) {}

  // Reads a template name and asks exists_ about it, so that a misspelt name is a fault at load.
  // An empty name never reaches exists_: it means "none" where may_be_empty allows it and is a
  // fault elsewhere.
  void template_name(const Json& object, std::string_view path, std::string_view key, std::string& out,
                     bool may_be_empty) {
    if (!reader_.read(object, path, key, out)) return;
    if (out.empty()) {
      if (!may_be_empty) reader_.fault(join_path(path, key), "a template name is required here");
      return;
    }
    if (!exists_(out)) reader_.fault(join_path(path, key), "no template named \"" + out + "\"");
  }

  void objective(const Json& node, const std::string& path, LevelHandlerTypes::TargetKillData& out) {
    // The type is read first because it picks the range for targetKill. A targetKill of 0 passes
    // for a None objective and is a fault for a Tank one. If the type itself cannot be read, the
    // stricter range applies.
    const bool typed = reader_.read(node, path, "targetType", out.targetType);
    reader_.read(node, path, "targetKill", out.targetKill,
                 typed && !counts_kills(out.targetType) ? kAnyTargetKill : kTargetKill);
    reader_.read(node, path, "objective", out.objective);
    reader_.read(node, path, "health_Optional", out.health_Optional, kObjectiveHealth);
    if (reader_.read(node, path, "targetImage", out.targetImage)) {
      // The name is tested before a path is built from it. One that fails the test gets the same
      // reason as a missing file, so both end in the "no icon named" message below.
      const auto why = IsObjectiveIconName(out.targetImage)
                           ? ContentFileFault(content_dir_, ObjectiveIconFile({}, out.targetImage))
                           : std::optional<std::string>("no such file");
      if (why && *why == "no such file")
        reader_.fault(join_path(path, "targetImage"), "no icon named \"" + out.targetImage + "\" in ui/icons");
      else if (why)
        reader_.fault(
            join_path(path, "targetImage"),
            "the icon " + ShownFileName(ObjectiveIconFile({}, out.targetImage).string()) + " cannot be read: " + *why);
    }
  }

  // {"center": [x, z], "radius": r}
  void island(const Json& node, const std::string& path, Island& out) {
    const Json* centre = reader_.field(node, path, "center");
    const std::string centre_path = join_path(path, "center");
    if (centre && !(centre->is_array() && centre->size() == 2))
      reader_.fault(centre_path, "expected [x, z]");
    else if (centre) {
      // Both numbers are read before either result is tested; joining the reads with && would skip
      // the second after a bad first one and hide its fault.
      double x = 0.0, z = 0.0;
      const bool read_x = reader_.number((*centre)[0], index_path(centre_path, 0), x, kIslandCentre);
      const bool read_z = reader_.number((*centre)[1], index_path(centre_path, 1), z, kIslandCentre);
      // The second number is the world's z, kept as the second component of the flat centre: [300,
      // -150] gives x 300 and z -150.
      if (read_x && read_z) out.center = {float(x), float(z)};
    }
    reader_.read(node, path, "radius", out.radius, kIslandRadius);
  }

  // Fills one level record. levelType, targetKillData and isProtectedLevel are each read before
  // the checks that depend on them, so keep that order when adding fields.
  void level(const Json& node, const std::string& path, LevelData& out) {
    reader_.read(node, path, "levelType", out.levelType);
    if (const Json* list = reader_.array(node, path, "targetKillData", kMaxObjectives)) {
      const std::string list_path = join_path(path, "targetKillData");
      if (list->empty()) reader_.fault(list_path, "a level needs at least one objective");
      for (size_t i = 0; i < list->size(); ++i) {
        // The record is added before it is read, so the list keeps the file's indices even when an
        // entry has faults.
        out.targetKillData.emplace_back();
        objective((*list)[i], index_path(list_path, i), out.targetKillData.back());
      }
    }
    // The list's length is checked here, after the read, because this read is given no limit.
    if (reader_.read(node, path, "StartObjective", out.StartObjective)) {
      if (out.StartObjective.empty())
        reader_.fault(join_path(path, "StartObjective"), "a level needs at least one briefing line");
      else if (out.StartObjective.size() > kMaxBriefingLines)
        reader_.fault(join_path(path, "StartObjective"), "expected at most " + std::to_string(kMaxBriefingLines) +
                                                             " briefing lines, not " +
                                                             std::to_string(out.StartObjective.size()));
    }
    // kLevelTime lets 0 through for the sake of untimed levels, so the timed ones need this second
    // check: 0 passes on a KillBase level and is a fault on a TimeBase one.
    if (reader_.read(node, path, "levelTime", out.levelTime, kLevelTime) && out.levelTime <= 0.0f &&
        is_timed(out.levelType))
      reader_.fault(join_path(path, "levelTime"), "a timed level needs a time above 0 seconds");
    reader_.read(node, path, "playerPosition", out.playerPosition);
    if (const Json* points = reader_.array(node, path, "EnemeyPos", kMaxPoints)) {
      for (size_t i = 0; i < points->size(); ++i) {
        engine::Vec3 point{0.0f};
        if (reader_.vec3((*points)[i], index_path(join_path(path, "EnemeyPos"), i), point))
          out.EnemeyPos.push_back(point);
      }
      // Enemy starts need a boat to put there, so the name may be empty only when the list is. The
      // list as written counts, not the points that read well: one malformed point still makes the
      // name required.
      template_name(node, path, "Enemey", out.Enemey, points->empty());
    }
    reader_.read(node, path, "maxEnemy", out.maxEnemy, kMaxEnemy);
    reader_.read(node, path, "totalEnemyGen", out.totalEnemyGen, kTotalEnemy);
    reader_.read(node, path, "missile", out.missile, kAllotment);
    reader_.read(node, path, "help", out.help, kAllotment);
    reader_.read(node, path, "isProtectedLevel", out.isProtectedLevel);
    if (const Json* detail = reader_.field(node, path, "Protected_LevelDetail")) {
      const std::string detail_path = join_path(path, "Protected_LevelDetail");
      // Only a protected level must name its ship; on others an empty name passes, though a name
      // that is given must still exist.
      template_name(*detail, detail_path, "Ship", out.Protected_LevelDetail.Ship, !out.isProtectedLevel);
      reader_.read(*detail, detail_path, "shipPosition", out.Protected_LevelDetail.shipPosition);
      reader_.read(*detail, detail_path, "ship_Target", out.Protected_LevelDetail.ship_Target);
    }
    reader_.read(node, path, "EnemyTransportTargetPoint", out.EnemyTransportTargetPoint);
    // Islands are optional. The key is looked for first, so a level without it simply keeps an
    // empty list.
    if (node.is_object() && node.contains("islands"))
      if (const Json* islands = reader_.array(node, path, "islands", kMaxIslands))
        for (size_t i = 0; i < islands->size(); ++i) {
          out.islands.emplace_back();
          island((*islands)[i], index_path(join_path(path, "islands"), i), out.islands.back());
        }

    // Runs after the objectives are read, since it searches the finished list. An objective whose
    // type could not be read does not count as ProtectedShip, so a bad type there can bring this
    // fault as well.
    const bool has_protected_objective = std::any_of(
        out.targetKillData.begin(), out.targetKillData.end(),
        [](const auto& o) { return o.targetType == KillObjectType::ProtectedShip; });
    if (out.isProtectedLevel && !has_protected_objective)
      reader_.fault(join_path(path, "targetKillData"), "a protected-ship level needs a ProtectedShip objective");
  }

  // [[x, z], ...]: at least two points.
  void patrol(const Json& node, const std::string& path, ContentPlacement& out) {
    // The lower bound of two is what makes a route: a single point would leave a boat nowhere to
    // sail to.
    if (!node.is_array() || node.size() < 2 || node.size() > kMaxPoints) {
      reader_.fault(path, "expected from two to " + std::to_string(kMaxPoints) + " points [x, z]");
      return;
    }
    for (size_t k = 0; k < node.size(); ++k) {
      const std::string point_path = index_path(path, k);
      double x = 0.0, z = 0.0;
      if (!node[k].is_array() || node[k].size() != 2) {
        reader_.fault(point_path, "expected [x, z]");
        // Goes on to the next point, so one pass reports every malformed point of the route.
        continue;
      }
      const bool read_x = reader_.number(node[k][0], index_path(point_path, 0), x, kIslandCentre);
      const bool read_z = reader_.number(node[k][1], index_path(point_path, 1), z, kIslandCentre);
      // Points lie on the water plane, so the height is filled in as 0: [120, -40] becomes {120,
      // 0, -40}.
      if (read_x && read_z) out.patrol.push_back({float(x), 0.0f, float(z)});
    }
  }

  // Reads what one level's content node holds. An empty array is valid and leaves the level
  // without placements.
  void placements(const Json& node, const std::string& path, std::vector<ContentPlacement>& out) {
    if (!node.is_array() || node.size() > kMaxPlacements) {
      reader_.fault(path, "expected an array of at most " + std::to_string(kMaxPlacements) + " placements");
      return;
    }
    for (size_t i = 0; i < node.size(); ++i) {
      const std::string item_path = index_path(path, i);
      ContentPlacement placement;
      template_name(node[i], item_path, "template", placement.templateName, false);
      reader_.read(node[i], item_path, "position", placement.pose.position);
      // Content gives angles in degrees about x, y and z; the pose stores the rotation built from
      // them. It is set only when all of them read well.
      engine::Vec3 degrees{0.0f};
      if (reader_.read(node[i], item_path, "rotation", degrees))
        placement.pose.rotation = engine::euler_degrees(degrees.x, degrees.y, degrees.z);
      // The key must be known to exist before the lookup below: operator[] on a const JSON object
      // has no defined result for a missing key.
      if (node[i].is_object() && node[i].contains("patrol"))
        patrol(node[i]["patrol"], join_path(item_path, "patrol"), placement);
      out.push_back(std::move(placement));
    }
  }

  // Reads the scene's own fields and then its lists. "levels" has to come before "levelPrefeb",
  // whose length is compared with the number of levels read.
  void scene(const Json& root, BattleSceneContent& out) {
    reader_.read(root, "", "scene", out.scene);
    if (const Json* boats = reader_.array(root, "", "player", kMaxPlayerBoats)) {
      if (boats->empty()) reader_.fault("player", "at least one boat template is required");
      for (size_t i = 0; i < boats->size(); ++i) {
        const std::string path = index_path("player", i);
        if (!(*boats)[i].is_string()) {
          reader_.fault(path, "expected a template name");
          continue;
        }
        // Stored even when the template is unknown; the fault that follows keeps the whole scene
        // from being returned.
        out.player.push_back((*boats)[i].get<std::string>());
        if (!exists_(out.player.back())) reader_.fault(path, "no template named \"" + out.player.back() + "\"");
      }
    }
    if (const Json* traffic = reader_.field(root, "", "createAIObject"))
      reader_.pose(*traffic, "createAIObject", out.createAIObject);
    reader_.read(root, "", "bgSound", out.bgSound);
    template_name(root, "", "freeModeEnviornemt", out.freeModeEnviornemt, true);
    reader_.read(root, "", "cashAmmount", out.cashAmmount, kCash);
    if (const Json* levels = reader_.array(root, "", "levels", kMaxLevels)) {
      if (levels->empty()) reader_.fault("levels", "at least one level is required");
      for (size_t i = 0; i < levels->size(); ++i) {
        // Added before it is read, so a faulty level still counts and the comparison with
        // levelPrefeb below does not report a false mismatch. The reference from back() is used
        // only during the call, so later growth of the vector cannot leave it dangling.
        out.levels.emplace_back();
        level((*levels)[i], index_path("levels", i), out.levels.back());
      }
    }
    if (const Json* content = reader_.array(root, "", "levelPrefeb", kMaxLevels)) {
      // The two lists are matched by index: entry 3 here belongs to level 3. With 15 levels and 14
      // entries the mismatch is reported, and the 14 are still checked.
      if (content->size() != out.levels.size())
        reader_.fault("levelPrefeb", "expected one entry per level (" + std::to_string(out.levels.size()) + ")");
      for (size_t i = 0; i < content->size(); ++i) {
        out.levelPrefeb.emplace_back();
        placements((*content)[i], index_path("levelPrefeb", i), out.levelPrefeb.back());
      }
    }
  }

 private:
  ContentReader& reader_;
  const TemplateExists& exists_;
  std::filesystem::path content_dir_;
};
}  // namespace

std::optional<BattleSceneContent> LoadBattleSceneContent(const std::filesystem::path& file, std::string display_name,
                                                         const TemplateExists& template_exists,
                                                         std::vector<std::string>& faults) {
  // The caller's list may already hold faults of other files, so only growth counts against this
  // one: 3 before and 3 after is a success, 3 before and 4 after is not.
  const size_t faults_before = faults.size();
  ContentReader reader(std::move(display_name), faults);
  auto root = reader.parse_file(file);
  // Without a parsed root there is nothing to walk.
  if (!root) return std::nullopt;
  BattleSceneContent content;
  // Level files sit in levels/ of the content folder.
  SceneLoader(reader, template_exists, file.parent_path().parent_path()).scene(*root, content);
  // Content with faults is only partly filled, so it must not leave this function.
  if (faults.size() != faults_before) return std::nullopt;
  return content;
}
