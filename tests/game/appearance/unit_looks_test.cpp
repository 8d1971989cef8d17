/*
 * Checks the unit models in two ways. One fixture loads the shipped looks into a world and
 * measures their meshes: triangle counts, normals, pivots, sizes and tint. The other copies the
 * content folder, damages one model file at a time, runs the content check on the copy and looks
 * for the expected line in its report, putting the models back between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/appearance/unit_looks.hpp"
#include "game/scenes/content_check.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace render = engine::render;

class UnitLooks : public ::testing::Test {
 protected:
  // An ASSERT in SetUp keeps the test body from running on half-loaded looks. The message after it
  // is evaluated on failure only, so front() is not called on an empty list.
  void SetUp() override {
    std::vector<std::string> faults;
    LoadUnitLooks(world, SEAWICK_TEST_CONTENT_DIR, faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
  }
  // An unknown name fails the test but still returns a mesh, so the caller can go on. The empty
  // one is static because a reference to it leaves the function.
  const render::MeshData& Mesh(const std::string& name) const {
    const render::MeshData* mesh = render::find_mesh(world, name);
    EXPECT_NE(mesh, nullptr) << name;
    static const render::MeshData empty;
    return mesh ? *mesh : empty;
  }
  engine::World world;
};

const char* const kUnitLooks[] = {"cruiser",   "battleship", "bismark",        "gunboat",     "submarine",
                                  "transport", "small_boat", "protected_ship", "coastal_gun", "oil_platform",
                                  "tank",      "aircraft",   "helicopter",     "mine",        "island",
                                  "shell",     "missile",    "crate",          "buoy"};

TEST_F(UnitLooks, every_look_is_a_closed_set_of_lit_triangles_with_its_own_silhouette) {
  std::vector<std::string> names(std::begin(kUnitLooks), std::end(kUnitLooks));
  for (int i = 0; i < 10; ++i) names.push_back("player_boat_" + std::to_string(i));
  // Size and make-up together tell the looks apart: no two share both.
  std::set<std::pair<size_t, int>> seen;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsLook(world, name));
    const render::MeshData& mesh = Mesh(name);
    EXPECT_GT(mesh.vertices.size(), 30u);
    EXPECT_EQ(mesh.vertices.size() % 3, 0u);
    // ASSERT ends the whole test at the first bad normal rather than reporting one failure per
    // vertex.
    for (auto& v : mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    // The radius is cut to tenths, so 12.34 counts as 123. The insertion reports false when an
    // earlier look has the same vertex count and the same tenths.
    EXPECT_TRUE(seen.emplace(mesh.vertices.size(), int(mesh.radius * 10)).second);
  }
  EXPECT_FALSE(IsLook(world, "player_boat_10"));
  EXPECT_FALSE(IsLook(world, "spaceship"));
}

TEST_F(UnitLooks, armed_units_have_a_turret_part_and_aircraft_a_propeller_or_rotor) {
  for (const char* look :
       {"cruiser", "battleship", "bismark", "gunboat", "small_boat", "coastal_gun", "oil_platform", "tank"}) {
    SCOPED_TRACE(look);
    const render::MeshData& turret = Mesh(LookPart(look, "turret"));
    EXPECT_GT(turret.vertices.size(), 30u);
    // Modelled about its pivot with the barrels along +Z: it turns in place, not round the hull.
    float min_z = 0.0f, max_z = 0.0f, sum_x = 0.0f;
    for (const auto& v : turret.vertices) {
      min_z = std::min(min_z, v.position.z);
      max_z = std::max(max_z, v.position.z);
      sum_x += v.position.x;
    }
    EXPECT_NEAR(sum_x / float(turret.vertices.size()), 0.0f, 0.3f);
    // The front must reach more than one and a half times as far as the back: with a rear edge at
    // -2, the barrels must pass 3.
    EXPECT_GT(max_z, -min_z * 1.5f);
  }
  EXPECT_TRUE(IsLook(world, "aircraft/prop"));
  EXPECT_TRUE(IsLook(world, "helicopter/rotor"));
  EXPECT_FALSE(IsLook(world, "submarine/turret"));
}

TEST_F(UnitLooks, the_player_boats_grow_from_the_first_to_the_last) {
  float previous = 0.0f;
  for (int i = 0; i < 10; ++i) {
    const float radius = Mesh("player_boat_" + std::to_string(i)).radius;
    EXPECT_GT(radius, previous) << i;
    previous = radius;
  }
}

TEST_F(UnitLooks, hull_parts_take_the_side_tint_and_fittings_keep_their_colour) {
  size_t tinted = 0;
  const render::MeshData& mesh = Mesh("cruiser");
  // Alpha above 0.5 marks a vertex as tinted; the model needs some of these but not all.
  for (auto& v : mesh.vertices) tinted += v.color.a > 0.5f ? 1 : 0;
  EXPECT_GT(tinted, 0u);
  EXPECT_LT(tinted, mesh.vertices.size());
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Broken copies of the shipped models, each checked as `seawick --check-content` would.
class BrokenModels : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(SEAWICK_TEST_CONTENT_DIR, dir.path(), fs::copy_options::recursive); }
  std::string Check() {
    std::ostringstream out;
    // Both outputs go to one stream, so a search of the returned text finds a line whichever of
    // them it was written to. A check that misses the fault altogether already fails here.
    EXPECT_GT(CheckContent(dir.path(), out, out), 0);
    return out.str();
  }
  nlohmann::json Read(const std::string& file) { return nlohmann::json::parse(std::ifstream(dir / file)); }
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file, std::ios::trunc) << text; }
  TempDir dir;
};

TEST_F(BrokenModels, each_fault_names_the_model_file_and_where_in_it_and_nothing_crashes) {
  const nlohmann::json cruiser = Read("models/cruiser.gltf");
  const size_t indices = cruiser["meshes"][0]["primitives"][0]["indices"];
  const size_t positions = cruiser["meshes"][0]["primitives"][0]["attributes"]["POSITION"];
  // The accessor numbers are taken from the model itself, so the expected paths still hold if its
  // accessors are renumbered.
  const std::string index_path = "models/cruiser.gltf: $.accessors[" + std::to_string(indices) + "]";
  struct Case {
    std::string name;
    std::function<void()> edit;
    std::string line;  // a line the check must print (a prefix of it)
  };
  const std::vector<Case> cases = {
      {"missing file", [&] { fs::remove(dir / "models/cruiser.gltf"); }, "models/cruiser.gltf: $: cannot be read"},
      {"not glTF", [&] { Write("models/cruiser.gltf", "{ \"asset\": "); },
       "models/cruiser.gltf: $: is not a readable glTF 2.0 model"},
      {"short buffer", [&] { fs::resize_file(dir / "models/cruiser.bin", 100); },
       "models/cruiser.gltf: $: is not a readable glTF 2.0 model"},
      {"index count not whole triangles",
       [&] {
         nlohmann::json j = cruiser;
         // One index fewer than a whole number of triangles, such as 299 instead of 300.
         j["accessors"][indices]["count"] = int(j["accessors"][indices]["count"]) - 1;
         Write("models/cruiser.gltf", j.dump());
       },
       index_path + ".count: "},
      {"index count past its buffer view",
       [&] {
         nlohmann::json j = cruiser;
         j["accessors"][indices]["count"] = 1 << 30;
         Write("models/cruiser.gltf", j.dump());
       },
       index_path + ".count: 1073741824 elements reach past the end of its buffer view"},
      {"index past the positions",
       [&] {
         nlohmann::json j = cruiser;
         // Only positions 0 to 2 remain, so an index of 3 or more in the untouched index list is
         // now out of range.
         j["accessors"][positions]["count"] = 3;
         Write("models/cruiser.gltf", j.dump());
       },
       index_path + ": index "},
      {"no body node",
       [&] {
         nlohmann::json j = cruiser;
         j["nodes"][0]["name"] = "hull";
         Write("models/cruiser.gltf", j.dump());
       },
       "models/cruiser.gltf: $.nodes: has no node \"body\" with triangles"},
      {"file outside the models folder",
       [&] {
         nlohmann::json j = Read("models/models.json");
         j["models"][0]["file"] = "../units/units.json";
         Write("models/models.json", j.dump());
       },
       "models/models.json: $.models[0].file: expected a file name in models/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwriting brings back changed and deleted files alike. Each edit starts from intact
    // models, so the fault in the report is the one it made.
    fs::copy(fs::path(SEAWICK_TEST_CONTENT_DIR) / "models", dir / "models",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    c.edit();
    const std::string report = Check();
    EXPECT_NE(report.find(c.line), std::string::npos) << report;
    fs::copy(fs::path(SEAWICK_TEST_CONTENT_DIR) / "models", dir / "models",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  std::ostringstream out;
  // Zero here shows the faults came from the edits and not from copying the content.
  EXPECT_EQ(CheckContent(dir.path(), out, out), 0) << out.str() << "the restored copy checks clean again";
}

}  // namespace
