/*
 * Breaks copies of the shipped content one way at a time and checks that CheckContent reports each
 * break with its file, its JSON path and a reason. The fixture gives every test its own copy,
 * which the test edits as JSON, as raw text or through the file system before running the check
 * and comparing the report and the fault count. The untouched content must report nothing, and the
 * other tests lean on that: a line they find comes from their own edit. Where one edit may lead to
 * several faults the report is searched, and where it may not the count is compared exactly. The
 * last test reads the shipped input bindings directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/content/input_bindings.hpp"
#include "game/scenes/content_check.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;

// Edits go to a private copy, so the shipped folder is only read and no test sees what another has
// changed.
class ContentCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = temp.path();
    fs::copy(SEAWICK_TEST_CONTENT_DIR, dir, fs::copy_options::recursive);
  }

  // Throws if the file is not valid JSON, so it is of use only before a test has damaged that
  // file.
  nlohmann::json Read(const char* file) { return nlohmann::json::parse(std::ifstream(dir / file)); }
  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // a check that follows reads everything written.
  void Write(const char* file, const nlohmann::json& j) { std::ofstream(dir / file) << j.dump(1); }
  // Returns the fault lines and sets the count through the reference. Warnings go to a separate
  // stream that is never cleared, so over several calls in one test they add up.
  std::string Check(int& faults) {
    std::ostringstream out;
    faults = CheckContent(dir, out, warnings);
    return out.str();
  }
  // Applies `edit` to the JSON of `file` in the copy.
  template <class Edit>
  void Change(const char* file, Edit edit) {
    nlohmann::json j = Read(file);
    edit(j);
    Write(file, j);
  }
  std::ostringstream warnings;
  TempDir temp;
  // Empty until SetUp has run; from then on it is the folder owned by temp, which must live as
  // long as the files are in use.
  fs::path dir;
};
}  // namespace

TEST_F(ContentCheck, the_shipped_content_has_no_faults) {
  int faults = 0;
  // Text and count are both compared, here and below: a fault that is counted but not told, or
  // told but not counted, fails.
  EXPECT_EQ(Check(faults), "");
  EXPECT_EQ(faults, 0);
}

// Level lists shorter than their mode's unlock cap play, so they are warned about, not refused.
TEST_F(ContentCheck, a_level_list_shorter_than_its_unlock_cap_is_a_warning_only) {
  // Keeps level 0 and its placements. The two lists are cut alike so that only the length against
  // the unlock cap is left to remark on.
  Change("levels/time_attack.json", [](nlohmann::json& j) {
    j["levels"] = nlohmann::json::array({j["levels"][0]});
    j["levelPrefeb"] = nlohmann::json::array({j["levelPrefeb"][0]});
  });
  int faults = 0;
  EXPECT_EQ(Check(faults), "");
  EXPECT_EQ(faults, 0);
  // Levels are numbered from 0, so unlocking up to level 14 asks for 15 levels, and the list holds
  // 1.
  EXPECT_NE(warnings.str().find("levels/time_attack.json: $.levels: warning: 1 levels, but progress unlocks up to "
                                "level 14 (15 levels)\n"),
            std::string::npos)
      << warnings.str();
}

// Each broken copy is told first by its own line, naming the file that refers and the one referred to.
TEST_F(ContentCheck, dangling_references_and_unplayable_numbers_are_faults) {
  using Json = nlohmann::json;
  struct Case {
    const char* file;
    // A plain function pointer: the lambdas in the table convert to it because they capture
    // nothing.
    void (*edit)(Json&);
    std::string line;
  };
  // Several values pass one rule and break another. A cellSize of 0.2 lies within 0.1 to 50, but
  // at 15000 cells a side it describes a sea 3000 m wide and exceeds the limit of 8000 cells.
  const Case cases[] = {
      {"weapons/weapons.json",
       [](Json& j) {
         // The shipped list holds 12 units, so the one added here has index 12, the index the
         // expected line names.
         j["units"].push_back({{"unit", "CoastGun"}, {"hitRadius", 3}, {"turrets", Json::array()}});
       },
       "weapons/weapons.json: $.units[12].unit: no unit named \"CoastGun\" in units/units.json"},
      {"weapons/weapons.json", [](Json& j) { j["units"].erase(0); },
       "units/units.json: $.units[0].name: \"CoastalGun\" has no equipment entry in weapons/weapons.json"},
      {"units/units.json", [](Json& j) { j["effects"][0]["sound"] = "boom"; },
       "units/units.json: $.effects[0].sound: no sound audio/boom.wav"},
      {"levels/career_mode.json", [](Json& j) { j["player"][1] = "SmallShip"; },
       "levels/career_mode.json: $.player[1]: \"SmallShip\" is not a player boat of boats/player_boats.json"},
      {"units/units.json", [](Json& j) { j["effects"][0]["sound"] = "../levels/career_mode"; },
       "units/units.json: $.effects[0].sound: no sound audio/../levels/career_mode.wav"},
      {"levels/free_mode.json", [](Json& j) { j["scene"] = "CashMode"; },
       "levels/free_mode.json: $.scene: expected \"FreeMode\", the scene this file belongs to"},
      // Level 1 spawns tanks and oil platforms only.
      {"levels/career_mode.json", [](Json& j) { j["levels"][1]["targetKillData"][0]["targetType"] = "Submarine"; },
       "levels/career_mode.json: $.levels[1].targetKillData[0].targetType: the level spawns no Submarine (units in "
       "units/units.json)"},
      // Level 3 is the reach-point level.
      {"levels/career_mode.json",
       [](Json& j) {
         auto& placed = j["levelPrefeb"][3];
         // Every ReachPoint of the level is replaced, since one left over would satisfy the rule.
         // SeaMine is a known template, so the name itself raises no fault.
         for (size_t i = 0; i < placed.size(); ++i)
           if (placed[i]["template"] == "ReachPoint") placed[i]["template"] = "SeaMine";
       },
       "levels/career_mode.json: $.levelPrefeb[3]: a reach-point level needs a \"ReachPoint\" placement "
       "(units/pickups.json)"},
      {"levels/career_mode.json", [](Json& j) { j["levels"][0]["targetKillData"][0]["targetKill"] = 0; },
       "levels/career_mode.json: $.levels[0].targetKillData[0].targetKill: expected a whole number from 1 to 10000, "
       "not 0"},
      {"levels/career_mode.json", [](Json& j) { j["levels"][0]["missile"] = -3; },
       "levels/career_mode.json: $.levels[0].missile: expected a whole number from 0 to 999, not -3"},
      {"levels/career_mode.json", [](Json& j) { j["levels"][0]["help"] = 4294967296; },
       "levels/career_mode.json: $.levels[0].help: expected a whole number from 0 to 999, not 4294967296"},
      {"levels/career_mode.json", [](Json& j) { j["levels"][0]["maxEnemy"] = -1; },
       "levels/career_mode.json: $.levels[0].maxEnemy: expected a whole number from 0 to 50, not -1"},
      {"levels/career_mode.json",
       [](Json& j) {
         // Both edits are needed. A time of 0 is inside the allowed range of 0 to 3600 and becomes
         // a fault only when the level type depends on the clock.
         j["levels"][0]["levelType"] = "TimeBase";
         j["levels"][0]["levelTime"] = 0;
       },
       "levels/career_mode.json: $.levels[0].levelTime: a timed level needs a time above 0 seconds"},
      {"levels/time_attack.json", [](Json& j) { j["levels"][0]["levelTime"] = -5; },
       "levels/time_attack.json: $.levels[0].levelTime: expected a number from 0 to 3600, not -5"},
      {"units/pickups.json", [](Json& j) { j["coins"]["speed"] = -0.5; },
       "units/pickups.json: $.coins.speed: expected a number from 0.01 to 100, not -0.5"},
      {"units/pickups.json", [](Json& j) { j["reachPoint"]["radius"] = -30; },
       "units/pickups.json: $.reachPoint.radius: expected a number from 0.5 to 500, not -30"},
      // Career level 1 has an island at (0, 500), radius 115, with its tanks ashore; a mine or the
      // player's start there cannot be.
      {"levels/career_mode.json",
       [](Json& j) {
         // 560 is 60 m from the island's center at z = 500, well inside its radius of 115.
         j["levelPrefeb"][1][5]["position"] = Json::array({0, 0, 560});
       },
       "levels/career_mode.json: $.levelPrefeb[1][5]: lies on island 0 or within 20 m of its beach; it must be on open "
       "water"},
      {"levels/career_mode.json",
       [](Json& j) {
         // 500 - 370 = 130 m from the center: outside the radius of 115, but inside 115 + 20 =
         // 135. This case tests the margin around the beach, not the island itself.
         j["levels"][1]["playerPosition"]["position"] = Json::array({0, 0, 370});
       },
       "levels/career_mode.json: $.levels[1].playerPosition: lies on island 0 or within 20 m of its beach; it must be "
       "on "
       "open water"},
      {"levels/career_mode.json",
       [](Json& j) {
         // Only the center moves. The radius and 20 m of water around the island count as well
         // when it is held against the edge of the sea.
         j["levels"][1]["islands"][1]["center"] = Json::array({1550, 900});
       },
       "levels/career_mode.json: $.levels[1].islands[1]: the island reaches beyond the sea of navigation/seas.json "
       "(and "
       "20 m of water around it)"},
      // Only boats patrol, and only over water: career level 10's cruisers have beats.
      {"levels/career_mode.json",
       [](Json& j) { j["levelPrefeb"][0][0]["patrol"] = Json::parse("[[0, 200], [0, 300]]"); },
       "levels/career_mode.json: $.levelPrefeb[0][0].patrol: only a boat (a unit with a boat role in "
       "weapons/weapons.json) can patrol"},
      {"levels/career_mode.json",
       [](Json& j) {
         // Moves the second point of the beat alone, so the path in the report has to name that
         // point and not just the patrol.
         j["levelPrefeb"][10][1]["patrol"][1] = Json::array({-450, 900});
       },
       "levels/career_mode.json: $.levelPrefeb[10][1].patrol[1]: lies on island 0 or within 20 m of its beach; it must "
       "be on open water"},
      {"levels/career_mode.json", [](Json& j) { j["levelPrefeb"][10][1]["patrol"] = Json::parse("[[0, 200]]"); },
       "levels/career_mode.json: $.levelPrefeb[10][1].patrol: expected from two to 256 points [x, z]"},
      {"levels/career_mode.json", [](Json& j) { j["levels"][1]["islands"][1]["radius"] = 0; },
       "levels/career_mode.json: $.levels[1].islands[1].radius: expected a number from 10 to 2000, not 0"},
      {"navigation/seas.json", [](Json& j) { j["seas"][2]["cellSize"] = 0; },
       "navigation/seas.json: $.seas[2].cellSize: expected a number from 0.1 to 50, not 0"},
      {"navigation/seas.json", [](Json& j) { j["seas"][2]["cellSize"] = 0.2; },
       "navigation/seas.json: $.seas[2]: the sea is 15000 x 15000 cells at this cell size; at most 8000 a side"},
      {"navigation/seas.json",
       [](Json& j) {
         // Both coordinates are out of range, yet the expected first line names only the first,
         // max[0].
         j["seas"][3]["max"] = Json::array({1e33, 1e33});
       },
       "navigation/seas.json: $.seas[3].max[0]: expected a number from -100000 to 100000, not 1e+33"},
      {"ui/ad_placements.json", [](Json& j) { j["Battle"][0]["panel"] = "pausePannel"; },
       "ui/ad_placements.json: $.Battle[0].panel: no panel \"pausePannel\" under the canvas"},
      {"settings/ad_breaks.json", [](Json& j) { j["minimumSecondsBetweenInterstitials"] = -1; },
       "settings/ad_breaks.json: $.minimumSecondsBetweenInterstitials: expected a number from 0 to 86400, not -1"},
  };
  for (const auto& c : cases) {
    // Puts every file back before the next edit. Without overwrite_existing the copy would fail on
    // the files already there.
    fs::copy(SEAWICK_TEST_CONTENT_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Change(c.file, c.edit);
    int faults = 0;
    const std::string report = Check(faults);
    // The fault comes first; faults that follow from it (a template left unregistered) may follow.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), c.line + "\n") << report;
    EXPECT_GE(faults, 1) << c.line;
  }
}

TEST_F(ContentCheck, each_broken_field_gives_one_line_naming_file_and_path) {
  // The first member is only a keyword, matched by the chain of ifs in the loop below. A keyword
  // without a matching if would leave the file unchanged and fail for want of a fault.
  struct Case {
    const char* edit;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"missing", "levels/career_mode.json: $.levels[0].missile: missing field"},
      {"mistyped", "levels/career_mode.json: $.levels[0].levelTime: expected a number"},
      {"enum",
       "levels/career_mode.json: $.levels[0].levelType: unknown level type \"Kill\" (one of KillBase, TimeBase, Both, "
       "None, FreeMode, CashMode)"},
      {"kind",
       "levels/career_mode.json: $.levels[1].targetKillData[0].targetType: unknown kill object type \"Tanks\" (one of "
       "CostalGun, Crusir, Oil, Tank, BattleShip, Unit, Submarine, Bismark, TransportShip, None, ProtectedShip, "
       "ReachPoint, SmallShip, CashMode)"},
      {"template", "levels/career_mode.json: $.levelPrefeb[0][0].template: no template named \"Nope\""},
      {"briefing", "levels/career_mode.json: $.levels[0].StartObjective: a level needs at least one briefing line"},
      {"objective", "levels/career_mode.json: $.levels[0].targetKillData: a level needs at least one objective"},
  };
  // Read once, before any edit. Each case changes its own copy, so no case carries the damage of
  // the one before.
  const nlohmann::json original = Read("levels/career_mode.json");
  for (const Case& c : cases) {
    nlohmann::json j = original;
    const std::string edit = c.edit;
    if (edit == "missing") j["levels"][0].erase("missile");
    if (edit == "mistyped") j["levels"][0]["levelTime"] = "long";
    // "Kill" is the beginning of a valid name, KillBase, and must still be refused: names are
    // matched whole.
    if (edit == "enum") j["levels"][0]["levelType"] = "Kill";
    if (edit == "kind") j["levels"][1]["targetKillData"][0]["targetType"] = "Tanks";
    if (edit == "template") j["levelPrefeb"][0][0]["template"] = "Nope";
    if (edit == "briefing") j["levels"][0]["StartObjective"] = nlohmann::json::array();
    if (edit == "objective") j["levels"][0]["targetKillData"] = nlohmann::json::array();
    Write("levels/career_mode.json", j);
    int faults = 0;
    // The entire report is compared, so the one expected line must also be the only one. A
    // follow-up fault or a repetition would fail here.
    EXPECT_EQ(Check(faults), c.line + "\n") << edit;
    EXPECT_EQ(faults, 1) << edit;
  }
}

TEST_F(ContentCheck, unreadable_json_and_broken_units_are_reported) {
  // Not even parseable, while the units file below is sound JSON with one bad value. Both must be
  // told in the same run, so the first must not end the check.
  std::ofstream(dir / "levels/free_mode.json") << "{ not json";
  nlohmann::json units = Read("units/units.json");
  units["units"][0]["hp"] = 0;
  Write("units/units.json", units);
  int faults = 0;
  const std::string out = Check(faults);
  EXPECT_NE(out.find("levels/free_mode.json: $: not valid JSON"), std::string::npos) << out;
  EXPECT_NE(out.find("units/units.json: $.units[0].hp: expected a whole number from 1 to 1000000, not 0"),
            std::string::npos)
      << out;
}

TEST_F(ContentCheck, combat_and_sea_files_are_checked_and_a_shared_fault_is_told_once) {
  nlohmann::json weapons = Read("weapons/weapons.json");
  // A wrong type rather than a wrong number, so the expected line asks for a whole number without
  // giving a range.
  weapons["weapons"][1]["damage"] = "lots";
  Write("weapons/weapons.json", weapons);
  std::ofstream(dir / "navigation/seas.json") << "{ broken";
  int faults = 0;
  const std::string report = Check(faults);
  EXPECT_NE(report.find("weapons/weapons.json: $.weapons[1].damage: expected a whole number\n"), std::string::npos)
      << report;
  const std::string sea_fault = "navigation/seas.json: $: not valid JSON";
  const size_t first = report.find(sea_fault);
  ASSERT_NE(first, std::string::npos) << report;
  // Searches again from just behind the first hit. The sea file is read for each battle scene, so
  // without removal of repeats the same line would come up several times.
  EXPECT_EQ(report.find(sea_fault, first + 1), std::string::npos) << "the four battle scenes share the file";
  // A lower bound only: other entries may refer to what the broken files should have supplied.
  EXPECT_GE(faults, 2);
}

TEST_F(ContentCheck, an_objective_icon_must_be_a_plain_name_of_a_shipped_picture) {
  // The first name has no picture. The second tries to leave the icon folder with a relative path,
  // and must be turned down with the same line as a name that does not exist.
  for (const char* icon : {"periscope", "../settings/platform"}) {
    nlohmann::json levels = Read("levels/career_mode.json");
    // Each pass overwrites the same field, so the file needs no restoring in between.
    levels["levels"][0]["targetKillData"][0]["targetImage"] = icon;
    Write("levels/career_mode.json", levels);
    int faults = 0;
    const std::string report = Check(faults);
    EXPECT_NE(report.find("levels/career_mode.json: $.levels[0].targetKillData[0].targetImage: no icon named \"" +
                          std::string(icon) + "\" in ui/icons"),
              std::string::npos)
        << report;
  }
}

// Names the file system cannot resolve are content faults with their path, never an abort: a
// name too long for it, a picture or sound that links to itself, a link out of the folder.
TEST_F(ContentCheck, a_too_long_looping_or_escaping_file_name_is_a_fault_naming_the_file) {
  // Common file systems allow 255 bytes for a single name, so 300 characters cannot be looked up
  // at all, which is a different failure from a missing file.
  const std::string long_name(300, 'a');
  // The links refer to their own names in their own folders, so following them never ends at a
  // file.
  fs::create_symlink("loop.png", dir / "ui/icons/loop.png");
  fs::create_symlink("loop.wav", dir / "audio/loop.wav");
  // An absolute target outside the copy. The name is plain and lies in the icon folder, so only
  // resolving the link shows where it leads.
  fs::create_symlink("/etc/hostname", dir / "ui/icons/outside.png");
  // An empty icon or sound leaves that file as shipped. The lengths in the lines count the whole
  // path: 9 for "ui/icons/", 300 and 4 for ".png" make 313; 6 for "audio/", 300 and 4 make 310.
  // Both are shown cut after 40 characters, 9 + 31 or 6 + 34.
  const struct {
    std::string icon, sound, line;
  } cases[] = {
      {long_name, "",
       "levels/career_mode.json: $.levels[0].targetKillData[0].targetImage: the icon ui/icons/" +
           long_name.substr(0, 31) + "... (313 characters) cannot be read: the name is too long"},
      {"loop", "",
       "levels/career_mode.json: $.levels[0].targetKillData[0].targetImage: the icon ui/icons/loop.png "
       "cannot be read: a symlink loop"},
      {"outside", "",
       "levels/career_mode.json: $.levels[0].targetKillData[0].targetImage: the icon "
       "ui/icons/outside.png cannot be read: it leads out of the content folder"},
      {"", long_name,
       "units/units.json: $.effects[0].sound: the sound audio/" + long_name.substr(0, 34) +
           "... (310 characters) cannot be read: the name is too long"},
      {"", "loop", "units/units.json: $.effects[0].sound: the sound audio/loop.wav cannot be read: a symlink loop"},
  };
  const nlohmann::json levels = Read("levels/career_mode.json"), units = Read("units/units.json");
  // The links themselves are told as files of the folder that cannot be read.
  int link_faults = 0;
  const std::string links = Check(link_faults);
  // One fault for each link, although nothing refers to them yet.
  EXPECT_EQ(link_faults, 3) << links;
  EXPECT_NE(links.find("ui/icons/loop.png: $: a symlink loop\n"), std::string::npos) << links;
  EXPECT_NE(links.find("ui/icons/outside.png: $: it leads out of the content folder\n"), std::string::npos) << links;
  EXPECT_NE(links.find("audio/loop.wav: $: a symlink loop\n"), std::string::npos) << links;
  for (const auto& c : cases) {
    // Both documents start again from the unedited ones and both are written back, so a case on
    // sounds also undoes the icon edit of the case before.
    nlohmann::json changed_levels = levels, changed_units = units;
    if (!c.icon.empty()) changed_levels["levels"][0]["targetKillData"][0]["targetImage"] = c.icon;
    if (!c.sound.empty()) changed_units["effects"][0]["sound"] = c.sound;
    Write("levels/career_mode.json", changed_levels);
    Write("units/units.json", changed_units);
    int faults = 0;
    const std::string report = Check(faults);
    // The three links stay in the folder, so their own lines are in each of these reports as well.
    // That is why the line is searched for and the report not compared whole.
    EXPECT_NE(report.find(c.line), std::string::npos) << report;
  }
}

// Every list has an upper bound far above what the shipped content holds; one entry more is
// one fault naming the list.
TEST_F(ContentCheck, lists_longer_than_their_bounds_are_one_fault_each) {
  const nlohmann::json levels = Read("levels/career_mode.json"), units = Read("units/units.json");
  const struct {
    const char* file;
    std::function<void(nlohmann::json&)> edit;
    std::string line;
  } cases[] = {
      {"levels/career_mode.json",
       [](nlohmann::json& j) {
         j["levels"][0]["islands"] = nlohmann::json::array();
         // 1001 islands, one more than allowed. They all lie on the same spot, but the line looked
         // for is the one about the length of the list.
         for (int i = 0; i < 1001; ++i) j["levels"][0]["islands"].push_back({{"center", {0, 2000}}, {"radius", 10}});
       },
       "levels/career_mode.json: $.levels[0].islands: expected at most 1000 entries, not 1001"},
      {"levels/career_mode.json",
       [](nlohmann::json& j) {
         // The shipped list has 14 levels, and 14 + 1001 = 1015. The placements grow by the same
         // number, so the two lists still match in length.
         for (int i = 0; i < 1001; ++i) {
           j["levels"].push_back(j["levels"][0]);
           j["levelPrefeb"].push_back(j["levelPrefeb"][0]);
         }
       },
       "levels/career_mode.json: $.levels: expected at most 1000 entries, not 1015"},
      {"levels/career_mode.json",
       [](nlohmann::json& j) { j["levels"][0]["StartObjective"] = std::vector<std::string>(65, "Sail."); },
       "levels/career_mode.json: $.levels[0].StartObjective: expected at most 64 briefing lines, not 65"},
      {"levels/career_mode.json",
       [](nlohmann::json& j) {
         // 257 equal points, one above the limit of 256. The line is the same as for a patrol that
         // is too short, since it states both ends of the range.
         j["levelPrefeb"][0][0]["patrol"] = std::vector<std::vector<int>>(257, {0, 100});
       },
       "levels/career_mode.json: $.levelPrefeb[0][0].patrol: expected from two to 256 points [x, z]"},
      {"units/units.json",
       [](nlohmann::json& j) {
         // 12 shipped units and 1000 copies of the first make 1012. The copies repeat a name too,
         // but the expected line is about the count.
         for (int i = 0; i < 1000; ++i) j["units"].push_back(j["units"][0]);
       },
       "units/units.json: $.units: expected at most 1000 entries, not 1012"},
  };
  for (const auto& c : cases) {
    // Change edits whatever is on disk, so both files are put back first; otherwise the lists of
    // earlier cases would still be too long.
    Write("levels/career_mode.json", levels);
    Write("units/units.json", units);
    Change(c.file, c.edit);
    int faults = 0;
    const std::string report = Check(faults);
    // With lists this long a report can be huge, so a failure prints only its first 2000
    // characters.
    EXPECT_NE(report.find(c.line + "\n"), std::string::npos) << report.substr(0, 2000);
  }
}

// Hostile files are refused with one line each, never a crash: a number beyond the double
// range, nesting the JSON library would recurse into, a file far above the size cap.
TEST_F(ContentCheck, huge_deep_and_out_of_range_files_are_one_fault_each) {
  // A double ends near 1.8e308, so 1e400 is well-formed text that the JSON library cannot store.
  // It reports this as its out_of_range error 406.
  std::ofstream(dir / "units/pickups.json") << R"({"reachPoint": {"name": "ReachPoint", "radius": 1e400}})";
  // The brackets balance, so this is valid JSON and only its depth is wrong. The limit of 64 has
  // to apply before the library descends 100000 levels and runs out of stack.
  std::ofstream(dir / "navigation/seas.json") << std::string(100000, '[') << std::string(100000, ']');
  // Creates the file anew with nothing in it; the next line then only sets its length, so no 50 MB
  // have to be written.
  std::ofstream(dir / "levels/free_mode.json").close();
  // 50u << 20 is 52428800 bytes, against a cap of 8388608, which is 8 << 20.
  fs::resize_file(dir / "levels/free_mode.json", 50u << 20);  // 50 MB, sparse
  int faults = 0;
  const std::string report = Check(faults);
  // The expected texts are only the beginnings of longer lines or hold the full path of the copy,
  // so they are searched for one by one.
  const std::string lines[] = {
      "units/pickups.json: $: not valid JSON: [json.exception.out_of_range.406]",
      "navigation/seas.json: $: nested deeper than 64 levels",
      "levels/free_mode.json: $: " + (dir / "levels/free_mode.json").string() + " is larger than 8388608 bytes"};
  for (const auto& line : lines) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

TEST_F(ContentCheck, menu_prices_achievements_and_panel_layouts_are_checked) {
  nlohmann::json prices = Read("settings/store.json");
  prices["missilePrice"] = -5;
  Write("settings/store.json", prices);
  nlohmann::json achievements = Read("settings/achievements.json");
  // The edits hit different entries, 0 and 3, so neither fault can hide the other.
  achievements["achievements"][0]["condition"] = "Victories";
  achievements["achievements"][3].erase("atLeast");
  Write("settings/achievements.json", achievements);
  nlohmann::json row = Read("ui/menu/achievement_row.json");
  // Removes the last child by position, so the tick has to stay last in this layout for the test
  // to hit the right element.
  row[0]["children"].erase(row[0]["children"].size() - 1);  // the tick
  Write("ui/menu/achievement_row.json", row);
  int faults = 0;
  const std::string out = Check(faults);
  // Four edits in three files and exactly four faults: each is told once and none brings on
  // another.
  EXPECT_EQ(faults, 4) << out;
  EXPECT_NE(out.find("settings/store.json: $.missilePrice: "), std::string::npos) << out;
  EXPECT_NE(out.find("settings/achievements.json: $.achievements[0].condition: "), std::string::npos) << out;
  EXPECT_NE(out.find("settings/achievements.json: $.achievements[3].atLeast: missing field"), std::string::npos) << out;
  EXPECT_NE(out.find("ui/menu/achievement_row.json: $: no element named \"tick\""), std::string::npos) << out;
}

// The HUD binds its elements by name: one renamed in the layout would leave a counter or a
// panel unbound in every battle, so the check names it.
TEST_F(ContentCheck, a_hud_element_renamed_or_of_the_wrong_kind_is_a_fault) {
  Change("ui/battle_hud.json", [](nlohmann::json& hud) {
    // Taken by reference, here and in the loops inside, as the edits would otherwise be made to
    // copies and lost.
    for (auto& node : hud) {
      if (node["name"] == "controlCanvas")
        for (auto& child : node["children"])
          if (child["name"] == "missileCount") child["name"] = "missileCounter";
      // Goes by position: the button must stay the second child of the panel in the layout, or
      // another element is removed.
      if (node["name"] == "briefingPanel") node["children"].erase(1);  // btnNextObjective
      // The element keeps its name but turns from a text into a panel. It is found, so the report
      // must speak of its kind and not call it missing.
      if (node["name"] == "gameOverPanel")
        for (auto& child : node["children"])
          if (child["name"] == "cashEarned") child = {{"name", "cashEarned"}, {"type", "panel"}};
    }
  });
  int faults = 0;
  const std::string out = Check(faults);
  EXPECT_NE(out.find("ui/battle_hud.json: $: no element named \"controlCanvas/missileCount\"\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("ui/battle_hud.json: $: no element named \"briefingPanel/btnNextObjective\"\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("ui/battle_hud.json: $: \"gameOverPanel/cashEarned\" is not a text\n"), std::string::npos) << out;
  EXPECT_EQ(faults, 3) << out;
}

// The store binds its labels and buttons by the same table the check reads.
TEST_F(ContentCheck, a_store_element_renamed_is_a_fault) {
  // Works on the raw text instead of the parsed tree, so it does not matter how deep in the layout
  // the two elements sit.
  std::stringstream text;
  text << std::ifstream(dir / "ui/menu/store_panel.json").rdbuf();
  std::string layout = text.str();
  // The quotes belong to the search text, so a longer name that merely contains one of these is
  // not matched.
  for (const char* name : {"\"coinsText\"", "\"btnGetMissile\""}) {
    const size_t at = layout.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    // Inserts just before the closing quote. "coinsText" with its quotes is 11 characters, so the
    // text goes in at offset 10 and gives "coinsTextRenamed", with the JSON still valid.
    layout.insert(at + std::string(name).size() - 1, "Renamed");
  }
  std::ofstream(dir / "ui/menu/store_panel.json") << layout;
  int faults = 0;
  const std::string out = Check(faults);
  EXPECT_NE(out.find("ui/menu/store_panel.json: $: no element named \"coinsText\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("ui/menu/store_panel.json: $: no element named \"btnGetMissile\"\n"), std::string::npos) << out;
  EXPECT_EQ(faults, 2) << out;
}

TEST_F(ContentCheck, menu_layouts_and_the_boats_prices_are_checked) {
  // The element's name is kept and only its type is unknown, so the fault must point at the type
  // field of entry 0.
  std::ofstream(dir / "ui/menu/mode_panel.json") << "[{\"name\": \"btnSelectMode0\", \"type\": \"knob\"}]";
  nlohmann::json boats = Read("boats/player_boats.json");
  boats["boats"][3]["price"] = -5;
  // Removes one field from a nested object, so the path in the report has to lead through rating
  // down to turn.
  boats["boats"][4]["rating"].erase("turn");
  Write("boats/player_boats.json", boats);
  // The layout that names the picture is not touched; the fault must still be told against that
  // layout, at the element that uses the picture.
  fs::remove(dir / "ui/art/logo.png");  // named by the main panel
  int faults = 0;
  const std::string report = Check(faults);
  EXPECT_NE(report.find("ui/menu/mode_panel.json: $[0].type: unknown name \"knob\""), std::string::npos) << report;
  EXPECT_NE(report.find("ui/menu/main_panel.json: $[1].sprite: no picture named \"logo\""), std::string::npos)
      << report;
  EXPECT_NE(report.find("boats/player_boats.json: $.boats[3].price: "), std::string::npos) << report;
  EXPECT_NE(report.find("boats/player_boats.json: $.boats[4].rating.turn: "), std::string::npos) << report;
  EXPECT_EQ(faults, 4) << report;
}

// Every file of the content folder is read by the check: broken, each one is a fault that
// names it. A file added to content/ that the check never reads fails here.
TEST_F(ContentCheck, every_file_of_the_content_folder_is_checked) {
  // Paths relative to the content folder, since that is how the report names files and how the
  // copy is addressed.
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(SEAWICK_TEST_CONTENT_DIR))
    if (entry.is_regular_file() && entry.path().filename() != "README.md")
      files.push_back(fs::relative(entry.path(), SEAWICK_TEST_CONTENT_DIR));
  // Guards against a wrong or nearly empty folder, with which the loop below would find nothing
  // unchecked and the test would pass without testing.
  ASSERT_GT(files.size(), 50u);
  std::vector<std::string> unchecked;
  for (const fs::path& file : files) {
    const fs::path copy = dir / file;
    fs::copy_file(fs::path(SEAWICK_TEST_CONTENT_DIR) / file, copy, fs::copy_options::overwrite_existing);
    // An object cut off after its colon: no valid JSON, and no readable picture or sound either,
    // so the same few bytes spoil every kind of file.
    std::ofstream(copy, std::ios::trunc) << "{\"broken\": ";
    int faults = 0;
    const std::string report = Check(faults);
    // A file counts as checked when its path appears in the report. generic_string writes it with
    // forward slashes on every platform, as the report does.
    if (report.find(file.generic_string()) == std::string::npos) unchecked.push_back(file.generic_string());
    // Restored at once, so only one file is broken at a time and the next report is not filled by
    // the fault of this one.
    fs::copy_file(fs::path(SEAWICK_TEST_CONTENT_DIR) / file, copy, fs::copy_options::overwrite_existing);
  }
  std::string list;
  for (const auto& name : unchecked) list += name + "\n";
  // Collects first and fails once at the end, so a single run lists all the files that the check
  // does not read.
  EXPECT_TRUE(unchecked.empty()) << list;
}

// The settings read field by field as the game runs are checked like the rest.
TEST_F(ContentCheck, settings_read_at_run_time_are_checked_field_by_field) {
  // Each text replaces the whole file, not one field, so a case shows exactly what the check is
  // given. A port of 70000, for example, fits an int but lies above 65535.
  const struct {
    const char* file;
    const char* text;
    const char* line;
  } cases[] = {
      {"settings/platform.json", R"({"ping_port": 70000})",
       "settings/platform.json: $.ping_port: expected a whole number from 1 to 65535"},
      {"settings/sound_manager.json", R"({"bipClip": "../units/units"})",
       "settings/sound_manager.json: $.bipClip: no clip \"../units/units\" in audio/"},
      {"settings/sound_manager.json", R"({"beepClip": "missing"})",
       "settings/sound_manager.json: $.beepClip: no clip \"missing\" in audio/ (no such file)"},
      {"settings/cross_promotion.json", R"({"GameLink2Handler": {"configFileUrl": 7}})",
       "settings/cross_promotion.json: $.GameLink2Handler.configFileUrl: expected a string"},
      {"settings/cross_promotion.json",
       R"({"ItemLoader": {"AndroidApps": [{"AppId": "a", "AppIcon": "units/units.json"}]}})",
       "settings/cross_promotion.json: $.ItemLoader.AndroidApps[0].AppIcon: not a readable image"},
      {"settings/menu.json", R"({"developerPage": null})", "settings/menu.json: $.developerPage: expected a string"},
      {"settings/start_scene.json", R"({"time": 1e9})", "settings/start_scene.json: $.time: expected a whole number"},
      {"settings/start_scene.json", R"([2])", "settings/start_scene.json: $: expected a JSON object"},
      {"settings/input.json", R"({"keyboard": {"Kay": "Fire1"}, "gamepad": {}, "touchButtons": []})",
       "settings/input.json: $.keyboard.Kay: no such key or button \"Kay\""},
      {"settings/input.json", R"({"keyboard": {}, "gamepad": {"a": 3}, "touchButtons": []})",
       "settings/input.json: $.gamepad.a: expected a string"},
      {"settings/input.json", R"({"keyboard": {}, "gamepad": {}, "touchButtons": [{"button": "", "label": "X"}]})",
       "settings/input.json: $.touchButtons[0].button: expected a button name"},
      {"settings/input.json", R"({"keyboard": {}, "gamepad": {}, "touchButtons": [{}, {}, {}, {}, {}]})",
       "settings/input.json: $.touchButtons: expected at most 4 entries"},
      {"settings/input.json", R"({"keyboard": {}, "touchButtons": []})",
       "settings/input.json: $.gamepad: missing field"},
  };
  for (const auto& c : cases) {
    // Keeps the file's exact text rather than a parsed form, so what is written back at the end of
    // the pass is the same as what was there.
    const std::string shipped = [&] {
      std::ifstream in(dir / c.file);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    }();
    std::ofstream(dir / c.file) << c.text;
    int faults = 0;
    const std::string report = Check(faults);
    EXPECT_NE(report.find(c.line), std::string::npos) << c.file << " " << c.text << "\n" << report;
    // Without this the next case, mostly on another file, would run with this one still broken.
    std::ofstream(dir / c.file) << shipped;
  }
}

// The shipped bindings read whole: every key, pad button and on-screen button the game had.
TEST_F(ContentCheck, the_shipped_input_bindings_bind_the_four_battle_buttons_everywhere) {
  std::vector<std::string> faults;
  // Reads the shipped folder itself rather than the copy, using the same reader for the bindings
  // that the check reports through.
  const engine::InputBindings bindings = ReadInputBindings(SEAWICK_TEST_CONTENT_DIR, faults);
  EXPECT_TRUE(faults.empty());
  const std::set<std::string> buttons{"Fire1", "Fire2", "HelpCraft", "HealthKit"};
  // Keys and gamepad are separate tables of like entries, so one loop holds both to the same four
  // buttons.
  for (const auto* table : {&bindings.keys, &bindings.gamepad}) {
    // A set, so several keys may share one button. Comparing for equality catches a button left
    // unbound as well as a binding to a name outside the four.
    std::set<std::string> bound;
    for (const auto& binding : *table) bound.insert(binding.button);
    EXPECT_EQ(bound, buttons);
  }
  // Fatal on purpose: the lines below index the list, which must have its full number of entries
  // first.
  ASSERT_EQ(bindings.touch.size(), engine::InputBindings::kTouchButtons);
  EXPECT_EQ(bindings.touch[0].button, "Fire1");
  EXPECT_EQ(bindings.touch[1].label, "MISSILE");
}
