#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/scenes/content_check.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;

class ContentCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = temp.path();
    fs::copy(SEAWICK_TEST_CONTENT_DIR, dir, fs::copy_options::recursive);
  }

  nlohmann::json Read(const char* file) { return nlohmann::json::parse(std::ifstream(dir / file)); }
  void Write(const char* file, const nlohmann::json& j) { std::ofstream(dir / file) << j.dump(1); }
  std::string Check(int& faults) {
    std::ostringstream out;
    faults = CheckContent(dir, out);
    return out.str();
  }
  TempDir temp;
  fs::path dir;
};
}  // namespace

TEST_F(ContentCheck, the_shipped_content_has_no_faults) {
  int faults = 0;
  EXPECT_EQ(Check(faults), "");
  EXPECT_EQ(faults, 0);
}

TEST_F(ContentCheck, each_broken_field_gives_one_line_naming_file_and_path) {
  struct Case { const char* edit; std::string line; };
  const std::vector<Case> cases = {
      {"missing", "levels/career_mode.json: $.levels[0].missile: missing field"},
      {"mistyped", "levels/career_mode.json: $.levels[0].levelTime: expected a number"},
      {"enum", "levels/career_mode.json: $.levels[0].levelType: unknown level type \"Kill\" (one of KillBase, TimeBase, Both, None, FreeMode, CashMode)"},
      {"kind", "levels/career_mode.json: $.levels[1].targetKillData[0].targetType: unknown kill object type \"Tanks\" (one of CostalGun, Crusir, Oil, Tank, BattleShip, Unit, Submarine, Bismark, TransportShip, None, ProtectedShip, ReachPoint, SmallShip, CashMode)"},
      {"template", "levels/career_mode.json: $.levelPrefeb[0][0].template: no template named \"Nope\""},
      {"briefing", "levels/career_mode.json: $.levels[0].StartObjective: a level needs at least one briefing line"},
      {"objective", "levels/career_mode.json: $.levels[0].targetKillData: a level needs at least one objective"},
  };
  const nlohmann::json original = Read("levels/career_mode.json");
  for (const Case& c : cases) {
    nlohmann::json j = original;
    const std::string edit = c.edit;
    if (edit == "missing") j["levels"][0].erase("missile");
    if (edit == "mistyped") j["levels"][0]["levelTime"] = "long";
    if (edit == "enum") j["levels"][0]["levelType"] = "Kill";
    if (edit == "kind") j["levels"][1]["targetKillData"][0]["targetType"] = "Tanks";
    if (edit == "template") j["levelPrefeb"][0][0]["template"] = "Nope";
    if (edit == "briefing") j["levels"][0]["StartObjective"] = nlohmann::json::array();
    if (edit == "objective") j["levels"][0]["targetKillData"] = nlohmann::json::array();
    Write("levels/career_mode.json", j);
    int faults = 0;
    EXPECT_EQ(Check(faults), c.line + "\n") << edit;
    EXPECT_EQ(faults, 1) << edit;
  }
}

TEST_F(ContentCheck, unreadable_json_and_broken_units_are_reported) {
  std::ofstream(dir / "levels/free_mode.json") << "{ not json";
  nlohmann::json units = Read("units/units.json");
  units["units"][0]["hp"] = 0;
  Write("units/units.json", units);
  int faults = 0;
  const std::string out = Check(faults);
  EXPECT_NE(out.find("levels/free_mode.json: $: not valid JSON"), std::string::npos) << out;
  EXPECT_NE(out.find("units/units.json: $.units[0].hp: hit points must be above 0"), std::string::npos) << out;
}

TEST_F(ContentCheck, combat_and_sea_files_are_checked_and_a_shared_fault_is_told_once) {
  nlohmann::json weapons = Read("weapons/weapons.json");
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
  EXPECT_EQ(report.find(sea_fault, first + 1), std::string::npos) << "the four battle scenes share the file";
  EXPECT_GE(faults, 2);
}

TEST_F(ContentCheck, an_objective_icon_must_be_a_plain_name_of_a_shipped_picture) {
  for (const char* icon : {"periscope", "../settings/platform"}) {
    nlohmann::json levels = Read("levels/career_mode.json");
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
